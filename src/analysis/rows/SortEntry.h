#pragma once
// A row of a sort by "decoded" (or by a column read as symbols) as one 64-bit entry: at the top
// its block's rank when the blocks are sorted with it, then its own rank in two bits, as many of
// its key's first units as fit, a bit set when they do not hold the whole key, and its position
// in the low bits. Sorted as numbers, the entries are in (block, rank, key, position) order
// wherever their keys are held whole.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/LargePageAllocator.h"
#include "rows/CodeWeights.h"
#include "rows/SymbolWeights.h"

namespace vorlex {

// Where a cell stands before any text comparison: cells that begin with U+0001 first, empty
// cells last. Cells of the same rank are ordered by the text comparison (empty ones not at all).
enum Rank : std::uint8_t { kMarked = 0, kPlain = 1, kEmpty = 2 };

// How many bits each part of an entry takes.
struct SortEntryLayout {
  int positionBits = 1;
  int headBits = 2;  // the block's rank, if any, and the row's rank

  // The layout for positions below `positions` and blocks ranked in `blockBits` bits.
  static SortEntryLayout For(std::size_t positions, int blockBits) {
    return {std::max(1, static_cast<int>(std::bit_width(positions))), 2 + blockBits};
  }
  // Whether it holds those positions and block ranks.
  bool Holds(std::size_t positions, int blockBits) const {
    return static_cast<int>(std::bit_width(positions)) <= positionBits && 2 + blockBits <= headBits;
  }

  int KeyBits() const { return 64 - headBits - 1 - positionBits; }
  std::uint64_t PositionMask() const { return (std::uint64_t{1} << positionBits) - 1; }
  std::uint64_t CutBit() const { return std::uint64_t{1} << positionBits; }

  // The entry of position i from the rank of its row's block, its own rank, the key's first
  // units (`held`, in KeyBits() bits) and whether they cut it short.
  std::uint64_t Compose(std::uint32_t blockRank, std::uint32_t i, Rank rank, std::uint64_t held,
                        bool cut) const {
    const std::uint64_t head = std::uint64_t{blockRank} << 2 | rank;
    return head << (64 - headBits) | held << (positionBits + 1) |
           std::uint64_t{cut} << positionBits | i;
  }
  // The same from a key made from record bytes; nothing for a word left to its symbol indexes.
  std::optional<std::uint64_t> Compose(std::uint32_t blockRank, std::uint32_t i,
                                       const CodeWeights::Key& key) const {
    if (key.word == CodeWeights::Word::kByIndexes) return std::nullopt;
    return Compose(blockRank, i, key.word == CodeWeights::Word::kEmpty ? kEmpty : kPlain, key.held,
                   key.cut);
  }
  // The bits that a block's rank adds to an entry composed with rank 0.
  std::uint64_t BlockBits(std::uint32_t blockRank) const {
    return blockRank == 0 ? 0 : std::uint64_t{blockRank} << (64 - headBits + 2);
  }
};

// The entries of a sort by "decoded", made before the sort, while the rows were being read: the
// sort takes them instead of making them, where they fit its list.
struct PreparedEntries {
  std::u16string symbols;                        // the symbol text the words were keyed with
  std::unique_ptr<const SymbolWeights> weights;  // the weights they were keyed with
  SortEntryLayout layout;
  // By row id, each with its block's rank 0; room for every row the list can have.
  LargeArray<std::uint64_t> entries;
  // Row ids [first, last), all of one block, whose entries are made.
  struct Rows {
    std::uint32_t first;
    std::uint32_t last;
  };
  std::vector<Rows> made;
  // The rows among them whose words are left to their symbol indexes: no entry is made.
  std::vector<std::uint32_t> byIndexes;
};

}  // namespace vorlex
