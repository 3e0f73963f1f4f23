/*
 * Draws a wrapping row of colour swatches with their names. Entries() does the whole layout from a
 * width and the current font; heightForWidth() and paintEvent() both call it, so the height
 * reserved and the rows painted agree. Nothing is cached between calls, and changeEvent() asks for
 * a new geometry when the names' widths may have changed.
 */
#include "hex/HexLegend.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <limits>

namespace vorlex::ui {

namespace {

constexpr int kGap = 4;
constexpr int kItemGap = 10;

// The shades in the legend's order; the two shades of records share one name.
constexpr std::array kShades = {StructureShade::kHeader,     StructureShade::kSymbols,
                                StructureShade::kBlockStart, StructureShade::kRecord,
                                StructureShade::kBodyEnd,    StructureShade::kUnclaimed,
                                StructureShade::kStop};

}  // namespace

HexLegend::HexLegend(QWidget* parent) : QWidget(parent) {
  // The legend takes whatever width it is given and asks for just the height that this width
  // needs.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int HexLegend::RowHeight() const {
  return fontMetrics().height() + kGap;
}

// Places the entries from left to right. With a font 16 pixels high the swatch is 14 and the row
// 20; a name 40 wide makes an entry of 14 + 4 + 40 = 58, so the first starts at x = 4 and the
// second at 4 + 58 + 10 = 72.
std::vector<HexLegend::Entry> HexLegend::Entries(int width) const {
  const int swatch = fontMetrics().height() - 2;
  const int rowHeight = RowHeight();
  std::vector<Entry> entries;
  int x = kGap;
  int top = kGap / 2;
  for (const StructureShade shade : kShades) {
    Entry entry{shade, ShadeName(shade), {}, {}};
    const int textWidth = fontMetrics().horizontalAdvance(entry.name);
    const int entryWidth = swatch + kGap + textWidth;
    // The first entry of a row is never moved down, or one wider than the widget would leave an
    // empty row above it.
    if (x > kGap && x + entryWidth > width - kGap) {
      x = kGap;
      top += rowHeight;
    }
    entry.swatch = QRect(x, top + (rowHeight - swatch) / 2, swatch, swatch);
    entry.text = QRect(x + swatch + kGap, top, textWidth, rowHeight);
    entries.push_back(entry);
    x += entryWidth + kItemGap;
  }
  return entries;
}

int HexLegend::heightForWidth(int width) const {
  const std::vector<Entry> entries = Entries(width);
  // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1. One row of 20
  // starting at 2 gives 21 + 1 + 2 = 24.
  return entries.back().text.bottom() + 1 + kGap / 2;
}

QSize HexLegend::sizeHint() const {
  // Without a width yet, a huge one stands in, which gives the height of a single row.
  return {0, heightForWidth(width() > 0 ? width() : std::numeric_limits<int>::max() / 2)};
}

QSize HexLegend::minimumSizeHint() const {
  return sizeHint();
}

void HexLegend::changeEvent(QEvent* e) {
  // Another font or language changes the names' widths, and with them the rows.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::LanguageChange) updateGeometry();
  QWidget::changeEvent(e);
}

void HexLegend::PaintSwatch(QPainter& painter, StructureShade shade, const QRect& swatch) const {
  const QColor colour = ShadeColour(shade, palette());
  const int half = swatch.width() / 2;
  if (shade == StructureShade::kRecord) {
    // Neighbouring records alternate between two shades.
    painter.fillRect(QRect(swatch.x(), swatch.y(), half, swatch.height()), colour);
    // The second half takes the odd pixel: a swatch 15 wide splits into 7 and 8.
    painter.fillRect(QRect(swatch.x() + half, swatch.y(), swatch.width() - half, swatch.height()),
                     ShadeColour(StructureShade::kOtherRecord, palette()));
  } else if (shade == StructureShade::kHeader) {
    // Each header field has its own tint: the swatch shows them side by side.
    std::vector<int> hues;
    for (const SpanKindInfo& kind : kSpanKinds)
      if (kind.shade == StructureShade::kHeader) hues.push_back(kind.hue);
    const int count = static_cast<int>(hues.size());
    for (int i = 0; i < count; ++i) {
      // Both edges come from the full width, so rounding leaves no gap: three hues over 14 pixels
      // have edges at 0, 4, 9 and 14.
      const int left = swatch.x() + swatch.width() * i / count;
      const int right = swatch.x() + swatch.width() * (i + 1) / count;
      painter.fillRect(QRect(left, swatch.y(), right - left, swatch.height()),
                       HeaderFieldColour(hues[static_cast<std::size_t>(i)], false, palette()));
    }
  } else if (shade == StructureShade::kStop) {
    // The stop is a thin line in the middle of the swatch, and it gets no frame below.
    painter.fillRect(QRect(swatch.x() + half - 1, swatch.y(), 2, swatch.height()), colour);
  } else {
    painter.fillRect(swatch, colour);
  }
  painter.setPen(palette().color(QPalette::Mid));
  // A one-pixel pen draws the right and bottom sides just outside the rectangle, so it is shrunk
  // by one to stay within the swatch.
  if (shade != StructureShade::kStop) painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void HexLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const Entry& entry : Entries(width())) {
    PaintSwatch(painter, entry.shade, entry.swatch);
    // PaintSwatch() leaves its own pen set, so the text colour is set anew for each entry.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(entry.text, Qt::AlignVCenter | Qt::AlignLeft, entry.name);
  }
}

}  // namespace vorlex::ui
