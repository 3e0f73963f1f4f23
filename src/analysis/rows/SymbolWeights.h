#pragma once
// The collation weights of each symbol of the symbol text, prepared once, so that a decoded
// word's sort key is made from its symbol indexes without collating the word.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rows/TextCollator.h"

namespace vorlex {

// A word's key is a sequence of units: the ranks of its symbols' primary weights, a
// terminator, the ranks of their secondary weights. Ranks are dense, from 2 in the collator's
// order of the weights; the terminator is 1, so no unit is 0. Keys compared unit by unit, a key
// that ends first being the smaller, are in the order the collator gives the words.
class SymbolWeights {
 public:
  // The weights of `symbols` (symbol index i, from 1, is symbols[i - 1]), or null when the
  // collator does not confirm that every word made of them collates as its symbols' weights one
  // after the other, or when the order of the weights cannot be found.
  static std::unique_ptr<const SymbolWeights> Prepare(std::u16string_view symbols,
                                                      const TextCollator& collator);

  // Calls onUnit(unit, bits) for each unit of the key of the word with these symbol indexes,
  // while it returns true.
  template <typename OnUnit>
  void ForEachUnit(std::span<const std::uint16_t> indexes, OnUnit&& onUnit) const;

  // The same as runs of bits: onBits(value, bits) for the units of each symbol at each level, one
  // after the other in one value where they fit in 32 bits, while it returns true. Packed one
  // after the other, the bits are those of the units.
  template <typename OnBits>
  void ForEachBits(std::span<const std::uint16_t> indexes, OnBits&& onBits) const;

  // The units of symbol index i (from 1) at one level packed one after the other into one value,
  // as ForEachBits gives them; nothing where they need more than 32 bits. A symbol without units
  // at that level packs into 0 bits.
  struct Packed {
    std::uint32_t value = 0;
    std::uint32_t bits = 0;
  };
  std::optional<Packed> PackedPrimaries(std::size_t index) const {
    return primaries_.PackedOf(index);
  }
  std::optional<Packed> PackedSecondaries(std::size_t index) const {
    return secondaries_.PackedOf(index);
  }
  // The unit that ends the primary level.
  Packed Terminator() const { return {kTerminator, primaryBits_}; }

  // The ranks of the primary weights of symbol index i (from 1), in order.
  std::span<const std::uint16_t> PrimaryRanks(std::size_t index) const {
    return primaries_.Of(index);
  }

  // Appends the whole key as bytes, each unit in one byte or, when its level needs more than 8
  // bits, in two (high byte first): keys compare bytewise as the words collate.
  void AppendKey(std::span<const std::uint16_t> indexes, std::vector<std::uint8_t>& out) const;

 private:
  // The ranks of one level: those of symbol index i at [first[i - 1], first[i]); and the same
  // packed into one value of `bits` bits at packed[i - 1], where they fit (else bits is 0).
  struct Level {
    std::vector<std::uint16_t> ranks;
    std::vector<std::uint32_t> first{0};
    std::vector<Packed> packed;
    std::span<const std::uint16_t> Of(std::size_t index) const {
      return {ranks.data() + first[index - 1], first[index] - first[index - 1]};
    }
    void Pack(unsigned bits);
    std::optional<Packed> PackedOf(std::size_t index) const {
      const Packed& symbol = packed[index - 1];
      if (symbol.bits != 0 || first[index] == first[index - 1]) return symbol;
      return std::nullopt;
    }
    template <typename OnBits>
    bool ForEachBits(std::size_t index, unsigned bits, OnBits&& onBits) const {
      const Packed& symbol = packed[index - 1];
      if (symbol.bits != 0 || first[index] == first[index - 1])
        return symbol.bits == 0 || onBits(symbol.value, symbol.bits);
      for (const std::uint16_t rank : Of(index))
        if (!onBits(rank, bits)) return false;
      return true;
    }
  };

  static constexpr std::uint16_t kTerminator = 1;

  Level primaries_;
  Level secondaries_;
  unsigned primaryBits_ = 0;
  unsigned secondaryBits_ = 0;
};

template <typename OnUnit>
void SymbolWeights::ForEachUnit(std::span<const std::uint16_t> indexes, OnUnit&& onUnit) const {
  for (const std::uint16_t index : indexes)
    for (const std::uint16_t rank : primaries_.Of(index))
      if (!onUnit(rank, primaryBits_)) return;
  if (!onUnit(kTerminator, primaryBits_)) return;
  for (const std::uint16_t index : indexes)
    for (const std::uint16_t rank : secondaries_.Of(index))
      if (!onUnit(rank, secondaryBits_)) return;
}

template <typename OnBits>
void SymbolWeights::ForEachBits(std::span<const std::uint16_t> indexes, OnBits&& onBits) const {
  for (const std::uint16_t index : indexes)
    if (!primaries_.ForEachBits(index, primaryBits_, onBits)) return;
  if (!onBits(kTerminator, primaryBits_)) return;
  for (const std::uint16_t index : indexes)
    if (!secondaries_.ForEachBits(index, secondaryBits_, onBits)) return;
}

}  // namespace vorlex
