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

  // The first `capacity` bits (at most 64) of the key of the word that record data spells: its
  // units as SymbolWeights gives them for its symbol indexes, packed one after the other and
  // aligned to the top of `capacity` bits; `cut` when the key goes on beyond them. No key for a
  // word left to its symbol indexes.
  struct Key {
    Word word = Word::kEmpty;
    std::uint64_t held = 0;
    bool cut = false;
  };
  Key KeyOf(std::span<const std::uint8_t> data, int capacity) const;

 private:
  // What a position code gives: a refused position gives no symbol.
  enum class Kind : std::uint8_t { kRefused, kSymbol, kByIndexes };
  struct Code {
    std::uint32_t primary = 0;  // the symbol's units at each level, packed
    std::uint32_t secondary = 0;
    std::uint8_t primaryBits = 0;
    std::uint8_t secondaryBits = 0;
    Kind kind = Kind::kRefused;
  };

  std::array<Code, 256> codes_;
  SymbolWeights::Packed terminator_;
};

}  // namespace vorlex
