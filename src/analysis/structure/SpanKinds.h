#pragma once
// The kinds of span in the structure map, and one table that says everything the program shows
// of each kind: its name in vorlex-dump --map, its caption in the hex view's legend, how the hex
// view's tooltip describes a span of it, and the shade its bytes take there.

#include <array>
#include <cstddef>
#include <cstdint>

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

struct SpanKindInfo {
  SpanKind kind;
  const char* name;  // as vorlex-dump --map writes it
  // The legend's caption, translated where it is shown; the kinds of one shade share it.
  const char* caption;
  // The tooltip's description of one span, translated where it is shown: %1 is the block (for the
  // stop, why the analysis stopped there), %2 the record's number, %3 its decoded word.
  const char* description;
  StructureShade shade;  // a record's shade; ShadeOf alternates it
};

// One entry per kind, in the order of SpanKind.
inline constexpr std::array kSpanKinds = {
    SpanKindInfo{SpanKind::kUnknown1, "unknown1", N_("header"), N_("unknown 1"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kActiveCount, "active-count", N_("header"), N_("active count"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kUnknownCount, "unknown-count", N_("header"), N_("unknown count"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kUnknown2, "unknown2", N_("header"), N_("unknown 2"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kBlockOffsets, "block-offsets", N_("header"), N_("block offsets"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kSymbolBases, "symbol-bases", N_("header"), N_("symbol bases"),
                 StructureShade::kHeader},
    SpanKindInfo{SpanKind::kFormat, "format", N_("header"), N_("format"), StructureShade::kHeader},
    SpanKindInfo{SpanKind::kSymbolCount, "symbol-count", N_("header"), N_("symbol count"),
                 StructureShade::kHeader},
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
