#include "RowOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>
#include <span>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace vorlex {

namespace {

constexpr char16_t kMarker = u'\x01';

// Where a cell stands before any text comparison: cells that begin with U+0001 first, empty
// cells last. Cells of the same rank are ordered by the text comparison (empty ones not at all).
enum Rank : std::uint8_t { kMarked = 0, kPlain = 1, kEmpty = 2 };

Rank RankOf(std::u16string_view cell, int column) {
  if (column == 0) return kPlain;
  if (cell.empty()) return kEmpty;
  return cell.front() == kMarker ? kMarked : kPlain;
}

// The positions of `order` sorted by the row id they hold, when the ids are 0 to n - 1.
std::vector<std::uint32_t> PositionsByRow(const std::vector<std::uint32_t>& order) {
  const std::size_t n = order.size();
  const auto none = static_cast<std::uint32_t>(n);
  std::vector<std::uint32_t> positions(n, none);
  for (std::size_t i = 0; i < n; ++i) {
    if (order[i] >= n || positions[order[i]] != none) {  // not a permutation: keep display order
      std::iota(positions.begin(), positions.end(), 0u);
      return positions;
    }
    positions[order[i]] = static_cast<std::uint32_t>(i);
  }
  return positions;
}

}  // namespace

int CompareCells(std::u16string_view a, std::u16string_view b, int column,
                 const TextCollator& collator) {
  if (column != 0) {
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    const bool aMarked = a.front() == kMarker;
    const bool bMarked = b.front() == kMarker;
    if (aMarked && !bMarked) return -1;
    if (bMarked && !aMarked) return 1;
  }
  return collator.Compare(a, b);
}

void RowOrder::ColumnClick(std::vector<std::uint32_t>& order, const CellText& cell, int column) {
  sortColumn_ = column;
  Sort(order, cell);
  sortColumn_ = 1;
  Sort(order, cell);
}

// The sort keys of the cells of one column: each distinct key once, in at most two arenas.
class RowOrder::KeyTable {
 public:
  // Makes the keys of the cells at `positions` of order (in that sequence) with `collator`.
  // Texts are shared while the cells so far hold at most kSharedKeysLimit different ones.
  void Build(const std::vector<std::uint32_t>& order, std::span<const std::uint32_t> positions,
             const CellText& cell, int column, const TextCollator& collator,
             std::vector<std::uint32_t>& keyOf);

  // Takes in the keys of another table; their numbers move up by this table's key count.
  std::uint32_t Append(KeyTable&& other);

  std::size_t Count() const { return ranks_.size(); }
  bool Shared() const { return shared_; }
  Rank RankOf(std::uint32_t key) const { return ranks_[key]; }
  // The rank in the top byte, then the first seven bytes of the collation key.
  std::uint64_t Prefix(std::uint32_t key) const;
  // "compare < 0" of two keys: ranks first; empty cells are never before one another.
  bool Less(std::uint32_t a, std::uint32_t b) const;

 private:
  // Collation keys one after the other, and where each one starts (then where the last ends).
  struct Arena {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> start{0};
  };
  std::span<const std::uint8_t> Key(std::uint32_t key) const;

  static constexpr std::size_t kSharedKeysLimit = 256;
  std::vector<Rank> ranks_;
  // Keys below split_ are in the first arena, the others (those of an appended table) in the
  // second: appending never copies the bytes.
  std::array<Arena, 2> arenas_;
  std::uint32_t split_ = UINT32_MAX;
  bool shared_ = true;
};

void RowOrder::KeyTable::Build(const std::vector<std::uint32_t>& order,
                               std::span<const std::uint32_t> positions, const CellText& cell,
                               int column, const TextCollator& collator,
                               std::vector<std::uint32_t>& keyOf) {
  std::unordered_map<std::u16string, std::uint32_t> seen;
  Arena& arena = arenas_[0];
  for (const std::uint32_t i : positions) {
    std::u16string text = cell(order[i], column);
    if (shared_) {
      const auto found = seen.find(text);
      if (found != seen.end()) {
        keyOf[i] = found->second;
        continue;
      }
    }
    const auto key = static_cast<std::uint32_t>(ranks_.size());
    keyOf[i] = key;
    ranks_.push_back(vorlex::RankOf(text, column));
    if (ranks_.back() != kEmpty) collator.AppendSortKey(text, arena.bytes);
    if (arena.bytes.size() > UINT32_MAX) throw std::length_error("sort keys");
    arena.start.push_back(static_cast<std::uint32_t>(arena.bytes.size()));
    if (shared_) {
      shared_ = seen.size() < kSharedKeysLimit;
      if (shared_) seen.emplace(std::move(text), key);
    }
  }
}

std::uint32_t RowOrder::KeyTable::Append(KeyTable&& other) {
  const auto first = static_cast<std::uint32_t>(Count());
  if (split_ != UINT32_MAX || other.split_ != UINT32_MAX) throw std::logic_error("sort keys");
  ranks_.insert(ranks_.end(), other.ranks_.begin(), other.ranks_.end());
  arenas_[1] = std::move(other.arenas_[0]);
  split_ = first;
  shared_ = shared_ && other.shared_;
  other = KeyTable();
  return first;
}

std::span<const std::uint8_t> RowOrder::KeyTable::Key(std::uint32_t key) const {
  const bool second = key >= split_;
  const Arena& arena = arenas_[second ? 1 : 0];
  const std::uint32_t k = second ? key - split_ : key;
  return {arena.bytes.data() + arena.start[k], arena.start[k + 1] - arena.start[k]};
}

std::uint64_t RowOrder::KeyTable::Prefix(std::uint32_t key) const {
  std::uint64_t prefix = std::uint64_t{ranks_[key]} << 56;
  const std::span<const std::uint8_t> bytes = Key(key);
  const std::size_t length = std::min<std::size_t>(bytes.size(), 7);
  for (std::size_t i = 0; i < length; ++i) prefix |= std::uint64_t{bytes[i]} << (48 - 8 * i);
  return prefix;
}

bool RowOrder::KeyTable::Less(std::uint32_t a, std::uint32_t b) const {
  if (ranks_[a] != ranks_[b]) return ranks_[a] < ranks_[b];
  if (ranks_[a] == kEmpty) return false;  // two empty cells answer +1 both ways
  const std::span<const std::uint8_t> keyA = Key(a);
  const std::span<const std::uint8_t> keyB = Key(b);
  const int c = std::memcmp(keyA.data(), keyB.data(), std::min(keyA.size(), keyB.size()));
  return c != 0 ? c < 0 : keyA.size() < keyB.size();
}

namespace {

// Lists with fewer rows than this make their keys on one thread.
constexpr std::size_t kParallelRows = 1 << 15;

// Sorts [first, last) on this thread and [middle, last) on another, then merges; `less` must be
// a total order, so the result is the one a single sort gives.
template <typename Entry, typename Less>
void SortOnTwoThreads(std::vector<Entry>& entries, Less less) {
  if (entries.size() < kParallelRows) {
    std::sort(entries.begin(), entries.end(), less);
    return;
  }
  const auto middle = entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2);
  std::exception_ptr failure;
  std::thread other([&] {
    try {
      std::sort(middle, entries.end(), less);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    std::sort(entries.begin(), middle, less);
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failure) std::rethrow_exception(failure);
  std::inplace_merge(entries.begin(), middle, entries.end(), less);
}

}  // namespace

// Makes the keys of all cells, the second half of the records on a second thread with its own
// collator when the list is long; the key numbers are the same as one thread would give.
RowOrder::KeyTable RowOrder::MakeKeys(const std::vector<std::uint32_t>& order, const CellText& cell,
                                      std::vector<std::uint32_t>& keyOf) const {
  // Cells are made in the order of the row ids, which is the order of the records in the byte
  // image, rather than jumping around it in display order.
  const std::vector<std::uint32_t> visit = PositionsByRow(order);
  const std::span<const std::uint32_t> all(visit);
  KeyTable keys;
  if (visit.size() < kParallelRows) {
    keys.Build(order, all, cell, sortColumn_, collator_, keyOf);
    return keys;
  }
  const std::size_t half = visit.size() / 2;
  const std::unique_ptr<TextCollator> otherCollator = collator_.Clone();
  KeyTable second;
  std::exception_ptr failure;
  std::thread other([&] {
    try {
      second.Build(order, all.subspan(half), cell, sortColumn_, *otherCollator, keyOf);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    keys.Build(order, all.first(half), cell, sortColumn_, collator_, keyOf);
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failure) std::rethrow_exception(failure);
  const std::uint32_t shift = keys.Append(std::move(second));
  for (std::size_t k = half; k < visit.size(); ++k) keyOf[visit[k]] += shift;
  return keys;
}

// A stable sort whose less-than is "compare < 0". Each cell's rank and collation sort key are
// made once, so the sort compares bytes instead of collating texts again and again. A column
// with few different texts (block numbers, nibbles) is ordered by the place of its few keys in
// one linear pass; any other by a sort of (key prefix, key, position), which is stable because
// the position decides between equal keys.
void RowOrder::Sort(std::vector<std::uint32_t>& order, const CellText& cell) const {
  const std::size_t n = order.size();
  std::vector<std::uint32_t> keyOf(n);  // key number of each position
  const KeyTable keys = MakeKeys(order, cell, keyOf);
  if (keys.Shared()) {
    // Few keys: order them once, give equal keys one place, then count the rows into places.
    std::vector<std::uint32_t> byKey(keys.Count());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys.Less(a, b); });
    std::vector<std::uint32_t> place(keys.Count());
    for (std::size_t i = 0; i < byKey.size(); ++i) {
      const bool same =
          i > 0 && !keys.Less(byKey[i - 1], byKey[i]) && !keys.Less(byKey[i], byKey[i - 1]);
      place[byKey[i]] = same ? place[byKey[i - 1]] : static_cast<std::uint32_t>(i);
    }
    std::vector<std::size_t> next(keys.Count() + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++next[place[keyOf[i]] + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<std::uint32_t> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[next[place[keyOf[i]]]++] = order[i];
    order.swap(sorted);
  } else {
    struct Entry {
      std::uint64_t prefix;
      std::uint32_t key;
      std::uint32_t position;
    };
    std::vector<Entry> entries(n);
    for (std::size_t i = 0; i < n; ++i)
      entries[i] = {keys.Prefix(keyOf[i]), keyOf[i], static_cast<std::uint32_t>(i)};
    std::vector<std::uint32_t>().swap(keyOf);
    SortOnTwoThreads(entries, [&keys](const Entry& a, const Entry& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      if (keys.Less(a.key, b.key)) return true;
      if (keys.Less(b.key, a.key)) return false;
      return a.position < b.position;
    });
    for (std::size_t i = 0; i < n; ++i) entries[i].key = order[entries[i].position];
    for (std::size_t i = 0; i < n; ++i) order[i] = entries[i].key;
  }
}

}  // namespace vorlex
