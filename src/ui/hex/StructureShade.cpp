#include "hex/StructureShade.h"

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
  switch (span->kind) {
    case SpanKind::kSymbols:
      return StructureShade::kSymbols;
    case SpanKind::kBlockStart:
      return StructureShade::kBlockStart;
    case SpanKind::kRecord:
      return span->record % 2 == 1 ? StructureShade::kRecord : StructureShade::kOtherRecord;
    case SpanKind::kBodyEnd:
      return StructureShade::kBodyEnd;
    case SpanKind::kStop:
      return StructureShade::kStop;
    default:
      return StructureShade::kHeader;
  }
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
  const char* name = "";
  switch (shade) {
    case StructureShade::kUnclaimed:
      name = N_("unclaimed");
      break;
    case StructureShade::kHeader:
      name = N_("header");
      break;
    case StructureShade::kSymbols:
      name = N_("symbols");
      break;
    case StructureShade::kBlockStart:
      name = N_("block start");
      break;
    case StructureShade::kRecord:
    case StructureShade::kOtherRecord:
      name = N_("records");
      break;
    case StructureShade::kBodyEnd:
      name = N_("body end");
      break;
    case StructureShade::kStop:
      name = N_("stop");
      break;
  }
  return Tr(name);
}

}  // namespace vorlex::ui
