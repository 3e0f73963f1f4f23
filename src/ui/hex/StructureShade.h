#pragma once
// The colours and legend names of the structure shades in the hex view, its legend and its
// minimap. Which shade a span takes is said by the table of span kinds; the colours are the
// view's base colour tinted a little, so that they suit light and dark palettes alike.

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <optional>

#include "structure/SpanKinds.h"
#include "structure/StructureMap.h"

namespace vorlex::ui {

// The shade of the byte that `span` holds; unclaimed without a span.
StructureShade ShadeOf(const std::optional<Span>& span);

// The background of a byte in this shade; unclaimed bytes have the palette's base colour.
QColor ShadeColour(StructureShade shade, const QPalette& palette);

// The background of the byte at `offset` that `span` holds: a header field takes its kind's own
// tint of the header shade, and the fields of a span that holds several (the block offsets, the
// symbol bases) alternate between a lighter and a deeper tint; any other byte its shade's colour.
QColor ByteColour(const std::optional<Span>& span, std::uint32_t offset, const QPalette& palette);

// The tint of a header field of this hue (a kind's hue in the span-kind table); `deeper` for
// every other field of a span that holds several.
QColor HeaderFieldColour(int hue, bool deeper, const QPalette& palette);

// The legend's name of a shade, translated.
QString ShadeName(StructureShade shade);

}  // namespace vorlex::ui
