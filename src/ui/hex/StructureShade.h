#pragma once
// How the hex view and its legend colour a byte by the span that holds it: one shade for the
// header fields, one for the symbol table, block start bytes, two alternating shades for the
// records of a block, body ends; unclaimed bytes stay plain. The shades are the view's base
// colour tinted a little, so that they suit light and dark palettes alike.

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

#include "structure/StructureMap.h"

namespace vorlex::ui {

enum class StructureShade {
  kUnclaimed,
  kHeader,
  kSymbols,
  kBlockStart,
  kRecord,       // odd records of a block
  kOtherRecord,  // even records of a block
  kBodyEnd,
  kStop,  // the mark where a failed analysis stopped
};

StructureShade ShadeOf(const std::optional<Span>& span);

// The background of a byte in this shade; unclaimed bytes have the palette's base colour.
QColor ShadeColour(StructureShade shade, const QPalette& palette);

// The legend's name of a shade, translated.
QString ShadeName(StructureShade shade);

}  // namespace vorlex::ui
