#pragma once
// Pairs the word records of two dictionaries by their decoded words: the k-th occurrence of a
// word among A's word rows, in list order, with the k-th occurrence of the same word among B's.
// Block header rows take no part. Linear in the number of records: every word of A and of B is
// hashed once, the two dictionaries on two cores. The words then fall into parts by their hashes,
// each part small enough for its table of B's words to span few pages, and the two cores pair
// every second part each: B's rows of the part are put into the table from last to first, then
// A's rows of the part, in list order, look theirs up there. Words are hashed and compared
// straight from their records' symbols, never made as text, except one word of A at a time when
// its record's data differs from the one it is compared with.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "format/LargePageAllocator.h"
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
  // Hashes the words of both and pairs them.
  WordPairing(const RowStore& a, const RowStore& b);

  // Calls visit(A's row id, its partner's row id in B or kNoRow, the PairedPart bits in which the
  // two records differ) for each word row of A in list order.
  template <typename Visit>
  void PairInOrderOfA(Visit&& visit) const;
  // Whether B's word row `rowB` has a partner in A.
  bool PairedB(std::uint32_t rowB) const { return entriesB_[rowB] == kPairedEntry; }

 private:
  // An entry by row id, of A or of B: first the 31-bit hash of the row's word (the top bit
  // clear), then, once its part is paired, the top bit set over a row id or kNone. A's entry then
  // holds its partner in B; B's the next row of B with the same word, or kPairedEntry once paired.
  using Entries = std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>>;
  static constexpr std::uint32_t kDone = 0x80000000;
  static constexpr std::uint32_t kNone = 0x7FFFFFFF;
  static constexpr std::uint32_t kPairedEntry = 0xFFFFFFFE;
  // A slot of a table: the first of B's rows with the slot's word that is still unpaired
  // (kEmpty, or kUsedUp once every row of the word is paired), and the word's hash.
  struct Slot {
    std::uint32_t row;
    std::uint32_t tag;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr std::uint32_t kUsedUp = 0xFFFFFFFE;
  static constexpr std::size_t kAhead = 16;  // rows between asking for a slot and searching it

  // A word record looked up: its row (start and end), what it is decoded with, and whether its
  // word has been made.
  struct Sought {
    WordRow row;
    const RowSource* source;
    bool decoded = false;
  };
  // A row of the current part whose slot is being fetched: its row id, hash and record.
  struct Pending {
    std::uint32_t row;
    std::uint32_t hash;
    const BlockRows* block;
    std::size_t record;
  };
  // What each core pairs its parts with: a table, the rows pending and what compares keep.
  struct Worker {
    std::vector<Slot, LargePageAllocator<Slot>>
        table;  // the current part's table: its first tableSize slots
    std::size_t tableSize = 0;
    std::array<Pending, kAhead> pending;
    std::u16string word;  // the word of the row being looked up, made when a compare needs it
    // The last two sources compared by SameDecoding, and its answer.
    const RowSource* decodingA = nullptr;
    const RowSource* decodingB = nullptr;
    bool sameDecoding = false;
    std::size_t blockB = 0;  // the block of B of the row last looked up
  };

  std::uint32_t PartOf(std::uint32_t hash) const { return hash >> partShift_; }
  std::size_t PlaceOf(const Worker& worker, std::uint32_t hash) const {
    // The hash's bits below its part's scaled to the table, without a division.
    const std::uint32_t within = hash << (32 - partShift_);
    return static_cast<std::size_t>((static_cast<std::uint64_t>(within) * worker.tableSize) >> 32);
  }
  static void NextPlace(const Worker& worker, std::size_t& place) {
    place = place + 1 == worker.tableSize ? 0 : place + 1;
  }
  // Pairs the parts from `first` on, every second one, with `worker`.
  void PairParts(Worker& worker, std::uint32_t first, const std::vector<std::size_t>& rowsOfPart);
  // Calls onFound(pending row, its record, its slot, the slot's row of B when the slot holds its
  // word) for each row of the part among `rows` (from last to first when `backwards`), the rows
  // searched kAhead at a time once their slots are being fetched.
  template <typename OnFound>
  void ForEachPending(Worker& worker, const RowStore& rows, Entries& entries, std::uint32_t part,
                      bool backwards, OnFound&& onFound);
  void IndexB(Worker& worker, std::uint32_t part);
  void LookUpA(Worker& worker, std::uint32_t part);
  // The slot of the table that holds the word of `sought` (hashed `hash`), an empty one when B
  // lacks it; `found` is then the slot's row of B.
  Slot& Find(Worker& worker, Sought& sought, std::uint32_t hash, RowStore::SourcedRow& found);
  // B's word row `row` and what it is decoded with: most rows looked up lie in the block of the
  // one before, so that block is tried first.
  RowStore::SourcedRow RowOfB(Worker& worker, std::uint32_t row) const;
  bool SameWord(Worker& worker, Sought& sought, const RowStore::SourcedRow& candidate);
  static bool SameDecoding(Worker& worker, const RowSource& a, const RowSource& b);
  // B's first unpaired row with the slot's word, now paired; returns it.
  std::uint32_t TakeRow(Slot& slot);

  const RowStore& a_;
  const RowStore& b_;
  // The entries by row id. While the two cores pair their parts, each reads every entry but
  // writes only those of its own parts, atomically.
  Entries entriesA_;
  Entries entriesB_;
  // By A's row id: the PairedPart bits in which a paired record differs from its partner, compared
  // while both records are at hand; written for the paired rows only.
  std::unique_ptr<std::uint8_t[]> partsA_;
  std::uint32_t partShift_ = 30;  // a hash's part: its bits from this one up
};

template <typename Visit>
void WordPairing::PairInOrderOfA(Visit&& visit) const {
  a_.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    const std::uint32_t entry = entriesA_[row];
    const std::uint32_t partner = entry & kNone;
    visit(static_cast<std::uint32_t>(row), partner == kNone ? kNoRow : partner, partsA_[row]);
  });
}

}  // namespace vorlex
