#include "compare/WordPairing.h"

#include <array>

#include "rows/Prefetch.h"

namespace vorlex {

namespace {

// FNV-1a over the code units of the word, then mixed so that every bit counts in the slot and
// the tag.
std::uint64_t WordHash(const std::u16string& word) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char16_t c : word) hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001B3u;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return hash;
}

void Decode(const RowStore& rows, std::uint32_t row, std::u16string& word) {
  word.clear();
  rows.ForEachDecoded(row, [&word](char16_t c) { word.push_back(c); });
}

// The same for a record found by its place in its block's index, without looking its row up.
void Decode(const BlockRows& block, std::size_t record, std::u16string& word) {
  WordRow row{};
  row.start = block.index->Start(record);
  row.end = block.index->End(record);
  word.clear();
  block.source->ForEachDecoded(row, [&word](char16_t c) { word.push_back(c); });
}

std::size_t WordRowCount(const RowStore& rows) {
  std::size_t count = 0;
  for (const BlockRows& block : rows.Blocks()) count += block.records;
  return count;
}

}  // namespace

WordPairing::WordPairing(const RowStore& a, const RowStore& b)
    : a_(a), b_(b), link_(a.Size(), kNoRow), pairedA_(a.Size()), pairedB_(b.Size()) {
  // At most two thirds of the slots are taken, so that a search ends after a few slots.
  const std::size_t words = WordRowCount(a);
  table_.assign(words + words / 2 + 1, Slot{kEmpty, 0});
  IndexA();
  PairB();
  table_ = {};
}

std::size_t WordPairing::PlaceOf(std::uint64_t hash) const {
  // The hash's high bits scaled to the table, without a division.
  return static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * table_.size()) >> 64);
}

WordPairing::Slot& WordPairing::Find(const std::u16string& word, std::uint64_t hash) {
  const auto tag = static_cast<std::uint32_t>(hash);
  for (std::size_t place = PlaceOf(hash);; place = place + 1 == table_.size() ? 0 : place + 1) {
    Slot& slot = table_[place];
    if (slot.row == kEmpty) return slot;
    // A used-up slot's word has no row left: B's rows with it find no partner either way.
    if (slot.row == kUsedUp || slot.tag != tag) continue;
    Decode(a_, slot.row, wordA_);
    if (wordA_ == word) return slot;
  }
}

// The slots are searched in a second pass over a few rows at a time, so that the table's memory
// of the rows ahead is being fetched while a row is searched.
template <typename OnSlot>
void WordPairing::ForEachSlot(const RowStore& rows, bool backwards, OnSlot&& onSlot) {
  std::array<Pending, kAhead> pending;
  std::size_t count = 0;
  auto searchPending = [&] {
    for (std::size_t i = 0; i < count; ++i)
      onSlot(pending[i], Find(pending[i].word, pending[i].hash));
    count = 0;
  };
  rows.ForEachWordRow(
      [&](std::size_t row, const BlockRows& block, std::size_t record) {
        Pending& next = pending[count++];
        next.row = static_cast<std::uint32_t>(row);
        Decode(block, record, next.word);
        next.hash = WordHash(next.word);
        PrefetchMemory(&table_[PlaceOf(next.hash)]);
        if (count == kAhead) searchPending();
      },
      backwards);
  searchPending();
}

// A's rows from last to first: each goes before the rows of its word already indexed, so that
// every word's rows stand in list order from its slot on.
void WordPairing::IndexA() {
  ForEachSlot(a_, true, [this](const Pending& row, Slot& slot) {
    if (slot.row != kEmpty) link_[row.row] = slot.row;
    slot = {row.row, static_cast<std::uint32_t>(row.hash)};
  });
}

void WordPairing::PairB() {
  ForEachSlot(b_, false, [this](const Pending& pendingRow, Slot& slot) {
    if (slot.row == kEmpty) return;
    const std::uint32_t row = pendingRow.row;
    const std::uint32_t rowA = slot.row;
    slot.row = link_[rowA] == kNoRow ? kUsedUp : link_[rowA];
    link_[rowA] = row;
    pairedA_[rowA] = true;
    pairedB_[row] = true;
  });
}

}  // namespace vorlex
