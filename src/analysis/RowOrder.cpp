#include "RowOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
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
std::vector<std::size_t> PositionsByRow(const std::vector<std::uint32_t>& order) {
  const std::size_t n = order.size();
  std::vector<std::size_t> positions(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    if (order[i] >= n || positions[order[i]] != n) {  // not a permutation: keep display order
      std::iota(positions.begin(), positions.end(), std::size_t{0});
      return positions;
    }
    positions[order[i]] = i;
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

// A stable sort whose less-than is "compare < 0". Each cell's rank and collation sort key are
// made once, so the sort compares bytes instead of collating texts again and again. Cells of a
// column with few different texts (block numbers, nibbles) share their keys, and their rows are
// then ordered by a small integer.
void RowOrder::Sort(std::vector<std::uint32_t>& order, const CellText& cell) const {
  constexpr std::size_t kSharedKeysLimit = 256;
  const std::size_t n = order.size();
  std::vector<std::uint32_t> keyOf(n);  // key number of each position
  std::vector<Rank> ranks;
  std::vector<std::uint8_t> keys;
  std::vector<std::size_t> keyStart{0};
  std::unordered_map<std::u16string, std::uint32_t> shared;
  bool sharing = true;
  // Cells are made in the order of the row ids, which is the order of the records in the byte
  // image, rather than jumping around it in display order.
  const std::vector<std::size_t> visit = PositionsByRow(order);
  for (const std::size_t i : visit) {
    std::u16string text = cell(order[i], sortColumn_);
    if (sharing) {
      const auto found = shared.find(text);
      if (found != shared.end()) {
        keyOf[i] = found->second;
        continue;
      }
    }
    const auto key = static_cast<std::uint32_t>(ranks.size());
    keyOf[i] = key;
    ranks.push_back(RankOf(text, sortColumn_));
    if (ranks.back() != kEmpty) collator_.AppendSortKey(text, keys);
    keyStart.push_back(keys.size());
    if (sharing) {
      sharing = shared.size() < kSharedKeysLimit;
      if (sharing) shared.emplace(std::move(text), key);
    }
  }
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
    if (ranks[a] == kEmpty) return false;  // two empty cells answer +1 both ways
    const std::size_t lengthA = keyStart[a + 1] - keyStart[a];
    const std::size_t lengthB = keyStart[b + 1] - keyStart[b];
    const int c = std::memcmp(keys.data() + keyStart[a], keys.data() + keyStart[b],
                              std::min(lengthA, lengthB));
    return c != 0 ? c < 0 : lengthA < lengthB;
  };
  std::vector<std::size_t> positions(n);
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  if (sharing) {
    // Few keys: order the keys once, then the rows by the place of their key.
    std::vector<std::uint32_t> sortedKeys(ranks.size());
    std::iota(sortedKeys.begin(), sortedKeys.end(), 0u);
    std::stable_sort(sortedKeys.begin(), sortedKeys.end(), less);
    std::vector<std::uint32_t> place(ranks.size());
    for (std::size_t i = 0; i < sortedKeys.size(); ++i) {
      // Keys that compare equal share a place, so their rows keep their order.
      const bool same = i > 0 && !less(sortedKeys[i - 1], sortedKeys[i]) &&
                        !less(sortedKeys[i], sortedKeys[i - 1]);
      place[sortedKeys[i]] = same ? place[sortedKeys[i - 1]] : static_cast<std::uint32_t>(i);
    }
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
      return place[keyOf[a]] < place[keyOf[b]];
    });
  } else {
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return less(keyOf[a], keyOf[b]); });
  }
  std::vector<std::uint32_t> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = order[positions[i]];
  order.swap(sorted);
}

}  // namespace vorlex
