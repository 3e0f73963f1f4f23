#pragma once
// The kinds of span in the structure map, and one table that says everything the program shows
// of each kind: its name in vorlex-dump --map, its caption in the hex view's legend, how the hex
// view's tooltip describes a span of it, the shade its bytes take there, and how the fields of a
// span that holds several are named.

#include <array>
#include <cstddef>
#include <cstdint>

#include "format/WdbLayout.h"
#include "text/Translate.h"

namespace vorlex {

enum class SpanKind : std::uint8_t {
  kUnknown1,
  kActiveCount,
  kUnknownCount,
  kUnknown2,
  kBlockOffsets,
  kSymbolBases,
  kFormat,
  kSymbolCount,
  kSymbols,
  kBlockStart,
  kRecord,
  kBodyEnd,
  kStop,
};

// The shade of a byte in the hex view, after the span that holds it; the window gives each shade
// its colour. Neighbouring records alternate between two shades; bytes no span holds are
// unclaimed.
enum class StructureShade : std::uint8_t {
  kUnclaimed,
  kHeader,
  kSymbols,
  kBlockStart,
  kRecord,       // odd records of a block
  kOtherRecord,  // even records of a block
  kBodyEnd,
  kStop,  // the mark where a failed analysis stopped
};

// A span that holds several fields of one length, one after the other (the block offsets, the
// symbol bases): how each is named. A span of one field is named by its kind.
struct SpanParts {
  const char* name;     // "block-offset": vorlex-dump --fields writes "block-offset-3"
  const char* caption;  // "block offset %1", translated where it is shown; %1 the number from 1
  std::uint32_t length;
};

struct SpanKindInfo {
  SpanKind kind;
  const char* name;  // as vorlex-dump --map writes it; a single field's name in --fields too
  // The legend's caption, translated where it is shown; the kinds of one shade share it.
  const char* caption;
  // The tooltip's description of one span, translated where it is shown: %1 is the block (for the
  // stop, why the analysis stopped there), %2 the record's number, %3 its decoded word.
  const char* description;
  StructureShade shade;  // a record's shade; ShadeOf alternates it
  // A header field's own tint within the header shade, as a hue in degrees; -1 for the kinds
  // outside the header.
  std::int16_t hue = -1;
  SpanParts parts = {};  // for a span of several fields
};

// One entry per kind, in the order of SpanKind.
inline constexpr std::array kSpanKinds = {
    SpanKindInfo{SpanKind::kUnknown1, "unknown1", N_("header"), N_("unknown 1"),
                 StructureShade::kHeader, 200},
    SpanKindInfo{SpanKind::kActiveCount, "active-count", N_("header"), N_("active count"),
                 StructureShade::kHeader, 30},
    SpanKindInfo{SpanKind::kUnknownCount, "unknown-count", N_("header"), N_("unknown count"),
                 StructureShade::kHeader, 55},
    SpanKindInfo{SpanKind::kUnknown2, "unknown2", N_("header"), N_("unknown 2"),
                 StructureShade::kHeader, 175},
    SpanKindInfo{SpanKind::kBlockOffsets, "block-offsets", N_("header"), N_("block offsets"),
                 StructureShade::kHeader, 230,
                 SpanParts{"block-offset", N_("block offset %1"), kWordLength}},
    SpanKindInfo{SpanKind::kSymbolBases, "symbol-bases", N_("header"), N_("symbol bases"),
                 StructureShade::kHeader, 0, SpanParts{"symbol-base", N_("symbol base %1"), 1}},
    SpanKindInfo{SpanKind::kFormat, "format", N_("header"), N_("format"), StructureShade::kHeader,
                 280},
    SpanKindInfo{SpanKind::kSymbolCount, "symbol-count", N_("header"), N_("symbol count"),
                 StructureShade::kHeader, 90},
    SpanKindInfo{SpanKind::kSymbols, "symbols", N_("symbols"), N_("symbols"),
                 StructureShade::kSymbols},
    SpanKindInfo{SpanKind::kBlockStart, "block-start", N_("block start"), N_("block %1 start"),
                 StructureShade::kBlockStart},
    SpanKindInfo{SpanKind::kRecord, "record", N_("records"), N_("block %1, record %2: %3"),
                 StructureShade::kRecord},
    SpanKindInfo{SpanKind::kBodyEnd, "body-end", N_("body end"), N_("block %1 body end"),
                 StructureShade::kBodyEnd},
    SpanKindInfo{SpanKind::kStop, "stop", N_("stop"), N_("the analysis stopped here: %1"),
                 StructureShade::kStop},
};

static_assert(
    [] {
      for (std::size_t i = 0; i < kSpanKinds.size(); ++i)
        if (static_cast<std::size_t>(kSpanKinds[i].kind) != i) return false;
      return kSpanKinds.back().kind == SpanKind::kStop;
    }(),
    "kSpanKinds lists every kind once, in the order of SpanKind");

constexpr const SpanKindInfo& SpanKindOf(SpanKind kind) {
  return kSpanKinds[static_cast<std::size_t>(kind)];
}

}  // namespace vorlex
