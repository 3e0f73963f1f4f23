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
#include <QTextBoundaryFinder>
#include <algorithm>

#include "text/Translate.h"
#include "common/UiText.h"

namespace vorlex::ui {

namespace {

// Word moves read a line in pieces of this many code units.
constexpr std::size_t kScanPiece = 256;
// Characters are found in a window of the line this many code units either side of the caret,
// widened up to kMaxClusterReach when a character runs past its edge.
constexpr std::size_t kClusterReach = 32;
constexpr std::size_t kMaxClusterReach = std::size_t{1} << 16;

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Control characters take one cell and show as a blank.
QString Printable(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  for (QChar& c : shown)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return shown;
}

bool IsRedo(const QKeyEvent* e) {
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  return e->matches(QKeySequence::Redo) ||
         (e->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
         (e->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

LogView::LogView(QWidget* parent) : TextPane(parent) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  UpdateScrollBars();
}

void LogView::Clear() {
  store_.Clear();
  document_.Reset();
  history_.Clear();
  caret_ = anchor_ = {};
  preferredColumn_ = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  if (updateDepth_ == 0) TextChanged();
}

void LogView::AppendLine(std::u16string line) {
  store_.AppendLine(std::move(line));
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

void LogView::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) TextChanged();
}

void LogView::TextChanged() {
  UpdateScrollBars();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void LogView::RestartBlink() {
  caretShown_ = true;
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
      static_cast<long long>(caret_.line) - static_cast<long long>(verticalScrollBar()->value());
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
  caretShown_ = true;
}

void LogView::UpdateScrollBars() {
  if (updateDepth_ > 0) return;
  const auto rows = static_cast<std::size_t>(FullRows());
  const std::size_t columns = FullColumns();
  const std::size_t lines = document_.LineCount();
  verticalScrollBar()->setPageStep(static_cast<int>(rows));
  verticalScrollBar()->setRange(0, ClampToInt(lines > rows ? lines - rows : 0));
  // One column more than the longest line, so that the caret after its last character shows.
  const std::size_t width = document_.MaxLength() + 1;
  horizontalScrollBar()->setPageStep(ClampToInt(columns));
  horizontalScrollBar()->setRange(0, ClampToInt(width > columns ? width - columns : 0));
}

void LogView::EnsureCaretVisible() {
  if (updateDepth_ > 0) return;
  const auto rows = static_cast<std::size_t>(FullRows());
  const std::size_t columns = FullColumns();
  QScrollBar* vertical = verticalScrollBar();
  const auto top = static_cast<std::size_t>(vertical->value());
  if (caret_.line < top) {
    vertical->setValue(ClampToInt(caret_.line));
  } else if (caret_.line >= top + rows) {
    vertical->setValue(ClampToInt(caret_.line - rows + 1));
  }
  QScrollBar* horizontal = horizontalScrollBar();
  const auto left = static_cast<std::size_t>(horizontal->value());
  if (caret_.column < left) {
    horizontal->setValue(ClampToInt(caret_.column));
  } else if (caret_.column >= left + columns) {
    horizontal->setValue(ClampToInt(caret_.column - columns + 1));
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
  const std::size_t columns = FullColumns() + 2;
  const int rows = FullRows() + 1;
  const std::size_t lines = document_.LineCount();
  for (int row = 0; row < rows && firstLine + row < lines; ++row)
    PaintLine(painter, row, firstLine + row, firstColumn, columns);
  if (caretShown_ && caret_.line >= firstLine && caret_.line < firstLine + rows &&
      caret_.column >= firstColumn)
    PaintCaret(painter, static_cast<int>(caret_.line - firstLine), caret_.column - firstColumn);
}

void LogView::PaintLine(QPainter& painter, int row, std::size_t line, std::size_t firstColumn,
                        std::size_t columns) const {
  std::u16string slice;
  document_.AppendText(line, firstColumn, columns, slice);
  std::size_t from = 0, to = 0;
  if (HasSelection()) {
    const TextPosition start = SelectionStart();
    const TextPosition end = SelectionEnd();
    if (line >= start.line && line <= end.line) {
      // A selected line break shows as one selected cell after the line.
      const std::size_t first = line == start.line ? start.column : 0;
      const std::size_t last = line == end.line ? end.column : document_.Length(line) + 1;
      from = std::max(first, firstColumn) - firstColumn;
      to = last > firstColumn ? std::min(last - firstColumn, columns) : 0;
    }
  }
  PaintRow(painter, row, Printable(slice), from, to);
}

TextPosition LogView::PositionAt(QPoint point) const {
  const std::size_t lines = document_.LineCount();
  if (lines == 0) return {};
  const long long line = std::clamp<long long>(verticalScrollBar()->value() + ViewRowAt(point.y()),
                                               0, static_cast<long long>(lines) - 1);
  const std::size_t column = horizontalScrollBar()->value() + ViewColumnAt(point.x());
  return document_.Clip({static_cast<std::size_t>(line), column});
}

void LogView::SetCaret(TextPosition position, bool extend) {
  caret_ = document_.Clip(position);
  caret_.column = ClusterBoundary(caret_, Cluster::kAtOrBefore);
  if (!extend) anchor_ = caret_;
  history_.EndTyping();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
}

void LogView::SelectAll() {
  anchor_ = {};
  caret_ = document_.End();
  viewport()->update();
}

std::uint64_t LogView::SelectionLength() const {
  return document_.Distance(SelectionStart(), SelectionEnd(), kMaxCopyLength);
}

QString LogView::SelectedText() const {
  const std::uint64_t length = SelectionLength();
  if (length > kMaxCopyLength) return {};
  QString text;
  text.reserve(static_cast<qsizetype>(length));
  document_.ForEachPiece(SelectionStart(), SelectionEnd(), [&text](std::u16string_view piece) {
    text.append(reinterpret_cast<const QChar*>(piece.data()), static_cast<qsizetype>(piece.size()));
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
  if (!HasSelection() || !CopyFits()) return;
  ToClipboard(SelectedText());
  DeleteSelection();
}

void LogView::Paste() {
  QString text = QGuiApplication::clipboard()->text();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!text.isEmpty()) InsertText(text);
}

void LogView::InsertText(const QString& text, bool typing) {
  Replace(SelectionStart(), SelectionEnd(), LogDocument::FromText(text.toStdU16String()), typing);
}

void LogView::DeleteSelection() {
  if (HasSelection()) Replace(SelectionStart(), SelectionEnd(), {}, false);
}

void LogView::Replace(TextPosition from, TextPosition to, LogDocument::Fragment fragment,
                      bool typing) {
  if (from == to && !fragment.multiLine && fragment.head.empty()) return;
  PlaceAfterEdit(history_.Replace(document_, from, to, std::move(fragment), typing));
}

void LogView::PlaceAfterEdit(TextPosition caret) {
  caret_ = anchor_ = document_.Clip(caret);
  preferredColumn_ = caret_.column;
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
  TextPosition from = caret_;
  TextPosition to = caret_;
  if (backward) {
    if (caret_.column > 0) {
      from.column = ClusterBoundary(caret_, Cluster::kPrevious);
    } else if (caret_.line > 0) {
      from = {caret_.line - 1, document_.Length(caret_.line - 1)};
    }
  } else {
    if (caret_.column < document_.Length(caret_.line)) {
      to.column = ClusterBoundary(caret_, Cluster::kNext);
    } else if (caret_.line + 1 < document_.LineCount()) {
      to = {caret_.line + 1, 0};
    }
  }
  Replace(from, to, {}, false);
}

std::unique_ptr<QMenu> LogView::CreateContextMenu() {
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
  menu->exec(at);
}

std::size_t LogView::ClusterBoundary(TextPosition at, Cluster which) const {
  const std::size_t length = document_.Length(at.line);
  at.column = std::min(at.column, length);
  std::u16string window;
  for (std::size_t reach = kClusterReach;; reach *= 2) {
    const std::size_t from = at.column > reach ? at.column - reach : 0;
    const std::size_t to = std::min(length, at.column + reach);
    window.clear();
    document_.AppendText(at.line, from, to - from, window);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               reinterpret_cast<const QChar*>(window.data()),
                               static_cast<qsizetype>(window.size()));
    finder.setPosition(static_cast<qsizetype>(at.column - from));
    qsizetype found = finder.position();
    if (which == Cluster::kNext)
      found = finder.toNextBoundary();
    else if (which == Cluster::kPrevious || !finder.isAtBoundary())
      found = finder.toPreviousBoundary();
    // The window's edges count as boundaries; one that is not the line's own edge may cut a
    // character that goes on beyond it.
    const bool cut =
        (found <= 0 && from > 0) || (found >= static_cast<qsizetype>(window.size()) && to < length);
    if (!cut || reach >= kMaxClusterReach) {
      if (found < 0) return which == Cluster::kNext ? to : from;
      return from + static_cast<std::size_t>(found);
    }
  }
}

TextPosition LogView::WordStep(TextPosition from, bool forward) const {
  const std::size_t length = document_.Length(from.line);
  if (forward) {
    if (from.column >= length)
      return from.line + 1 < document_.LineCount() ? TextPosition{from.line + 1, 0} : from;
    // Over the rest of the word, then over the blanks after it.
    bool inBlanks = false;
    std::u16string piece;
    for (std::size_t column = from.column; column < length;) {
      piece.clear();
      document_.AppendText(from.line, column, kScanPiece, piece);
      for (char16_t c : piece) {
        if (IsBlank(c))
          inBlanks = true;
        else if (inBlanks)
          return {from.line, column};
        ++column;
      }
    }
    return {from.line, length};
  }
  if (from.column == 0)
    return from.line > 0 ? TextPosition{from.line - 1, document_.Length(from.line - 1)} : from;
  // Back over blanks, then back to the start of the word before them.
  bool inWord = false;
  std::u16string piece;
  for (std::size_t column = from.column; column > 0;) {
    const std::size_t start = column > kScanPiece ? column - kScanPiece : 0;
    piece.clear();
    document_.AppendText(from.line, start, column - start, piece);
    for (std::size_t i = piece.size(); i > 0; --i, --column) {
      if (!IsBlank(piece[i - 1]))
        inWord = true;
      else if (inWord)
        return {from.line, column};
    }
  }
  return {from.line, 0};
}

bool LogView::HandleNavigation(QKeyEvent* e) {
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) return false;
  const bool extend = modifiers & Qt::ShiftModifier;
  const bool control = modifiers & Qt::ControlModifier;
  const std::size_t lines = document_.LineCount();
  const auto page = static_cast<std::size_t>(FullRows());
  TextPosition target = caret_;
  bool keepColumn = false;
  switch (e->key()) {
    case Qt::Key_Left:
      if (HasSelection() && !extend)
        target = SelectionStart();
      else if (control)
        target = WordStep(caret_, false);
      else if (caret_.column > 0)
        target.column = ClusterBoundary(caret_, Cluster::kPrevious);
      else if (caret_.line > 0)
        target = {caret_.line - 1, document_.Length(caret_.line - 1)};
      break;
    case Qt::Key_Right:
      if (HasSelection() && !extend)
        target = SelectionEnd();
      else if (control)
        target = WordStep(caret_, true);
      else if (caret_.column < document_.Length(caret_.line))
        target.column = ClusterBoundary(caret_, Cluster::kNext);
      else if (caret_.line + 1 < lines)
        target = {caret_.line + 1, 0};
      break;
    case Qt::Key_Up:
    case Qt::Key_PageUp: {
      const std::size_t step = e->key() == Qt::Key_Up ? 1 : page;
      target = {caret_.line > step ? caret_.line - step : 0, preferredColumn_};
      if (e->key() == Qt::Key_PageUp)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(page));
      keepColumn = true;
      break;
    }
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
      const std::size_t step = e->key() == Qt::Key_Down ? 1 : page;
      target = {lines == 0 ? 0 : std::min(caret_.line + step, lines - 1), preferredColumn_};
      if (e->key() == Qt::Key_PageDown)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(page));
      keepColumn = true;
      break;
    }
    case Qt::Key_Home:
      target = control ? TextPosition{} : TextPosition{caret_.line, 0};
      break;
    case Qt::Key_End:
      target = control ? document_.End() : TextPosition{caret_.line, document_.Length(caret_.line)};
      break;
    default:
      return false;
  }
  SetCaret(target, extend);
  if (!keepColumn) preferredColumn_ = caret_.column;
  return true;
}

bool LogView::IsEditingKey(const QKeyEvent* e) {
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) ||
      e->matches(QKeySequence::Paste) || e->matches(QKeySequence::SelectAll) ||
      e->matches(QKeySequence::Undo) || IsRedo(e))
    return true;
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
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
  return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

bool LogView::event(QEvent* e) {
  // Keys that the pane handles itself are not taken as shortcuts of some action.
  if (e->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return TextPane::event(e);
}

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
  } else if (HandleNavigation(e)) {
  } else if (e->key() == Qt::Key_Backspace) {
    DeleteCharacter(true);
  } else if (e->key() == Qt::Key_Delete) {
    DeleteCharacter(false);
  } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    InsertText(QStringLiteral("\n"));
  } else if (IsEditingKey(e) && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
    InsertText(e->text(), true);
  } else {
    TextPane::keyPressEvent(e);
    return;
  }
  e->accept();
}

void LogView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  SetCaret(PositionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
  preferredColumn_ = caret_.column;
}

void LogView::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  SetCaret(PositionAt(e->position().toPoint()), true);
  preferredColumn_ = caret_.column;
}

void LogView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Selects the run of non-blank characters under the pointer.
  const TextPosition at = PositionAt(e->position().toPoint());
  std::u16string piece;
  std::size_t start = at.column;
  while (start > 0) {
    const std::size_t from = start > kScanPiece ? start - kScanPiece : 0;
    piece.clear();
    document_.AppendText(at.line, from, start - from, piece);
    std::size_t i = piece.size();
    while (i > 0 && !IsBlank(piece[i - 1])) --i;
    start = from + i;
    if (i > 0) break;
  }
  const std::size_t length = document_.Length(at.line);
  std::size_t end = at.column;
  while (end < length) {
    piece.clear();
    document_.AppendText(at.line, end, kScanPiece, piece);
    std::size_t i = 0;
    while (i < piece.size() && !IsBlank(piece[i])) ++i;
    end += i;
    if (i < piece.size()) break;
  }
  anchor_ = {at.line, start};
  caret_ = {at.line, end};
  preferredColumn_ = end;
  EnsureCaretVisible();
  viewport()->update();
}

void LogView::inputMethodEvent(QInputMethodEvent* e) {
  if (!e->commitString().isEmpty()) InsertText(e->commitString(), true);
  e->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    const qreal x =
        (static_cast<qreal>(caret_.column) - horizontalScrollBar()->value()) * CharWidth();
    const qreal y = (static_cast<qreal>(caret_.line) - verticalScrollBar()->value()) * LineHeight();
    return QRectF(x, y, 1, LineHeight());
  }
  if (query == Qt::ImEnabled) return true;
  return TextPane::inputMethodQuery(query);
}

}  // namespace vorlex::ui
