#include "hex/HexLegend.h"

#include <QPainter>
#include <array>

#include "hex/StructureShade.h"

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
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize HexLegend::sizeHint() const {
  return {0, fontMetrics().height() + 2 * kGap};
}

QSize HexLegend::minimumSizeHint() const {
  return sizeHint();
}

void HexLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int swatch = fontMetrics().height() - 2;
  const int top = (height() - swatch) / 2;
  int x = kGap;
  for (const StructureShade shade : kShades) {
    const QColor colour = ShadeColour(shade, palette());
    if (shade == StructureShade::kRecord) {
      // Neighbouring records alternate between two shades.
      painter.fillRect(QRect(x, top, swatch / 2, swatch), colour);
      painter.fillRect(QRect(x + swatch / 2, top, swatch - swatch / 2, swatch),
                       ShadeColour(StructureShade::kOtherRecord, palette()));
    } else if (shade == StructureShade::kStop) {
      painter.fillRect(QRect(x + swatch / 2 - 1, top, 2, swatch), colour);
    } else {
      painter.fillRect(QRect(x, top, swatch, swatch), colour);
    }
    painter.setPen(palette().color(QPalette::Mid));
    if (shade != StructureShade::kStop) painter.drawRect(QRect(x, top, swatch - 1, swatch - 1));
    x += swatch + kGap;
    const QString name = ShadeName(shade);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, name);
    x += fontMetrics().horizontalAdvance(name) + kItemGap;
  }
}

}  // namespace vorlex::ui
