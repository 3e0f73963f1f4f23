#include "rows/CodeWeights.h"

namespace vorlex {

CodeWeights::CodeWeights(const SymbolWeights& weights, const RowSource::CodeIndexes& indexes,
                         std::u16string_view symbols)
    : terminator_(weights.Terminator()) {
  for (std::size_t code = 0; code < codes_.size(); ++code) {
    const std::uint16_t index = indexes[code];
    Code& at = codes_[code];
    if (index == RowSource::kRefusedIndex) continue;
    at.kind = Kind::kByIndexes;
    if (index == 0 || index > symbols.size() || symbols[index - 1] == kMarker) continue;
    const auto primary = weights.PackedPrimaries(index);
    const auto secondary = weights.PackedSecondaries(index);
    if (!primary || !secondary) continue;
    at = {*primary, *secondary, Kind::kSymbol};
  }
}

}  // namespace vorlex
