#pragma once
// Pairs the word records of two dictionaries by their decoded words: the k-th occurrence of a
// word among A's word rows, in list order, with the k-th occurrence of the same word among B's.
// Block header rows take no part. Linear in the number of records: B's words are hashed into a
// table once while A's words are hashed on the other core, then each of A's rows, in list order,
// looks its word up there. Words are hashed and compared straight from their records' symbols,
// never made as text, except one word of A at a time when its record's data differs from the one
// it is compared with.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rows/Prefetch.h"
#include "rows/RowStore.h"
#include "structure/StructureMap.h"  // kNoRow: no row, here a record without a partner

namespace vorlex {

// One word record of a pairing: its row id, its block and its bytes, header included.
struct PairedRecord {
  std::uint32_t row = kNoRow;
  std::uint8_t block = 0;
  std::span<const std::uint8_t> bytes;
};

class WordPairing {
 public:
  WordPairing(const RowStore& a, const RowStore& b);

  // Calls visit(A's record, B's partner or nullptr) for each word row of A in list order. Pairs
  // as it goes, so it is called once; PairedB holds after it.
  template <typename Visit>
  void PairInOrderOfA(Visit&& visit);
  // Whether B's word row `rowB` has a partner in A.
  bool PairedB(std::uint32_t rowB) const { return link_[rowB] == kPaired; }

 private:
  // A slot of the table: the first of B's rows with the slot's word that is still unpaired
  // (kEmpty, or kUsedUp once every row of the word is paired), and 32 bits of the word's hash.
  struct Slot {
    std::uint32_t row;
    std::uint32_t tag;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr std::uint32_t kUsedUp = 0xFFFFFFFE;
  // In link_: B's row has been paired.
  static constexpr std::uint32_t kPaired = 0xFFFFFFFE;
  static constexpr std::size_t kAhead = 16;  // rows between asking for a slot and searching it

  // A word record looked up: its row (start and end), what it is decoded with, and its word once
  // made.
  struct Sought {
    WordRow row;
    const RowSource* source;
    std::u16string* word;
    bool decoded = false;
  };

  std::size_t PlaceOf(std::uint32_t hash) const {
    // The hash scaled to the table, without a division.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * table_.size()) >> 32);
  }
  void NextPlace(std::size_t& place) const { place = place + 1 == table_.size() ? 0 : place + 1; }
  void IndexB();
  void HashA();
  // The slot of B's table that holds the sought word (hashed `hash`), an empty one when B lacks
  // it; `found` is then the slot's row of B.
  Slot& Find(Sought& sought, std::uint32_t hash, RowStore::SourcedRow& found);
  bool SameWord(Sought& sought, const RowStore::SourcedRow& candidate);
  bool SameDecoding(const RowSource& a, const RowSource& b);
  // B's first unpaired row with the slot's word, now paired.
  void TakeRow(Slot& slot);

  const RowStore& a_;
  const RowStore& b_;
  std::vector<Slot> table_;
  // By B's row id: the next row of B with the same word (kNoRow after the last), or kPaired.
  std::vector<std::uint32_t> link_;
  // The hash of each of A's word rows, in list order.
  std::vector<std::uint32_t> hashesA_;
  std::u16string wordA_;  // the word of A's row being looked up, made when a compare needs it
  // The last two sources compared by SameDecoding, and its answer.
  const RowSource* decodingA_ = nullptr;
  const RowSource* decodingB_ = nullptr;
  bool sameDecoding_ = false;
};

template <typename Visit>
void WordPairing::PairInOrderOfA(Visit&& visit) {
  std::size_t i = 0;
  const std::size_t count = hashesA_.size();
  a_.ForEachWordRow([&](std::size_t row, const BlockRows& block, std::size_t record) {
    if (i + kAhead < count) PrefetchMemory(&table_[PlaceOf(hashesA_[i + kAhead])]);
    Sought sought{{}, block.source.get(), &wordA_};
    sought.row.start = block.index->Start(record);
    sought.row.end = block.index->End(record);
    const PairedRecord recordA{
        static_cast<std::uint32_t>(row),
        static_cast<std::uint8_t>(block.index->Block()),
        {block.source->ByteAddress(sought.row.start), sought.row.end - sought.row.start}};
    RowStore::SourcedRow found{};
    Slot& slot = Find(sought, hashesA_[i++], found);
    if (slot.row == kEmpty) {
      visit(recordA, static_cast<const PairedRecord*>(nullptr));
      return;
    }
    const PairedRecord recordB{
        slot.row,
        found.row.block,
        {found.source->ByteAddress(found.row.start), found.row.end - found.row.start}};
    TakeRow(slot);
    visit(recordA, &recordB);
  });
  table_ = {};
  hashesA_ = {};
}

}  // namespace vorlex
