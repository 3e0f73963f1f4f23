#include "compare/WordPairing.h"

#include <algorithm>
#include <array>

#include "format/ByteImage.h"
#include "rows/TwoThreads.h"

namespace vorlex {

namespace {

// FNV-1a over the code units of a record's decoded word, read straight from its symbols, then
// mixed so that every bit counts in the slot and the tag.
std::uint32_t WordHash(const RowSource& source, const WordRow& row) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  source.ForEachDecoded(
      row, [&hash](char16_t c) { hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001B3u; });
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash >> 32);
}

// Record `record` of a block as a word row: what decoding and hashing need of it.
WordRow RecordRow(const BlockRows& block, std::size_t record) {
  WordRow row{};
  row.start = block.index->Start(record);
  row.end = block.index->End(record);
  return row;
}

// Room for `count` items, backed by large pages where the system has them: the table and the
// per-row arrays are filled once in one go, with a page fault per 2 MB rather than per 4 KB.
template <typename T>
void Allocate(std::vector<T>& items, std::size_t count) {
  items.reserve(count);
  PreferLargePages(items.data(), count * sizeof(T));
}

std::size_t WordRowCount(const RowStore& rows) {
  std::size_t count = 0;
  for (const BlockRows& block : rows.Blocks()) count += block.records;
  return count;
}

}  // namespace

WordPairing::WordPairing(const RowStore& a, const RowStore& b) : a_(a), b_(b) {
  // At most four fifths of the slots are taken (fewer where words repeat), so that a search ends
  // after a few slots, most of them in one cache line; a fuller table leaves memory for A's
  // hashes.
  const std::size_t words = WordRowCount(b);
  const std::size_t slots = words + words / 4 + 1;
  Allocate(table_, slots);
  table_.assign(slots, Slot{kEmpty, 0});
  Allocate(link_, b.Size());
  link_.assign(b.Size(), kNoRow);
  RunOnTwoThreads([this] { IndexB(); }, [this] { HashA(); });
}

bool WordPairing::SameDecoding(const RowSource& a, const RowSource& b) {
  if (&a != decodingA_ || &b != decodingB_) {
    decodingA_ = &a;
    decodingB_ = &b;
    sameDecoding_ = &a == &b || a.SameDecoding(b);
  }
  return sameDecoding_;
}

// Records with the same data bytes, decoded alike, spell the same word: nearly every pair of two
// versions of one dictionary is told so without decoding either.
bool WordPairing::SameWord(Sought& sought, const RowStore::SourcedRow& candidate) {
  const RowSource& source = *sought.source;
  if (SameDecoding(source, *candidate.source) &&
      std::ranges::equal(source.WordData(sought.row.start, sought.row.end),
                         candidate.source->WordData(candidate.row.start, candidate.row.end)))
    return true;
  if (!sought.decoded) {
    sought.word->clear();
    source.ForEachDecoded(sought.row, [&sought](char16_t c) { sought.word->push_back(c); });
    sought.decoded = true;
  }
  return candidate.source->DecodesTo(candidate.row, *sought.word);
}

WordPairing::Slot& WordPairing::Find(Sought& sought, std::uint32_t hash,
                                     RowStore::SourcedRow& found) {
  for (std::size_t place = PlaceOf(hash);; NextPlace(place)) {
    Slot& slot = table_[place];
    if (slot.row == kEmpty) return slot;
    // A used-up slot's word has no row left: A's rows with it find no partner either way.
    if (slot.row == kUsedUp || slot.tag != hash) continue;
    found = b_.RowWithSource(slot.row);
    if (SameWord(sought, found)) return slot;
  }
}

// B's rows from last to first: each goes before the rows of its word already indexed, so that
// every word's rows stand in list order from its slot on. A few rows are hashed ahead of their
// search, so that the table's memory of the rows ahead is being fetched while a row is searched.
void WordPairing::IndexB() {
  struct Pending {
    std::uint32_t row;
    std::uint32_t hash;
    WordRow record;
    const RowSource* source;
  };
  std::array<Pending, kAhead> pending;
  std::size_t count = 0;
  std::u16string word;
  auto indexPending = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      const Pending& next = pending[i];
      Sought sought{next.record, next.source, &word};
      RowStore::SourcedRow found{};
      Slot& slot = Find(sought, next.hash, found);
      if (slot.row != kEmpty) link_[next.row] = slot.row;
      slot = {next.row, next.hash};
    }
    count = 0;
  };
  b_.ForEachWordRow(
      [&](std::size_t row, const BlockRows& block, std::size_t record) {
        Pending& next = pending[count++];
        next = {static_cast<std::uint32_t>(row), 0, RecordRow(block, record), block.source.get()};
        next.hash = WordHash(*next.source, next.record);
        PrefetchMemory(&table_[PlaceOf(next.hash)]);
        if (count == kAhead) indexPending();
      },
      true);
  indexPending();
}

void WordPairing::HashA() {
  Allocate(hashesA_, WordRowCount(a_));
  a_.ForEachWordRow([this](std::size_t, const BlockRows& block, std::size_t record) {
    hashesA_.push_back(WordHash(*block.source, RecordRow(block, record)));
  });
}

void WordPairing::TakeRow(Slot& slot) {
  const std::uint32_t row = slot.row;
  slot.row = link_[row] == kNoRow ? kUsedUp : link_[row];
  link_[row] = kPaired;
}

}  // namespace vorlex
