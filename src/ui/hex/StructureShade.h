#pragma once
// The colours and legend names of the structure shades in the hex view, its legend and its
// minimap. Which shade a span takes is said by the table of span kinds; the colours are the
// view's base colour tinted a little, so that they suit light and dark palettes alike.

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

#include "structure/SpanKinds.h"
#include "structure/StructureMap.h"

namespace vorlex::ui {

// The shade of the byte that `span` holds; unclaimed without a span.
StructureShade ShadeOf(const std::optional<Span>& span);

// The background of a byte in this shade; unclaimed bytes have the palette's base colour.
QColor ShadeColour(StructureShade shade, const QPalette& palette);

// The legend's name of a shade, translated.
QString ShadeName(StructureShade shade);

}  // namespace vorlex::ui
