/*
 * Tabulates the packed sort units of the 256 position codes once, so a key needs only table
 * lookups. Each key takes up to two walks over the data, primaries first, then secondaries after a
 * terminator. A kByIndexes code met in the first walk leaves the whole word without a key.
 */
#include "rows/CodeWeights.h"

#include "rows/KeyPacker.h"

namespace vorlex {

CodeWeights::CodeWeights(const SymbolWeights& weights, const RowSource::CodeIndexes& indexes,
                         std::u16string_view symbols)
    : terminator_(weights.Terminator()) {
  for (std::size_t code = 0; code < codes_.size(); ++code) {
    const std::uint16_t index = indexes[code];
    Code& at = codes_[code];
    // Keeps zero bit counts, so packing a refused code adds nothing.
    if (index == RowSource::kRefusedIndex) continue;
    // Stands unless all the checks below pass.
    at.kind = Kind::kByIndexes;
    if (index == 0 || index > symbols.size() || symbols[index - 1] == kMarker) continue;
    const auto primary = weights.PackedPrimaries(index);
    const auto secondary = weights.PackedSecondaries(index);
    if (!primary || !secondary) continue;
    at = {primary->value, secondary->value, static_cast<std::uint8_t>(primary->bits),
          static_cast<std::uint8_t>(secondary->bits), Kind::kSymbol};
  }
}

CodeWeights::Key CodeWeights::KeyOf(std::span<const std::uint8_t> data, int capacity) const {
  KeyPacker packer(capacity);
  bool symbols = false;
  bool byIndexes = false;
  const bool primariesFit = RowSource::VisitPositionCodes(data, [&](unsigned code) {
    const Code& at = codes_[code];
    byIndexes = at.kind == Kind::kByIndexes;
    symbols |= at.kind == Kind::kSymbol;
    return !byIndexes && packer.Add(at.primary, at.primaryBits);
  });
  if (byIndexes) return {Word::kByIndexes};
  // With capacity 20, two 8-bit primaries leave 4 bits: an 8-bit terminator keeps its top 4, cuts
  // the key, and the secondaries are skipped.
  if (primariesFit && packer.Add(terminator_.value, static_cast<int>(terminator_.bits)))
    RowSource::VisitPositionCodes(data, [&](unsigned code) {
      const Code& at = codes_[code];
      return packer.Add(at.secondary, at.secondaryBits);
    });
  return {symbols ? Word::kSymbols : Word::kEmpty, packer.Held(), packer.Cut()};
}

}  // namespace vorlex
