/*
 * Shows the log as scrolled rows and turns keys, input method text and menu choices into edits of
 * it. Appended lines go into the store, and the document is then told that it grew; the user's
 * edits go through Replace to the history, which changes the document and returns the caret's new
 * place. Both ways lead to TextChanged, which fits the scroll bars before it scrolls to the caret.
 * Between BeginUpdate and the matching EndUpdate that work is held back for appended lines and
 * done once at the end.
 */
#include "log/LogView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "common/UiText.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {

// The log's keys act as an editor's: a plain Left or Right leaves a selection at its edge, Ctrl
// steps over words, PgUp and PgDn turn the page.
constexpr TextCaret::Keys kEditorKeys{
    .collapseSelection = true, .wordSteps = true, .pageScrolls = true};

// Control characters take one cell and show as a blank.
QString Printable(const std::u16string& text) {
  // Replaces characters one for one, so the text keeps its length and the columns of the selection
  // still fit it.
  QString shown = QString::fromStdU16String(text);
  for (QChar& c : shown)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return shown;
}

// Takes Ctrl+Y and Ctrl+Shift+Z whatever the platform's own redo key is. The keypad flag is masked
// out because the modifiers are compared for equality.
bool IsRedo(const QKeyEvent* e) {
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  return e->matches(QKeySequence::Redo) ||
         (e->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
         (e->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

LogView::LogView(QWidget* parent) : TextPane(parent, kEditorKeys) {
  setAttribute(Qt::WA_InputMethodEnabled);
  // Bars that came and went with the text would change the viewport's size, and so the number of
  // rows and columns that fit, each time a range changed.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  UpdateScrollBars();
}

void LogView::Clear() {
  store_.Clear();
  document_.Reset();
  // The steps of undo refer to positions in the text just removed, so they must go with it.
  history_.Clear();
  Cursor().Reset();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  if (updateDepth_ == 0) TextChanged();
}

void LogView::AppendLine(std::u16string line) {
  store_.AppendLine(std::move(line));
  // Must follow the append: the document reads the store, and its line count is used by the
  // refresh below.
  document_.StoreGrew();
  if (updateDepth_ == 0) TextChanged();
}

void LogView::AppendBatch(LogBatch batch) {
  store_.AppendBatch(std::move(batch));
  document_.StoreGrew();
  if (updateDepth_ == 0) TextChanged();
}

void LogView::BeginUpdate() {
  ++updateDepth_;
}

// Calls nest: after two BeginUpdate calls the first EndUpdate only lowers the depth to 1, and the
// second refreshes. One call too many does nothing.
void LogView::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) TextChanged();
}

void LogView::CaretMoved() {
  // Letters typed after a move become an undo step of their own. TextChanged, which runs after an
  // edit, leaves the typing open.
  history_.EndTyping();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void LogView::TextChanged() {
  UpdateScrollBars();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void LogView::RestartBlink() {
  caretShown_ = true;
  // The flash time is a whole cycle of shown and hidden, so the timer runs at half of it: 1000 ms
  // flips the caret every 500 ms. A time of 0 or less means no blinking, and the caret stays
  // shown.
  const int flashTime = QApplication::cursorFlashTime();
  if (hasFocus() && flashTime > 0)
    blinkTimer_.start(flashTime / 2, this);
  else
    blinkTimer_.stop();
}

void LogView::timerEvent(QTimerEvent* e) {
  if (e->timerId() != blinkTimer_.timerId()) {
    TextPane::timerEvent(e);
    return;
  }
  caretShown_ = !caretShown_;
  // Only the caret's row is painted again.
  const long long row =
      static_cast<long long>(Caret().line) - static_cast<long long>(verticalScrollBar()->value());
  // The caret may be scrolled out of view, above as well as below, which is why the row is a
  // signed number. The row after the last full one counts too, as part of it can show.
  if (row >= 0 && row <= FullRows())
    viewport()->update(0, static_cast<int>(row) * LineHeight(), viewport()->width(), LineHeight());
}

void LogView::focusInEvent(QFocusEvent* e) {
  TextPane::focusInEvent(e);
  RestartBlink();
}

void LogView::focusOutEvent(QFocusEvent* e) {
  TextPane::focusOutEvent(e);
  blinkTimer_.stop();
  // Losing the focus in the hidden half of a blink would otherwise leave the caret hidden until
  // the focus returns.
  caretShown_ = true;
}

void LogView::UpdateScrollBars() {
  if (updateDepth_ > 0) return;
  const std::size_t columns = FullColumns();
  FitRowRange();
  // One column more than the longest line, so that the caret after its last character shows.
  const std::size_t width = document_.MaxLength() + 1;
  // The bar counts columns. With a longest line of 100 and 80 columns in view, the width is 101
  // and the maximum 21, which shows columns 21 to 100.
  horizontalScrollBar()->setPageStep(ClampToInt(columns));
  horizontalScrollBar()->setRange(0, ClampToInt(width > columns ? width - columns : 0));
}

void LogView::EnsureCaretVisible() {
  if (updateDepth_ > 0) return;
  ShowCaretRow();
  // Scrolls sideways no further than needed. With 80 columns in view from column 0, a caret at
  // column 80 moves the bar to 1, so that the caret stands in the last full column.
  const std::size_t column = Caret().column;
  const std::size_t columns = FullColumns();
  QScrollBar* horizontal = horizontalScrollBar();
  const auto left = static_cast<std::size_t>(horizontal->value());
  if (column < left) {
    horizontal->setValue(ClampToInt(column));
  } else if (column >= left + columns) {
    horizontal->setValue(ClampToInt(column - columns + 1));
  }
}

void LogView::resizeEvent(QResizeEvent* e) {
  TextPane::resizeEvent(e);
  UpdateScrollBars();
}

void LogView::CellsChanged() {
  UpdateScrollBars();
}

void LogView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const auto firstLine = static_cast<std::size_t>(verticalScrollBar()->value());
  const auto firstColumn = static_cast<std::size_t>(horizontalScrollBar()->value());
  // The extra columns, and the extra row below, cover cells that are cut off at the edge of the
  // viewport.
  const std::size_t columns = FullColumns() + 2;
  const int rows = FullRows() + 1;
  const std::size_t lines = document_.LineCount();
  for (int row = 0; row < rows && firstLine + row < lines; ++row)
    PaintLine(painter, row, firstLine + row, firstColumn, columns);
  const TextPosition caret = Caret();
  // The tests against the first line and column come before the subtractions below, which are
  // unsigned and would wrap for a caret above or left of the view.
  if (caretShown_ && caret.line >= firstLine && caret.line < firstLine + rows &&
      caret.column >= firstColumn)
    PaintCaret(painter, static_cast<int>(caret.line - firstLine), caret.column - firstColumn);
}

void LogView::PaintLine(QPainter& painter, int row, std::size_t line, std::size_t firstColumn,
                        std::size_t columns) const {
  std::u16string slice;
  document_.AppendText(line, firstColumn, columns, slice);
  const auto [from, to] = Cursor().SelectedCells(line, firstColumn, firstColumn + columns);
  PaintRow(painter, row, Printable(slice), from, to);
}

std::uint64_t LogView::SelectionLength() const {
  return document_.Distance(Cursor().SelectionStart(), Cursor().SelectionEnd(), kMaxCopyLength);
}

QString LogView::SelectedText() const {
  const std::uint64_t length = SelectionLength();
  if (length > kMaxCopyLength) return {};
  QString text;
  text.reserve(static_cast<qsizetype>(length));
  // A QChar is one UTF-16 code unit, as char16_t is, so each piece is appended without conversion.
  document_.ForEachPiece(Cursor().SelectionStart(), Cursor().SelectionEnd(),
                         [&text](std::u16string_view piece) {
                           text.append(reinterpret_cast<const QChar*>(piece.data()),
                                       static_cast<qsizetype>(piece.size()));
                         });
  return text;
}

bool LogView::CopyFits() {
  const std::uint64_t length = SelectionLength();
  if (length <= kMaxCopyLength) return true;
  emit CopyTooLarge();
  return false;
}

void LogView::Copy() {
  if (HasSelection() && CopyFits()) ToClipboard(SelectedText());
}

void LogView::Cut() {
  // The length is checked before anything is deleted: a selection that cannot go to the clipboard
  // stays in the log.
  if (!HasSelection() || !CopyFits()) return;
  ToClipboard(SelectedText());
  DeleteSelection();
}

void LogView::Paste() {
  QString text = QGuiApplication::clipboard()->text();
  // The pairs must go first: if single carriage returns were replaced before them, "a\r\nb" would
  // become two line breaks instead of one.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!text.isEmpty()) InsertText(text);
}

void LogView::InsertText(const QString& text, bool typing) {
  Replace(Cursor().SelectionStart(), Cursor().SelectionEnd(),
          LogDocument::FromText(text.toStdU16String()), typing);
}

void LogView::DeleteSelection() {
  if (HasSelection()) Replace(Cursor().SelectionStart(), Cursor().SelectionEnd(), {}, false);
}

void LogView::Replace(TextPosition from, TextPosition to, LogDocument::Fragment fragment,
                      bool typing) {
  // Replacing nothing by nothing, such as Backspace at the very start of the log, must not reach
  // the history as an edit.
  if (from == to && !fragment.multiLine && fragment.head.empty()) return;
  PlaceAfterEdit(history_.Replace(document_, from, to, std::move(fragment), typing));
}

void LogView::PlaceAfterEdit(TextPosition caret) {
  Cursor().PlaceAfterEdit(caret);
  TextChanged();
}

void LogView::Undo() {
  if (CanUndo()) PlaceAfterEdit(history_.Undo(document_));
}

void LogView::Redo() {
  if (CanRedo()) PlaceAfterEdit(history_.Redo(document_));
}

void LogView::DeleteCharacter(bool backward) {
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  // Both ends start at the caret and one of them is moved, so at the start or end of the log the
  // range stays empty and Replace ignores it.
  const TextPosition caret = Caret();
  const TextSteps& steps = Cursor().Steps();
  TextPosition from = caret;
  TextPosition to = caret;
  if (backward) {
    if (caret.column > 0) {
      // Steps by cluster, so that a letter and its combining marks go together and are not split.
      from.column = steps.ClusterBoundary(caret, TextSteps::Cluster::kPrevious);
    } else if (caret.line > 0) {
      from = {caret.line - 1, document_.Length(caret.line - 1)};
    }
  } else {
    if (caret.column < document_.Length(caret.line)) {
      to.column = steps.ClusterBoundary(caret, TextSteps::Cluster::kNext);
    } else if (caret.line + 1 < document_.LineCount()) {
      to = {caret.line + 1, 0};
    }
  }
  Replace(from, to, {}, false);
}

std::unique_ptr<QMenu> LogView::CreateContextMenu() {
  // The menu is the caller's, yet also a child of the view, so the caller must release it before
  // the view is destroyed.
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("logMenu"));
  auto add = [this, &menu](const char* text, const QKeySequence& keys, bool enabled,
                           void (LogView::*handler)()) {
    QAction* action = menu->addAction(Tr(text));
    action->setShortcut(keys);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(enabled);
    // The menu runs the chosen handler inside its own event loop: failures stay in the guard.
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
  };
  const bool text = document_.LineCount() > 0;
  add(N_("&Undo"), QKeySequence::Undo, CanUndo(), &LogView::Undo);
  add(N_("&Redo"), QKeySequence::Redo, CanRedo(), &LogView::Redo);
  menu->addSeparator();
  add(N_("Cu&t"), QKeySequence::Cut, HasSelection(), &LogView::Cut);
  add(N_("&Copy"), QKeySequence::Copy, HasSelection(), &LogView::Copy);
  add(N_("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
      &LogView::Paste);
  add(N_("Delete"), QKeySequence::Delete, HasSelection(), &LogView::DeleteSelection);
  menu->addSeparator();
  add(N_("Select All"), QKeySequence::SelectAll, text, &LogView::SelectAll);
  menu->addSeparator();
  add(N_("Save log…"), {}, true, &LogView::RequestSave);
  return menu;
}

void LogView::RequestSave() {
  emit SaveLogRequested();
}

void LogView::contextMenuEvent(QContextMenuEvent* e) {
  std::unique_ptr<QMenu> menu = CreateContextMenu();
  // From the keyboard the menu opens at the caret.
  QPoint at = e->globalPos();
  if (e->reason() == QContextMenuEvent::Keyboard)
    at = viewport()->mapToGlobal(
        inputMethodQuery(Qt::ImCursorRectangle).toRectF().bottomLeft().toPoint());
  // Returns only once the menu is closed, so the menu outlives its use and is deleted on return.
  menu->exec(at);
}

bool LogView::IsEditingKey(const QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) ||
      e->matches(QKeySequence::Paste) || e->matches(QKeySequence::SelectAll) ||
      e->matches(QKeySequence::Undo) || IsRedo(e))
    return true;
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  // With Ctrl, Alt or Meta held, nothing below counts as editing, so such keys stay free for
  // shortcuts. Ctrl+Left is therefore not claimed here, though keyPressEvent still offers it to
  // MoveCaretByKey.
  if (modifiers & ~Qt::ShiftModifier) return false;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      break;
  }
  const QString text = e->text();
  // Only printable text counts, judged by its first code unit: Tab (0x09) and Escape (0x1B) are
  // not typed into the log.
  return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

bool LogView::event(QEvent* e) {
  // Keys that the pane handles itself are not taken as shortcuts of some action.
  if (e->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(e))) {
    // Accepting this event makes Qt deliver the key as an ordinary press, which keyPressEvent then
    // handles.
    e->accept();
    return true;
  }
  return TextPane::event(e);
}

// The order of the tests matters: the standard shortcuts come first, then MoveCaretByKey, whose
// branch is empty because the call itself has done the work. Typed text comes last, as
// IsEditingKey also accepts the keys handled above it.
void LogView::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (e->matches(QKeySequence::Copy)) {
    Copy();
  } else if (e->matches(QKeySequence::Cut)) {
    Cut();
  } else if (e->matches(QKeySequence::Paste)) {
    Paste();
  } else if (e->matches(QKeySequence::Undo)) {
    Undo();
  } else if (IsRedo(e)) {
    Redo();
  } else if (MoveCaretByKey(e)) {
  } else if (e->key() == Qt::Key_Backspace) {
    DeleteCharacter(true);
  } else if (e->key() == Qt::Key_Delete) {
    DeleteCharacter(false);
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    InsertText(QStringLiteral("\n"));
  } else if (IsEditingKey(e) && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    // Marked as typing, so that a run of letters is undone together; the line break above is not.
    InsertText(e->text(), true);
  } else {
    // The base class decides whether a key unknown here is accepted. The keys handled above are
    // accepted even when they changed nothing.
    TextPane::keyPressEvent(e);
    return;
  }
  e->accept();
}

void LogView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Selects the run of non-blank characters under the pointer.
  Cursor().SelectWordAt(PositionAt(e->position().toPoint()));
  EnsureCaretVisible();
  viewport()->update();
}

void LogView::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text enters the log; an event that carries just text still being composed
  // changes nothing.
  if (!e->commitString().isEmpty()) InsertText(e->commitString(), true);
  e->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    const TextPosition caret = Caret();
    // In viewport pixels: column 10 with the bar at 4 and cells 8 wide gives x = 48. The
    // conversion to qreal comes before the subtraction, so a caret scrolled out to the left or
    // above gets a negative place. The context menu opened from the keyboard uses this rectangle
    // too.
    const qreal x =
        (static_cast<qreal>(caret.column) - horizontalScrollBar()->value()) * CharWidth();
    const qreal y = (static_cast<qreal>(caret.line) - verticalScrollBar()->value()) * LineHeight();
    return QRectF(x, y, 1, LineHeight());
  }
  if (query == Qt::ImEnabled) return true;
  return TextPane::inputMethodQuery(query);
}

}  // namespace vorlex::ui
