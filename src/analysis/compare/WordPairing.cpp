#include "compare/WordPairing.h"

#include <algorithm>
#include <atomic>

#include "compare/DictionaryComparison.h"
#include "format/ByteImage.h"
#include "rows/Prefetch.h"
#include "rows/TwoThreads.h"

namespace vorlex {

namespace {

// B's word rows in one part at most: a table of about 5 MB, few enough pages for the processor
// to find them quickly.
constexpr std::size_t kRowsPerPart = std::size_t{1} << 19;

// An entry read or written while the other core may read it.
std::uint32_t LoadEntry(std::uint32_t& entry) {
  return std::atomic_ref<std::uint32_t>(entry).load(std::memory_order_relaxed);
}
void StoreEntry(std::uint32_t& entry, std::uint32_t value) {
  std::atomic_ref<std::uint32_t>(entry).store(value, std::memory_order_relaxed);
}

// FNV-1a over the code units of a record's decoded word, read straight from its symbols, then
// mixed so that every bit counts in the part, the slot and the tag: 31 bits.
std::uint32_t WordHash(const RowSource& source, std::uint32_t start, std::uint32_t end) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  source.ForEachSymbol(
      source.WordData(start, end),
      [&hash](char16_t c) { hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001B3u; },
      [] {});
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash >> 33);
}

// Record `record` of a block as a word row: what decoding and hashing need of it.
WordRow RecordRow(const BlockRows& block, std::size_t record) {
  WordRow row{};
  row.start = block.index->Start(record);
  row.end = block.index->End(record);
  return row;
}

std::span<const std::uint8_t> RecordBytes(const RowSource& source, const WordRow& row) {
  return {source.ByteAddress(row.start), row.end - row.start};
}

// Each word row's hash into `entries` by row id; block header rows get `none`.
template <typename Entries>
void HashWords(const RowStore& rows, Entries& entries, std::uint32_t none) {
  entries.assign(rows.Size(), none);
  rows.ForEachWordRow([&entries](std::size_t row, const BlockRows& block, std::size_t record) {
    entries[row] = WordHash(*block.source, block.index->Start(record), block.index->End(record));
  });
}

}  // namespace

WordPairing::WordPairing(const RowStore& a, const RowStore& b) : a_(a), b_(b) {
  // Two parts at least, one for each core, more while a part would hold too many rows of B.
  std::size_t parts = 2;
  while (parts * kRowsPerPart < b.WordRowCount() && partShift_ > 1) {
    parts *= 2;
    --partShift_;
  }
  RunOnTwoThreads([this] { HashWords(a_, entriesA_, kDone | kNone); },
                  [this] { HashWords(b_, entriesB_, kDone | kNone); });
  partsA_ = std::make_unique_for_overwrite<std::uint8_t[]>(a.Size());
  std::vector<std::size_t> rowsOfPart(parts, 0);
  for (const std::uint32_t entry : entriesB_)
    if ((entry & kDone) == 0) ++rowsOfPart[PartOf(entry)];
  std::array<Worker, 2> workers;
  RunOnTwoThreads([&] { PairParts(workers[0], 0, rowsOfPart); },
                  [&] { PairParts(workers[1], 1, rowsOfPart); });
}

void WordPairing::PairParts(Worker& worker, std::uint32_t first,
                            const std::vector<std::size_t>& rowsOfPart) {
  std::size_t largest = 0;
  for (std::size_t part = first; part < rowsOfPart.size(); part += 2)
    largest = std::max(largest, rowsOfPart[part]);
  // At most four fifths of the slots are taken (fewer where words repeat), so that a search ends
  // after a few slots, most of them in one cache line.
  worker.table.resize(largest + largest / 4 + 1);
  for (std::size_t part = first; part < rowsOfPart.size(); part += 2) {
    worker.tableSize = rowsOfPart[part] + rowsOfPart[part] / 4 + 1;
    std::fill_n(worker.table.begin(), worker.tableSize, Slot{kEmpty, 0});
    IndexB(worker, static_cast<std::uint32_t>(part));
    LookUpA(worker, static_cast<std::uint32_t>(part));
  }
}

template <typename OnFound>
void WordPairing::ForEachPending(Worker& worker, const RowStore& rows, Entries& entries,
                                 std::uint32_t part, bool backwards, OnFound&& onFound) {
  std::size_t count = 0;
  // Each pending row's slot searched, in the order the rows came.
  auto handle = [&](std::size_t held) {
    for (std::size_t i = 0; i < held; ++i) {
      const Pending& next = worker.pending[i];
      Sought sought{RecordRow(*next.block, next.record), next.block->source.get()};
      RowStore::SourcedRow found{};
      Slot& slot = Find(worker, sought, next.hash, found);
      onFound(next, sought, slot, found);
    }
  };
  auto hold = [&](std::size_t row, const BlockRows& block, std::size_t record) {
    const std::uint32_t entry = LoadEntry(entries[row]);
    // A row of a part already paired has the top bit set: no part has that number.
    if (PartOf(entry) != part) return;
    worker.pending[count++] = {static_cast<std::uint32_t>(row), entry, &block, record};
    PrefetchMemory(&worker.table[PlaceOf(worker, entry)]);
    if (count == kAhead) {
      handle(count);
      count = 0;
    }
  };
  // Word row r of a block (from 0) has the id firstRow + 1 + r: a plain walk over the entries.
  const std::span<const BlockRows> blocks = rows.Blocks();
  std::size_t firstRow = backwards ? rows.Size() : 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const BlockRows& block = blocks[backwards ? blocks.size() - 1 - k : k];
    if (backwards) firstRow -= 1 + block.records;
    const std::size_t firstWord = firstRow + 1;
    if (backwards) {
      for (std::size_t r = block.records; r-- > 0;) hold(firstWord + r, block, r);
    } else {
      for (std::size_t r = 0; r < block.records; ++r) hold(firstWord + r, block, r);
      firstRow += 1 + block.records;
    }
  }
  handle(count);
}

// B's rows of the part from last to first: each goes before the rows of its word already
// indexed, so that every word's rows stand in list order from its slot on.
void WordPairing::IndexB(Worker& worker, std::uint32_t part) {
  ForEachPending(worker, b_, entriesB_, part, true,
                 [&](const Pending& next, const Sought&, Slot& slot, const RowStore::SourcedRow&) {
                   StoreEntry(entriesB_[next.row], kDone | (slot.row == kEmpty ? kNone : slot.row));
                   slot = {next.row, next.hash};
                 });
}

// A's rows of the part in list order, each taking B's first unpaired row with its word.
void WordPairing::LookUpA(Worker& worker, std::uint32_t part) {
  ForEachPending(worker, a_, entriesA_, part, false,
                 [&](const Pending& next, const Sought& sought, Slot& slot,
                     const RowStore::SourcedRow& found) {
                   if (slot.row == kEmpty) {
                     StoreEntry(entriesA_[next.row], kDone | kNone);
                     return;
                   }
                   // The parts a change names are compared now, while both records are at hand.
                   const PairedRecord recordA{next.row,
                                              static_cast<std::uint8_t>(next.block->index->Block()),
                                              RecordBytes(*sought.source, sought.row)};
                   const PairedRecord recordB{slot.row, found.row.block,
                                              RecordBytes(*found.source, found.row)};
                   partsA_[next.row] = DifferingParts(recordA, recordB);
                   StoreEntry(entriesA_[next.row], kDone | TakeRow(slot));
                 });
}

WordPairing::Slot& WordPairing::Find(Worker& worker, Sought& sought, std::uint32_t hash,
                                     RowStore::SourcedRow& found) {
  for (std::size_t place = PlaceOf(worker, hash);; NextPlace(worker, place)) {
    Slot& slot = worker.table[place];
    if (slot.row == kEmpty) return slot;
    // A used-up slot's word has no row left: A's rows with it find no partner either way.
    if (slot.row == kUsedUp || slot.tag != hash) continue;
    found = RowOfB(worker, slot.row);
    if (SameWord(worker, sought, found)) return slot;
  }
}

RowStore::SourcedRow WordPairing::RowOfB(Worker& worker, std::uint32_t row) const {
  const std::span<const BlockRows> blocks = b_.Blocks();
  const std::span<const std::size_t> ownRows = b_.OwnRows();  // word rows follow their block's
  std::size_t k = worker.blockB;
  if (row <= ownRows[k] || row > ownRows[k] + blocks[k].records) {
    k = static_cast<std::size_t>(std::upper_bound(ownRows.begin(), ownRows.end(), row) -
                                 ownRows.begin()) -
        1;
    worker.blockB = k;
  }
  const BlockRows& block = blocks[k];
  RowStore::SourcedRow found{RecordRow(block, row - ownRows[k] - 1), block.source.get()};
  found.row.block = static_cast<std::uint8_t>(block.index->Block());
  return found;
}

bool WordPairing::SameDecoding(Worker& worker, const RowSource& a, const RowSource& b) {
  if (&a != worker.decodingA || &b != worker.decodingB) {
    worker.decodingA = &a;
    worker.decodingB = &b;
    worker.sameDecoding = &a == &b || a.SameDecoding(b);
  }
  return worker.sameDecoding;
}

// Records with the same data bytes, decoded alike, spell the same word: nearly every pair of two
// versions of one dictionary is told so without decoding either.
bool WordPairing::SameWord(Worker& worker, Sought& sought, const RowStore::SourcedRow& candidate) {
  const RowSource& source = *sought.source;
  if (SameDecoding(worker, source, *candidate.source) &&
      std::ranges::equal(source.WordData(sought.row.start, sought.row.end),
                         candidate.source->WordData(candidate.row.start, candidate.row.end)))
    return true;
  if (!sought.decoded) {
    worker.word.clear();
    source.ForEachDecoded(sought.row, [&worker](char16_t c) { worker.word.push_back(c); });
    sought.decoded = true;
  }
  return candidate.source->DecodesTo(candidate.row, worker.word);
}

std::uint32_t WordPairing::TakeRow(Slot& slot) {
  const std::uint32_t row = slot.row;
  const std::uint32_t next = LoadEntry(entriesB_[row]) & kNone;
  slot.row = next == kNone ? kUsedUp : next;
  StoreEntry(entriesB_[row], kPairedEntry);
  return row;
}

}  // namespace vorlex
