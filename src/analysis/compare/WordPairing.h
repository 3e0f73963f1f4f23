#pragma once
// Pairs the word records of two dictionaries by their decoded words: the k-th occurrence of a
// word among A's word rows, in list order, with the k-th occurrence of the same word among B's.
// Block header rows take no part. Linear in the number of records: A's words are hashed into a
// table once, and each of B's words looks its word up there.

#include <cstdint>
#include <string>
#include <vector>

#include "rows/RowStore.h"
#include "structure/StructureMap.h"  // kNoRow: no row, here a record without a partner

namespace vorlex {

class WordPairing {
 public:
  WordPairing(const RowStore& a, const RowStore& b);

  // The row id of B paired with A's word row `rowA`, or kNoRow.
  std::uint32_t PartnerOfA(std::uint32_t rowA) const {
    return pairedA_[rowA] ? link_[rowA] : kNoRow;
  }
  // Whether B's word row `rowB` has a partner in A.
  bool PairedB(std::uint32_t rowB) const { return pairedB_[rowB]; }

 private:
  // A slot of the table: the first of A's rows with the slot's word that is still unpaired
  // (kEmpty, or kUsedUp once every row of the word is paired), and bits of the word's hash.
  struct Slot {
    std::uint32_t row;
    std::uint32_t tag;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr std::uint32_t kUsedUp = 0xFFFFFFFE;
  // A word row decoded and hashed, whose slot has been asked for ahead of its search.
  struct Pending {
    std::uint32_t row = 0;
    std::uint64_t hash = 0;
    std::u16string word;
  };
  static constexpr std::size_t kAhead = 16;  // rows between asking for a slot and searching it

  // Calls onSlot(pending row, slot) for each word row of `rows` (in list order, or from last to
  // first) with the slot of its word: an empty slot when A lacks the word, or while pairing B's
  // rows a used up one.
  template <typename OnSlot>
  void ForEachSlot(const RowStore& rows, bool backwards, OnSlot&& onSlot);
  std::size_t PlaceOf(std::uint64_t hash) const;
  Slot& Find(const std::u16string& word, std::uint64_t hash);
  void IndexA();
  void PairB();

  const RowStore& a_;
  const RowStore& b_;
  std::vector<Slot> table_;
  // By A's row id: while indexing, the next row of A with the same word (kNoRow after the
  // last); once the row is paired, its partner in B.
  std::vector<std::uint32_t> link_;
  std::vector<bool> pairedA_;
  std::vector<bool> pairedB_;
  std::u16string wordA_;  // the word of a row of A that a search meets
};

}  // namespace vorlex
