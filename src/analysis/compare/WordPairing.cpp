#include "compare/WordPairing.h"

namespace vorlex {

namespace {

// FNV-1a over the code units of the decoded word, then mixed so that every bit counts in the
// slot and the tag.
std::uint64_t WordHash(const RowStore& rows, std::uint32_t row) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  rows.ForEachDecoded(
      row, [&hash](char16_t c) { hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001B3u; });
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return hash;
}

void Decode(const RowStore& rows, std::uint32_t row, std::u16string& word) {
  word.clear();
  rows.ForEachDecoded(row, [&word](char16_t c) { word.push_back(c); });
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

bool WordPairing::SameWord(const RowStore& rows, std::uint32_t row, std::uint32_t rowA) {
  Decode(rows, row, word_);
  Decode(a_, rowA, wordA_);
  return word_ == wordA_;
}

WordPairing::Slot* WordPairing::Find(const RowStore& rows, std::uint32_t row, std::uint64_t hash) {
  const auto tag = static_cast<std::uint32_t>(hash);
  // The slot from the hash's high bits, scaled to the table without a division.
  std::size_t place =
      static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * table_.size()) >> 64);
  for (;;) {
    Slot& slot = table_[place];
    if (slot.row == kEmpty) return &slot;
    // A used-up slot's word has no row left: B's rows with it find no partner either way.
    if (slot.row != kUsedUp && slot.tag == tag && SameWord(rows, row, slot.row)) return &slot;
    if (++place == table_.size()) place = 0;
  }
}

// A's rows from last to first: each goes before the rows of its word already indexed, so that
// every word's rows stand in list order from its slot on.
void WordPairing::IndexA() {
  ForEachWordRow(
      a_,
      [this](std::uint32_t row) {
        const std::uint64_t hash = WordHash(a_, row);
        Slot* slot = Find(a_, row, hash);
        if (slot->row != kEmpty) link_[row] = slot->row;
        *slot = {row, static_cast<std::uint32_t>(hash)};
      },
      true);
}

void WordPairing::PairB() {
  ForEachWordRow(b_, [this](std::uint32_t row) {
    Slot* slot = Find(b_, row, WordHash(b_, row));
    if (slot->row == kEmpty) return;
    const std::uint32_t rowA = slot->row;
    slot->row = link_[rowA] == kNoRow ? kUsedUp : link_[rowA];
    link_[rowA] = row;
    pairedA_[rowA] = true;
    pairedB_[row] = true;
  });
}

}  // namespace vorlex
