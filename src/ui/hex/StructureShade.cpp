#include "hex/StructureShade.h"

#include <algorithm>

#include "common/UiText.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {

QColor Mix(const QColor& base, const QColor& tint, double amount) {
  return QColor::fromRgbF(
      static_cast<float>(base.redF() + (tint.redF() - base.redF()) * amount),
      static_cast<float>(base.greenF() + (tint.greenF() - base.greenF()) * amount),
      static_cast<float>(base.blueF() + (tint.blueF() - base.blueF()) * amount));
}

}  // namespace

StructureShade ShadeOf(const std::optional<Span>& span) {
  if (!span) return StructureShade::kUnclaimed;
  const StructureShade shade = SpanKindOf(span->kind).shade;
  // Neighbouring records alternate: the even ones take the other shade.
  if (shade == StructureShade::kRecord && span->record % 2 == 0)
    return StructureShade::kOtherRecord;
  return shade;
}

QColor ShadeColour(StructureShade shade, const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  switch (shade) {
    case StructureShade::kUnclaimed:
      return base;
    case StructureShade::kHeader:
      return Mix(base, palette.color(QPalette::Link), 0.25);
    case StructureShade::kSymbols:
      return Mix(base, palette.color(QPalette::LinkVisited), 0.25);
    case StructureShade::kBlockStart:
      return Mix(base, palette.color(QPalette::Highlight), 0.55);
    case StructureShade::kRecord:
      return Mix(base, QColor(0x2E, 0xA0, 0x43), 0.12);
    case StructureShade::kOtherRecord:
      return Mix(base, QColor(0x2E, 0xA0, 0x43), 0.38);
    case StructureShade::kBodyEnd:
      return Mix(base, palette.color(QPalette::Text), 0.3);
    case StructureShade::kStop:
      return Mix(palette.color(QPalette::Text), QColor(0xE0, 0x1B, 0x24), 0.8);
  }
  return base;
}

QString ShadeName(StructureShade shade) {
  if (shade == StructureShade::kUnclaimed) return Tr(N_("unclaimed"));
  if (shade == StructureShade::kOtherRecord) shade = StructureShade::kRecord;
  // The kinds of one shade share its caption.
  const auto kind = std::ranges::find(kSpanKinds, shade, &SpanKindInfo::shade);
  return kind != kSpanKinds.end() ? Tr(kind->caption) : QString();
}

}  // namespace vorlex::ui
