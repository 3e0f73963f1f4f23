/*
 * Turns the span that holds a byte into a background colour, and a shade into its legend name.
 * ByteColour first asks ShadeOf for the shade, then takes a header byte's colour from
 * HeaderFieldColour and any other byte's from ShadeColour. Every colour is worked out anew from
 * the palette passed in and none is kept, so a changed palette takes effect at the next call.
 */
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
      return Mix(base, QColor(0x2E, 0xA0, 0x43), 0.22);
    case StructureShade::kOtherRecord:
      return Mix(base, QColor(0x2E, 0xA0, 0x43), 0.45);
    case StructureShade::kBodyEnd:
      return Mix(base, palette.color(QPalette::Text), 0.3);
    // Starts from the text colour instead of the base, so this shade stands out from the pale
    // tints.
    case StructureShade::kStop:
      return Mix(palette.color(QPalette::Text), QColor(0xE0, 0x1B, 0x24), 0.8);
  }
  return base;
}

QColor HeaderFieldColour(int hue, bool deeper, const QPalette& palette) {
  return Mix(palette.color(QPalette::Base), QColor::fromHsv(hue, 200, 230), deeper ? 0.5 : 0.3);
}

QColor ByteColour(const std::optional<Span>& span, std::uint32_t offset, const QPalette& palette) {
  const StructureShade shade = ShadeOf(span);
  if (shade != StructureShade::kHeader) return ShadeColour(shade, palette);
  // ShadeOf gives kUnclaimed without a span, so span holds a value here. The offset must lie
  // inside it: with parts of 4 bytes and a span at 100, byte 105 is in part 1 and deeper, byte 108
  // in part 2 and lighter. A length of 0 is tested before the division.
  const SpanKindInfo& kind = SpanKindOf(span->kind);
  // The second, fourth, ... field of a span of several takes the deeper tint.
  const bool deeper = kind.parts.length > 0 && (offset - span->offset) / kind.parts.length % 2 == 1;
  return HeaderFieldColour(kind.hue, deeper, palette);
}

QString ShadeName(StructureShade shade) {
  if (shade == StructureShade::kUnclaimed) return Tr(N_("unclaimed"));
  if (shade == StructureShade::kOtherRecord) shade = StructureShade::kRecord;
  // The kinds of one shade share its caption.
  const auto kind = std::ranges::find(kSpanKinds, shade, &SpanKindInfo::shade);
  // A shade that no kind in the table uses has an empty name.
  return kind != kSpanKinds.end() ? Tr(kind->caption) : QString();
}

}  // namespace vorlex::ui
