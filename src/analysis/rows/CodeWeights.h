#pragma once
// The sort-key units of each position code of record data, for one way of decoding records (a
// RowSource's symbol index of each code): a word's key is then made straight from its record's
// data bytes, without finding its symbol indexes first.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rows/RowSource.h"
#include "rows/SymbolWeights.h"

namespace vorlex {

class CodeWeights {
 public:
  CodeWeights(const SymbolWeights& weights, const RowSource::CodeIndexes& indexes,
              std::u16string_view symbols);

  // What a word read by codes is: nothing (no symbol), symbols, or one left to its symbol
  // indexes (a position beyond the symbol text, a symbol whose units do not pack into one
  // value, or the marker U+0001, which changes the word's rank).
  enum class Word : std::uint8_t { kEmpty, kSymbols, kByIndexes };

  // Calls onBits(value, bits) for the units of the word that record data spells, as
  // SymbolWeights::ForEachBits does for its symbol indexes, while it returns true. kByIndexes
  // as soon as a position reached is one of those left to the symbol indexes; what was called
  // before then is no key.
  template <typename OnBits>
  Word ForEachBits(std::span<const std::uint8_t> data, OnBits&& onBits) const;

 private:
  // What a position code gives: a refused position gives no symbol.
  enum class Kind : std::uint8_t { kRefused, kSymbol, kByIndexes };
  struct Code {
    SymbolWeights::Packed primary;
    SymbolWeights::Packed secondary;
    Kind kind = Kind::kRefused;
  };

  std::array<Code, 256> codes_;
  SymbolWeights::Packed terminator_;
};

template <typename OnBits>
CodeWeights::Word CodeWeights::ForEachBits(std::span<const std::uint8_t> data,
                                           OnBits&& onBits) const {
  bool symbols = false;
  bool byIndexes = false;
  const bool primariesFit = RowSource::VisitPositionCodes(data, [&](unsigned code) {
    const Code& at = codes_[code];
    if (at.kind == Kind::kByIndexes) {
      byIndexes = true;
      return false;
    }
    symbols |= at.kind == Kind::kSymbol;
    return at.primary.bits == 0 || onBits(at.primary.value, at.primary.bits);
  });
  if (byIndexes) return Word::kByIndexes;
  if (primariesFit && onBits(terminator_.value, terminator_.bits))
    RowSource::VisitPositionCodes(data, [&](unsigned code) {
      const SymbolWeights::Packed& secondary = codes_[code].secondary;
      return secondary.bits == 0 || onBits(secondary.value, secondary.bits);
    });
  return symbols ? Word::kSymbols : Word::kEmpty;
}

}  // namespace vorlex
