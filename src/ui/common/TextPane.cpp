/*
 * Turns mouse points and key presses into caret moves over a grid of equal cells, and paints rows,
 * selection and caret on that grid. The scroll bars count rows and cells rather than pixels, so a
 * text position is a bar's value plus the place within the view. Clicks, drags and keys all end in
 * CaretMoved, which scrolls the caret's row into view and repaints. Each conversion between pixels
 * and cells rests on the size taken from the font, which is therefore measured at construction and
 * again on a font change, before CellsChanged lays the text out.
 */
#include "common/TextPane.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace vorlex::ui {

namespace {
// The gap between the pane's left edge and the first cell.
constexpr qreal kMargin = 2;
}  // namespace

// The caret only stores the reference to this pane here: the derived class that answers LineCount
// and LineLength is not built yet. For the same reason the constructor measures the cells but does
// not call CellsChanged.
TextPane::TextPane(QWidget* parent, TextCaret::Keys keys)
    : QAbstractScrollArea(parent), caret_(*this, keys) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  MeasureCells();
}

// The lower limits of 1 keep the divisions by cell size valid. The width stays fractional, while
// the height is rounded up (15.2 becomes 16) so that rows start on whole pixels.
void TextPane::MeasureCells() {
  const QFontMetricsF metrics(font());
  charWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('0')));
  lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
  ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
}

// The guard takes a handler without a result, so the answer comes back through a captured
// variable. It stays false when the handler throws and the guard catches it: the event then counts
// as not handled.
bool TextPane::Guarded(const std::function<bool()>& handler) {
  if (!guard_) return handler();
  bool handled = false;
  guard_([&] { handled = handler(); });
  return handled;
}

void TextPane::RunGuarded(const std::function<void()>& handler) {
  Guarded([&] {
    handler();
    return true;
  });
}

bool TextPane::event(QEvent* e) {
  return Guarded([&] { return QAbstractScrollArea::event(e); });
}

// Mouse and paint events belong to the viewport and arrive here, not through event(), so both
// entries need the guard.
bool TextPane::viewportEvent(QEvent* e) {
  return Guarded([&] { return QAbstractScrollArea::viewportEvent(e); });
}

void TextPane::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() != QEvent::FontChange) return;
  MeasureCells();
  CellsChanged();
  viewport()->update();
}

// The caret shows only with the focus, and the text and selection colours depend on it, so gaining
// or losing it repaints.
void TextPane::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  viewport()->update();
}

void TextPane::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

void TextPane::scrollContentsBy(int, int) {
  viewport()->update();
}

void TextPane::SetCaret(TextPosition position, bool extend) {
  caret_.MoveTo(position, extend);
  CaretMoved();
}

// This skips CaretMoved on purpose of keeping the scroll position: the caret goes to the text's
// end, but the view does not follow it.
void TextPane::SelectAll() {
  caret_.SelectAll();
  viewport()->update();
}

TextPosition TextPane::PositionAt(QPoint point) const {
  return caret_.PositionInRow(verticalScrollBar()->value() + ViewRowAt(point.y()),
                              horizontalScrollBar()->value() + ViewColumnAt(point.x()));
}

void TextPane::CaretMoved() {
  ShowCaretRow();
  viewport()->update();
}

// With 20 full rows and row 100 on top, rows 100 to 119 need no scrolling, row 99 becomes the top,
// and row 120 makes 101 the top. A text without rows has nothing to show.
void TextPane::ShowCaretRow() {
  if (RowCount() == 0) return;
  const std::size_t row = RowOf(caret_.Position());
  const auto visible = static_cast<std::size_t>(FullRows());
  QScrollBar* vertical = verticalScrollBar();
  const auto top = static_cast<std::size_t>(vertical->value());
  if (row < top)
    vertical->setValue(ClampToInt(row));
  else if (row >= top + visible)
    vertical->setValue(ClampToInt(row - visible + 1));
}

bool TextPane::MoveCaretByKey(const QKeyEvent* e) {
  const std::optional<TextCaret::KeyMove> move =
      caret_.MoveForKey(*e, static_cast<std::size_t>(FullRows()));
  if (!move) return false;
  // The page scroll comes before the caret's move, so that ShowCaretRow corrects only what is
  // still missing. The other way round, its scrolling and the page would add up.
  if (move->pages != 0)
    verticalScrollBar()->setValue(verticalScrollBar()->value() + move->pages * FullRows());
  caret_.Take(*move);
  CaretMoved();
  return true;
}

// The last scroll value puts the final row at the bottom: 50 rows with 20 visible give a range of
// 0 to 30. The comparison keeps the unsigned subtraction from wrapping when the text is shorter
// than the view.
void TextPane::FitRowRange() {
  const auto visible = static_cast<std::size_t>(FullRows());
  const std::size_t rows = RowCount();
  verticalScrollBar()->setPageStep(static_cast<int>(visible));
  verticalScrollBar()->setRange(0, ClampToInt(rows > visible ? rows - visible : 0));
}

void TextPane::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  SetCaret(PositionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void TextPane::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) SetCaret(PositionAt(e->position().toPoint()), true);
}

int TextPane::FullRows() const {
  return std::max(1, viewport()->height() / lineHeight_);
}

std::size_t TextPane::FullColumns() const {
  return static_cast<std::size_t>(std::max(1.0, (viewport()->width() - kMargin) / charWidth_));
}

// A drag can leave the viewport at the top, where y is negative. Rounding down gives row -1 for y
// = -5 with rows 16 high; integer division would give 0, and the drag would not reach the row
// above.
long long TextPane::ViewRowAt(int y) const {
  return static_cast<long long>(std::floor(static_cast<double>(y) / lineHeight_));
}

// Rounds to the nearest boundary, unlike ViewCellAt. With cells 8 wide, x = 7 is 5 pixels past the
// margin: boundary 1 here, but cell 0 there.
std::size_t TextPane::ViewColumnAt(int x) const {
  return static_cast<std::size_t>(std::max<long long>(0, std::llround((x - kMargin) / charWidth_)));
}

std::size_t TextPane::ViewCellAt(int x) const {
  return static_cast<std::size_t>(std::max(0.0, std::floor((x - kMargin) / charWidth_)));
}

QRectF TextPane::CellRect(int row, std::size_t from, std::size_t to) const {
  return {kMargin + static_cast<qreal>(from) * charWidth_, static_cast<qreal>(row) * lineHeight_,
          static_cast<qreal>(to - from) * charWidth_, static_cast<qreal>(lineHeight_)};
}

void TextPane::PaintRow(QPainter& painter, int row, const QString& text, std::size_t selectedFrom,
                        std::size_t selectedTo) const {
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const qreal y = static_cast<qreal>(row) * lineHeight_;
  const QPointF baseline(kMargin, y + ascent_);
  painter.setPen(palette().color(group, QPalette::Text));
  if (selectedFrom >= selectedTo) {
    DrawCells(painter, baseline, text);
    return;
  }
  const QRectF selected(kMargin + selectedFrom * charWidth_, y,
                        (selectedTo - selectedFrom) * charWidth_, lineHeight_);
  painter.fillRect(selected, palette().color(group, QPalette::Highlight));
  DrawCells(painter, baseline, text);
  // The whole row is drawn again, clipped to the selection, instead of only the selected
  // characters. A glyph that crosses the selection's edge thus changes colour exactly there, and
  // each character keeps its cell.
  painter.save();
  painter.setClipRect(selected);
  painter.setPen(palette().color(group, QPalette::HighlightedText));
  DrawCells(painter, baseline, text);
  painter.restore();
}

void TextPane::DrawCells(QPainter& painter, QPointF baseline, const QString& text) const {
  // Characters below the combining marks are the font's own and one cell wide: a run of them is
  // drawn in one go. Any other character (with its marks) is drawn on its own from the cell where
  // it starts, by Qt's text drawing and so with its font fallback; a glyph of another width then
  // does not push the rest of the row out of its cells.
  auto plain = [&text](qsizetype at) { return text.at(at).unicode() < 0x300; };
  const qsizetype size = text.size();
  std::optional<QTextBoundaryFinder> characters;
  auto draw = [&](qsizetype from, qsizetype to) {
    if (to > from)
      painter.drawText(QPointF(baseline.x() + static_cast<qreal>(from) * charWidth_, baseline.y()),
                       text.mid(from, to - from));
  };
  qsizetype runStart = 0;
  for (qsizetype at = 0; at < size;) {
    // A plain character joins the run only if the next one is plain too, since a mark may follow
    // and belong to it. In "ab", "e", U+0301, "c" the run "ab" is drawn first, then "e" with its
    // mark from cell 2, then "c" from cell 4, as cells count code units.
    if (plain(at) && (at + 1 == size || plain(at + 1))) {
      ++at;
      continue;
    }
    draw(runStart, at);
    if (!characters) characters.emplace(QTextBoundaryFinder::Grapheme, text);
    characters->setPosition(at);
    // toNextBoundary gives -1 when there is no further boundary; taking at least one code unit
    // keeps the loop moving.
    const qsizetype end = std::max(at + 1, characters->toNextBoundary());
    draw(at, end);
    at = runStart = end;
  }
  draw(runStart, size);
}

void TextPane::PaintCaret(QPainter& painter, int row, std::size_t column) const {
  if (!hasFocus()) return;
  painter.fillRect(
      QRectF(kMargin + column * charWidth_, static_cast<qreal>(row) * lineHeight_, 1, lineHeight_),
      palette().color(QPalette::Active, QPalette::Text));
}

void TextPane::ToClipboard(const QString& text) {
  if (text.isEmpty()) {
    QApplication::beep();
    return;
  }
  QGuiApplication::clipboard()->setText(text);
}

// Scroll bars take an int, so a larger row count stops at INT_MAX instead of turning negative.
int TextPane::ClampToInt(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

QFont PaneFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(13);
  return font;
}

}  // namespace vorlex::ui
