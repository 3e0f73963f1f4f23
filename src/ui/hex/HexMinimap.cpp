/*
 * Paints the whole file as a narrow vertical bar, coloured by structure, and turns clicks and
 * drags on it into file offsets. YOf() maps offsets to pixels for painting and OffsetAt() maps
 * pixels back for the mouse, both scaled by the image size and the widget's height. The structure
 * and the size are set separately; regions need both, while the mouse needs just a size above
 * zero.
 */
#include "hex/HexMinimap.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "format/WdbLayout.h"
#include "hex/StructureShade.h"

namespace vorlex::ui {

namespace {
constexpr int kWidth = 14;
}  // namespace

HexMinimap::HexMinimap(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setCursor(Qt::PointingHandCursor);
}

QSize HexMinimap::sizeHint() const {
  return {kWidth, 0};
}

// The pointers are borrowed and read at each paint, so they must be replaced before the map or the
// rows go away.
void HexMinimap::SetStructure(const StructureMap* map, const RowStore* rows) {
  map_ = map;
  rows_ = rows;
  update();
}

void HexMinimap::SetImageSize(std::size_t size) {
  size_ = size;
  update();
}

// Multiplies in 64 bits before dividing: offset 250000 of 1000000 bytes on a bar 500 high is y =
// 125.
int HexMinimap::YOf(std::uint64_t offset) const {
  if (size_ == 0) return 0;
  return static_cast<int>(offset * static_cast<std::uint64_t>(height()) / size_);
}

// The reverse of YOf(), giving the first byte of a pixel's share: y = 125 of 500 in 1000000 bytes
// is 250000. The lowest pixel gives 998000, so the very last byte is reached by dragging below the
// bar. A y above the bar counts as 0.
std::uint32_t HexMinimap::OffsetAt(int y) const {
  if (size_ == 0 || height() <= 0) return 0;
  if (y >= height()) return static_cast<std::uint32_t>(size_ - 1);  // dragged below the bar
  const auto clamped = static_cast<std::uint64_t>(std::clamp(y, 0, height() - 1));
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(clamped * size_ / static_cast<std::uint64_t>(height()), size_ - 1));
}

void HexMinimap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& p = palette();
  // Later fills cover earlier ones, so what no region claims keeps this shade.
  painter.fillRect(rect(), ShadeColour(StructureShade::kUnclaimed, p));
  if (size_ > 0 && map_ && rows_) {
    // Each region at least one pixel high, so that a small one still shows.
    auto region = [&](std::uint64_t from, std::uint64_t to, StructureShade shade) {
      const int top = YOf(from);
      painter.fillRect(QRect(0, top, width(), std::max(1, YOf(to) - top)), ShadeColour(shade, p));
    };
    const std::uint32_t headerEnd = map_->HeaderEnd();
    if (headerEnd > 0) region(0, headerEnd, StructureShade::kHeader);
    // The symbol table follows the header's fixed fields.
    if (const std::optional<Span> symbols = map_->SpanAt(*rows_, kSymbolsOffset);
        symbols && symbols->kind == SpanKind::kSymbols)
      region(symbols->offset, symbols->End(), StructureShade::kSymbols);
    for (int block = 1; block <= kBlockCount; ++block) {
      const std::optional<std::uint32_t> start = map_->BlockStart(block);
      if (!start) continue;
      // Relies on the map giving an end for a block that has a start.
      const std::uint32_t end = *map_->BlockEnd(*rows_, block);
      // Odd and even blocks differ in shade so that neighbours can be told apart.
      region(*start, end, block % 2 == 1 ? StructureShade::kRecord : StructureShade::kOtherRecord);
      // Painted after its block, or the block's shade would hide this single pixel.
      region(*start, *start + 1, StructureShade::kBlockStart);
    }
    // Drawn last, over the regions, and kept inside the bar: a stop at the end of the file on a
    // bar 500 high moves from y = 500 to 498.
    if (const std::optional<Span> stop = map_->Stop())
      painter.fillRect(QRect(0, std::min(YOf(stop->offset), height() - 2), width(), 2),
                       ShadeColour(StructureShade::kStop, p));
  }
  painter.setPen(p.color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HexMinimap::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && size_ > 0)
    emit OffsetChosen(OffsetAt(e->position().toPoint().y()));
}

void HexMinimap::mouseMoveEvent(QMouseEvent* e) {
  // A move event names no button of its own, so the held buttons are tested instead.
  if ((e->buttons() & Qt::LeftButton) && size_ > 0)
    emit OffsetChosen(OffsetAt(e->position().toPoint().y()));
}

}  // namespace vorlex::ui
