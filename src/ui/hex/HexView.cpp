/*
 * Shows a byte image as a wrapped hex dump with shaded bytes, tooltips, selection and copying,
 * making a line's text only when it is painted or copied. Full lines share one shape, so two lists
 * of row starts, refilled by Relayout, describe the wrapping of the whole dump. RowAt, RowOf and
 * InRow convert between rows and text positions by arithmetic on those lists; ByteAt, ByteStart
 * and ByteEnd convert between places and file offsets. Caret moves and plain clicks go out as
 * signals that carry an offset. The map, rows and fields are borrowed pointers that may be null.
 */
#include "hex/HexView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/UiText.h"
#include "hex/StructureShade.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/HexDump.h"

namespace vorlex::ui {

namespace {

constexpr std::size_t kLabelLength = 9;  // "00000000:"
constexpr std::size_t kEntryLength = 3;  // " XX"
// With 15 bytes to a line this is 9 + 3 * 15 = 54 characters; no blank follows the last entry.
constexpr std::size_t kFullLength = kLabelLength + kEntryLength * kHexDumpBytesPerLine;

// A line of the given length with the dump's shape: a label, then entries.
std::string DumpShape(std::size_t length) {
  std::string text(length, 'X');
  text[kLabelLength - 1] = ':';
  for (std::size_t blank = kLabelLength; blank < length; blank += kEntryLength) text[blank] = ' ';
  return text;
}

// The column of the blank that opens byte k's entry in its line.
std::size_t EntryColumn(std::size_t k) {
  return kLabelLength + kEntryLength * k;
}

}  // namespace

// The dump is read, not edited: the keys step by characters and rows, and the view scrolls no
// further than the caret needs.
HexView::HexView(QWidget* parent) : TextPane(parent, TextCaret::Keys{}) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that came and went would change the width, and with it the wrapping that decides whether
  // a bar is needed.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Relayout();
}

// A full line of 54 characters in 20 columns gives {0, 19, 40}: the blank at 18 ends the first
// row, and the one at 39, just past the second row's edge, hangs over it.
std::vector<std::size_t> HexView::WrapStarts(std::string_view text, std::size_t columns) {
  // With zero columns a cut would not advance and the loop would never end.
  columns = std::max<std::size_t>(columns, 1);
  std::vector<std::size_t> starts{0};
  for (std::size_t start = 0; text.size() - start > columns;) {
    std::size_t blank = start + columns;  // a blank just past the edge may hang over it
    while (blank > start && text[blank] != ' ') --blank;
    // When the search falls back to the row's start there is no blank to break at, so the word is
    // cut at the edge.
    start = blank > start ? blank + 1 : start + columns;
    starts.push_back(start);
  }
  return starts;
}

// The image must not be null. The line counts are set before Relayout, because the row lists and
// the row count are worked out from them.
void HexView::SetImage(std::shared_ptr<const ByteImage> image) {
  image_ = std::move(image);
  const std::size_t size = image_->size();
  fullLines_ = size / kHexDumpBytesPerLine;
  // An empty image still has one line, its label alone; 32 bytes give two full lines and a partial
  // one of two bytes.
  partialLine_ = size % kHexDumpBytesPerLine != 0 || size == 0;
  Cursor().Reset();
  verticalScrollBar()->setValue(0);
  Relayout();
}

// With both counts at zero LineCount is 0, and that is what keeps LineText and AppendLineText from
// reaching for the missing image.
void HexView::Clear() {
  image_.reset();
  fullLines_ = 0;
  partialLine_ = false;
  Cursor().Reset();
  Relayout();
}

std::size_t HexView::LineCount() const {
  return fullLines_ + (partialLine_ ? 1 : 0);
}

std::size_t HexView::LineLength(std::size_t line) const {
  if (line < fullLines_) return kFullLength;
  // The two bytes left over from 32 make a line of 9 + 3 * 2 = 15 characters; an empty image's
  // line has the label's 9.
  if (line == fullLines_ && partialLine_)
    return kLabelLength + kEntryLength * (image_->size() % kHexDumpBytesPerLine);
  return 0;
}

QString HexView::LineText(std::size_t line) const {
  if (line >= LineCount()) return {};
  return QString::fromLatin1(HexDumpLine(*image_, line));
}

void HexView::AppendLineText(std::size_t line, std::size_t from, std::size_t count,
                             std::u16string& out) const {
  if (line >= LineCount()) return;
  const std::string text = HexDumpLine(*image_, line);
  // The start is clamped first, so that the subtraction on the next line cannot wrap below zero.
  from = std::min(from, text.size());
  count = std::min(count, text.size() - from);
  out.append(text.begin() + static_cast<std::ptrdiff_t>(from),
             text.begin() + static_cast<std::ptrdiff_t>(from + count));
}

void HexView::Relayout() {
  const std::size_t columns = FullColumns();
  // One list serves every full line, so a change of width costs the same for a large image as for
  // a small one.
  fullStarts_ = WrapStarts(DumpShape(kFullLength), columns);
  partialStarts_ = WrapStarts(DumpShape(LineLength(fullLines_)), columns);
  FitRowRange();
  viewport()->update();
}

std::size_t HexView::RowCount() const {
  // In 20 columns 32 bytes take 2 * 3 + 1 = 7 rows: three for each full line and one for the 15
  // characters of the last.
  return fullLines_ * fullStarts_.size() + (partialLine_ ? partialStarts_.size() : 0);
}

const std::vector<std::size_t>& HexView::StartsOf(std::size_t line) const {
  return line < fullLines_ ? fullStarts_ : partialStarts_;
}

HexView::Row HexView::RowAt(std::size_t row) const {
  const std::size_t perFullLine = fullStarts_.size();
  std::size_t line = fullLines_;
  // This holds for the partial line only; for a row in the full lines the unsigned difference
  // wraps and is replaced below.
  std::size_t sub = row - fullLines_ * perFullLine;
  if (row < fullLines_ * perFullLine) {
    line = row / perFullLine;
    sub = row % perFullLine;
  }
  const std::vector<std::size_t>& starts = StartsOf(line);
  const bool last = sub + 1 >= starts.size();
  return {line, starts[sub], last ? LineLength(line) : starts[sub + 1], last};
}

std::size_t HexView::RowOf(TextPosition position) const {
  const std::vector<std::size_t>& starts = StartsOf(position.line);
  // The row is the last one that starts at or before the column. Every list begins with 0, so
  // there is one; with {0, 19, 40} column 19 belongs to the second row, not to the end of the
  // first.
  const auto sub = static_cast<std::size_t>(
      std::upper_bound(starts.begin(), starts.end(), position.column) - starts.begin() - 1);
  return position.line * fullStarts_.size() + sub;
}

TextPosition HexView::InRow(std::size_t row, std::size_t offset) const {
  return InRow(RowAt(row), offset);
}

// The position `offset` characters into a row; a wrapped row's end is the next row's start,
// so within a row that wraps the caret stops before its last character.
TextPosition HexView::InRow(const Row& row, std::size_t offset) const {
  // If the first of the rows starting at 0 and 19 allowed column 19, RowOf would put the caret on
  // the second row; it stops at 18.
  const std::size_t last = row.lastOfLine ? row.end : row.end - 1;
  return {row.line, row.start + std::min(offset, last - row.start)};
}

void HexView::resizeEvent(QResizeEvent* e) {
  TextPane::resizeEvent(e);
  // The line at the top stays at the top as the rows change.
  const std::size_t top =
      RowCount() > 0 ? RowAt(static_cast<std::size_t>(verticalScrollBar()->value())).line : 0;
  // The top line was found with the row lists as they stood before this call; its row number is
  // then computed again from the new ones.
  Relayout();
  if (RowCount() > 0) verticalScrollBar()->setValue(ClampToInt(RowOf({top, 0})));
}

void HexView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t rows = RowCount();
  // One row more than fits in full, so that the row cut off by the lower edge is painted too.
  const int visible = FullRows() + 1;
  std::size_t shownLine = SIZE_MAX;
  QString text;
  for (int i = 0; i < visible && first + i < rows; ++i) {
    const Row row = RowAt(first + i);
    // The rows of a wrapped line share one text, so it is made once per line; SIZE_MAX matches no
    // line and forces the first one.
    if (row.line != shownLine) {
      text = LineText(row.line);
      shownLine = row.line;
    }
    // A selected line break shows after the line's last row.
    const auto [from, to] =
        Cursor().SelectedCells(row.line, row.start, row.lastOfLine ? row.end + 1 : row.end);
    // Shades go under the characters, and the stop bar and the caret are drawn after all rows so
    // that neither is painted over.
    PaintShades(painter, i, row);
    PaintRow(
        painter, i,
        text.mid(static_cast<qsizetype>(row.start), static_cast<qsizetype>(row.end - row.start)),
        from, to);
  }
  PaintStop(painter, first, visible);
  if (rows > 0) {
    const std::size_t caretRow = RowOf(Caret());
    if (caretRow >= first && caretRow < first + static_cast<std::size_t>(visible))
      PaintCaret(painter, static_cast<int>(caretRow - first),
                 Caret().column - RowAt(caretRow).start);
  }
}

std::uint64_t HexView::SelectionLength() const {
  const TextPosition start = Cursor().SelectionStart();
  const TextPosition end = Cursor().SelectionEnd();
  if (start.line == end.line) return end.column - start.column;
  // Every line between is a full line, and each line ends in one line break.
  const std::uint64_t between = end.line - start.line - 1;
  return (LineLength(start.line) - start.column + 1) + between * (kFullLength + 1) + end.column;
}

QString HexView::SelectedText() const {
  const std::uint64_t length = SelectionLength();
  // The limit is tested before any line is made; Select All on a large image would otherwise build
  // the whole dump in memory.
  if (length == 0 || length > kMaxCopyLength) return {};
  const TextPosition start = Cursor().SelectionStart();
  const TextPosition end = Cursor().SelectionEnd();
  QString text;
  text.reserve(static_cast<qsizetype>(length));
  for (std::size_t line = start.line; line <= end.line; ++line) {
    if (line > start.line) text += QLatin1Char('\n');
    const QString whole = LineText(line);
    const std::size_t from = line == start.line ? start.column : 0;
    const std::size_t to = line == end.line ? end.column : whole.size();
    text += QStringView(whole).mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from));
  }
  return text;
}

void HexView::Copy() {
  if (HasSelection()) ToClipboard(SelectedText());
}

void HexView::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (e->matches(QKeySequence::Copy)) {
    // Both shortcuts are tested before the caret keys and count as handled even when there is
    // nothing to select or copy.
    Copy();
  } else if (RowCount() == 0 || !MoveCaretByKey(e)) {
    // An empty memo leaves the keys to the scroll area.
    TextPane::keyPressEvent(e);
    // The base class has decided whether the event is accepted; going on would accept it in any
    // case.
    return;
  }
  e->accept();
}

void HexView::mousePressEvent(QMouseEvent* e) {
  TextPane::mousePressEvent(e);
  // The base class sees every press first; only a left press without Shift goes on to report a
  // byte.
  if (e->button() != Qt::LeftButton || e->modifiers() & Qt::ShiftModifier) return;
  if (const std::optional<std::uint32_t> byte = ByteAt(e->position().toPoint()))
    emit ByteClicked(*byte);
}

bool HexView::viewportEvent(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return TextPane::viewportEvent(e);
  const auto* help = static_cast<QHelpEvent*>(e);
  const QString text = ToolTipAt(help->pos());
  // Over the label or past the last entry there is no text, and a tip left from an earlier byte
  // has to go.
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, viewport());
  return true;
}

void HexView::SetStructure(const StructureMap* map, const RowStore* rows) {
  map_ = map;
  rows_ = rows;
  // The map changes colours but no text, so a repaint is enough and the rows stay as they are.
  viewport()->update();
}

std::optional<Span> HexView::SpanAt(std::uint32_t offset) const {
  if (!map_ || !rows_) return std::nullopt;
  return map_->SpanAt(*rows_, offset);
}

std::optional<std::uint32_t> HexView::ByteAt(QPoint point) const {
  const std::size_t rows = RowCount();
  if (!image_ || rows == 0) return std::nullopt;
  const long long viewRow = verticalScrollBar()->value() + ViewRowAt(point.y());
  if (viewRow < 0 || static_cast<std::size_t>(viewRow) >= rows) return std::nullopt;
  const Row row = RowAt(static_cast<std::size_t>(viewRow));
  const std::size_t column = row.start + ViewCellAt(point.x());
  // The label belongs to no byte, and neither does the space to the right of a row.
  if (column < kLabelLength || column >= row.end) return std::nullopt;
  const std::size_t k = (column - kLabelLength) / kEntryLength;
  const std::size_t offset = row.line * kHexDumpBytesPerLine + k;
  if (offset >= image_->size()) return std::nullopt;
  return static_cast<std::uint32_t>(offset);
}

TextPosition HexView::ByteStart(std::uint32_t offset) const {
  return {offset / kHexDumpBytesPerLine, EntryColumn(offset % kHexDumpBytesPerLine) + 1};
}

TextPosition HexView::ByteEnd(std::uint32_t offset) const {
  return {offset / kHexDumpBytesPerLine, EntryColumn(offset % kHexDumpBytesPerLine) + 3};
}

void HexView::SelectBytes(std::uint32_t start, std::uint32_t end) {
  // A range that is empty or reaches past the image is ignored as a whole, not shortened to fit.
  if (!image_ || start >= end || end > image_->size()) return;
  // The caret goes to the far end first and is then extended back, so it finishes at the first
  // byte, which is the one CaretByte reports.
  SetCaret(ByteEnd(end - 1));
  SetCaret(ByteStart(start), true);
}

void HexView::GoToByte(std::uint32_t offset) {
  if (!image_ || RowCount() == 0) return;
  if (offset < image_->size()) {
    SetCaret(ByteEnd(offset));
    SetCaret(ByteStart(offset), true);
  } else {
    SetCaret(End());
  }
  // This comes after the caret is set, so that it overrides any scrolling done for the caret. Near
  // the end the scroll bar's maximum keeps the row below the top.
  verticalScrollBar()->setValue(ClampToInt(RowOf(Caret())));
}

std::optional<std::uint32_t> HexView::CaretByte() const {
  if (!image_ || image_->empty()) return std::nullopt;
  const TextPosition caret = Caret();
  // Up to the first digit of byte 0 the caret stands on it; from then on on the byte whose
  // first digit it follows by up to three columns.
  const std::size_t firstDigit = EntryColumn(0) + 1;
  // Columns 10 to 12 give byte 0 and 13 to 15 give byte 1, so a caret right after a byte's second
  // digit still stands on that byte.
  const std::size_t k = caret.column <= firstDigit ? 0 : (caret.column - firstDigit) / kEntryLength;
  const std::size_t lineStart = caret.line * kHexDumpBytesPerLine;
  const std::size_t inLine = std::min(kHexDumpBytesPerLine, image_->size() - lineStart);
  // The early return for an empty image matters here: with no bytes in the line, inLine - 1 would
  // wrap.
  return static_cast<std::uint32_t>(lineStart + std::min(k, inLine - 1));
}

void HexView::CaretMoved() {
  TextPane::CaretMoved();
  if (const std::optional<std::uint32_t> byte = CaretByte()) emit CaretByteChanged(*byte);
}

QRect HexView::ByteRect(std::uint32_t offset) const {
  if (!image_ || offset >= image_->size()) return {};
  const TextPosition start = ByteStart(offset);
  const std::size_t row = RowOf(start);
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  // Only fully visible rows count, so a byte in the cut-off bottom row yields an empty rectangle
  // although it is painted.
  if (row < first || row >= first + static_cast<std::size_t>(FullRows())) return {};
  const std::size_t rowStart = RowAt(row).start;
  return CellRect(static_cast<int>(row - first), start.column - rowStart,
                  start.column - rowStart + 2)
      .toAlignedRect();
}

void HexView::PaintShades(QPainter& painter, int viewRow, const Row& row) const {
  if (!map_ || !rows_ || !image_) return;
  const std::size_t lineStart = row.line * kHexDumpBytesPerLine;
  const std::size_t bytes = std::min(kHexDumpBytesPerLine, image_->size() - lineStart);
  std::optional<Span> span;
  std::optional<Span> previous;
  QColor previousColour;
  // The loop starts at the line's first byte even for a later row, so that each byte is compared
  // with its real neighbour across a wrap.
  for (std::size_t k = 0; k < bytes; ++k) {
    const auto offset = static_cast<std::uint32_t>(lineStart + k);
    // The span is looked up again only when the byte lies outside the last one found; an unclaimed
    // byte leaves none, so the next byte asks again.
    if (!span || offset >= span->End() || offset < span->offset) span = SpanAt(offset);
    if (span && span->length == 0) span.reset();
    const std::size_t digits = EntryColumn(k) + 1;
    const QColor colour = ByteColour(span, offset, palette());
    // The blank between two bytes of one field takes their colour.
    const bool joined = k > 0 && span && previous && *span == *previous && colour == previousColour;
    // Remembered before the loop can skip ahead, or the next byte would be compared with one
    // further back.
    previous = span;
    previousColour = colour;
    if (ShadeOf(span) == StructureShade::kUnclaimed) continue;
    // Clipping to the row splits an entry at a wrap: with a row ending at 40, the joined blank of
    // byte 10 at column 39 is painted there and its digits on the next row.
    const std::size_t from = std::max(joined ? digits - 1 : digits, row.start);
    const std::size_t to = std::min(digits + 2, row.end);
    if (from >= to) continue;
    painter.fillRect(CellRect(viewRow, from - row.start, to - row.start), colour);
  }
}

// The place where a failed analysis stopped: a bar before its byte, or after the last byte
// when it stopped at the file's end.
void HexView::PaintStop(QPainter& painter, std::size_t first, int visible) const {
  if (!map_ || !image_ || !map_->HasStop() || image_->empty()) return;
  const std::uint32_t offset = map_->Stop()->offset;
  const TextPosition at = offset < image_->size() ? ByteStart(offset) : End();
  const std::size_t row = RowOf(at);
  if (row < first || row >= first + static_cast<std::size_t>(visible)) return;
  // The cell range is empty, so only its left edge, top and height are used; the bar covers one
  // pixel on either side of that edge.
  const QRectF cell = CellRect(static_cast<int>(row - first), at.column - RowAt(row).start,
                               at.column - RowAt(row).start);
  painter.fillRect(QRectF(cell.left() - 1, cell.top(), 2, cell.height()),
                   ShadeColour(StructureShade::kStop, palette()));
}

// A record span needs rows_, which is set whenever the span came from SpanAt.
QString HexView::SpanText(const Span& span) const {
  const QString text = Tr(SpanKindOf(span.kind).description);
  if (span.kind == SpanKind::kRecord) {
    QString decoded = QString::fromStdU16String(rows_->Cell(span.row, kColumnDecoded));
    decoded.removeIf([](QChar c) { return c.unicode() < 0x20; });
    // The decoded text goes in last, because a %1 inside it would be taken as a placeholder by a
    // later arg call.
    return text.arg(span.block).arg(span.record).arg(decoded);
  }
  // Header spans belong to no block.
  return span.block > 0 ? text.arg(span.block) : text;
}

QString HexView::FieldText(std::uint32_t offset) const {
  const Field* field = fields_ ? fields_->HeaderFieldAt(offset) : nullptr;
  if (!field) return {};
  // The symbols may be thousands: the tooltip shows the first of them.
  constexpr qsizetype kShownValue = 64;
  QString value = QString::fromStdU16String(field->value);
  value.removeIf([](QChar c) { return c.unicode() < 0x20; });
  if (value.size() > kShownValue) value = value.left(kShownValue) + QStringLiteral("…");
  // Both texts go in with one call, so a percent sign in the caption is not mistaken for the
  // value's place.
  return QStringLiteral("%1: %2").arg(QString::fromStdU16String(FieldCaption(*field)), value);
}

QString HexView::ToolTipAt(QPoint point) const {
  const std::optional<std::uint32_t> byte = ByteAt(point);
  if (!byte) return {};
  QString text =
      Tr(N_("offset 0x%1 (%2)")).arg(QString::fromLatin1(HexNumber(*byte, 8))).arg(*byte);
  const std::optional<Span> span = SpanAt(*byte);
  // An empty field text, for want of a field list or a field at this byte, falls back to the
  // span's description.
  const QString field = span && span->block == 0 ? FieldText(*byte) : QString();
  text += QLatin1Char('\n') + (!field.isEmpty() ? field
                               : span           ? SpanText(*span)
                                                : Tr(N_("unclaimed")));
  // The stop adds a line to its own byte's tooltip; a stop at the file's end has no byte and so no
  // tooltip.
  if (map_ && map_->HasStop() && map_->Stop()->offset == *byte)
    text += QLatin1Char('\n') + Tr(SpanKindOf(SpanKind::kStop).description)
                                    .arg(QString::fromStdU16String(map_->StopDetails()));
  return text;
}

}  // namespace vorlex::ui
