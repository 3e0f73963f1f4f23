#include "rows/RowOrder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>

#include "format/LargePageAllocator.h"
#include "format/WdbLayout.h"
#include "rows/CodeWeights.h"
#include "rows/KeyPacker.h"
#include "rows/LastCodeWeights.h"
#include "rows/NumberSort.h"
#include "rows/Prefetch.h"
#include "rows/RowStore.h"
#include "rows/SortEntry.h"
#include "rows/SymbolWeights.h"
#include "rows/TwoThreads.h"

namespace vorlex {

namespace {

Rank RankOf(std::u16string_view cell, int column) {
  if (column == 0) return kPlain;
  if (cell.empty()) return kEmpty;
  return cell.front() == kMarker ? kMarked : kPlain;
}

// Whether `order` holds the row ids 0 to n - 1 in that order.
bool IsIdentity(const std::vector<std::uint32_t>& order) {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != i) return false;
  return true;
}

// Whether `order` holds each row id from 0 to n - 1 once.
bool IsPermutation(const std::vector<std::uint32_t>& order) {
  if (IsIdentity(order)) return true;  // a list before its first sort, read in one pass
  const std::size_t n = order.size();
  std::vector<bool> seen(n);
  for (const std::uint32_t row : order) {
    if (row >= n || seen[row]) return false;
    seen[row] = true;
  }
  return true;
}

// The positions of `order` sorted by the row id they hold, when it holds each id once (`byRow`);
// otherwise the positions in display order.
std::vector<std::uint32_t> PositionsByRow(const std::vector<std::uint32_t>& order, bool byRow) {
  const std::size_t n = order.size();
  std::vector<std::uint32_t> positions = LargeVector<std::uint32_t>(n);
  if (byRow)
    for (std::size_t i = 0; i < n; ++i) positions[order[i]] = static_cast<std::uint32_t>(i);
  else
    std::iota(positions.begin(), positions.end(), 0u);
  return positions;
}

// Puts `order` into the order of its positions' places, placeAt(i) for display position i, from
// 0 to count - 1; positions of one place keep their order. Two passes of counting.
template <typename PlaceAt>
void OrderByPlaces(std::vector<std::uint32_t>& order, std::size_t count, PlaceAt&& placeAt) {
  const std::size_t n = order.size();
  std::vector<std::size_t> next(count + 1, 0);
  for (std::size_t i = 0; i < n; ++i) ++next[placeAt(i) + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  LargeArray<std::uint32_t> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[next[placeAt(i)]++] = order[i];
  std::copy(sorted.begin(), sorted.end(), order.begin());
}

}  // namespace

// The blocks of the list ranked by their "blk" cells, blocks that compare equal sharing a rank,
// and the block of a row found from where the blocks begin.
class RowOrder::BlockRanking {
 public:
  BlockRanking(std::span<const std::uint32_t> starts, std::vector<std::uint32_t> ranks)
      : starts_(starts),
        ranks_(std::move(ranks)),
        bits_(static_cast<int>(std::bit_width(std::max<std::size_t>(ranks_.size(), 1) - 1))) {}

  // The block (from 0, in block order) that holds the row.
  std::size_t BlockOf(std::uint32_t row) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), row);
    return next == starts_.begin() ? 0 : static_cast<std::size_t>(next - starts_.begin()) - 1;
  }
  // The rank of the row's block: from 0 to Count() - 1, so it fits in Bits() bits.
  std::uint32_t RankOf(std::uint32_t row) const { return ranks_[BlockOf(row)]; }
  // The same for rows met in ascending order: `block` holds the block of the row met before.
  std::uint32_t RankOf(std::uint32_t row, std::size_t& block) const {
    if (block >= starts_.size() || row < starts_[block] ||
        (block + 1 < starts_.size() && row >= starts_[block + 1]))
      block = BlockOf(row);
    return ranks_[block];
  }
  // The row's rank doubled, plus 1 for a word row when `ownRowFirst`: each block's own row then
  // goes before its word rows.
  std::uint32_t PlaceOf(std::uint32_t row, bool ownRowFirst) const {
    const std::size_t block = BlockOf(row);
    return 2 * ranks_[block] + (ownRowFirst && row != starts_[block] ? 1 : 0);
  }
  std::size_t Count() const { return ranks_.size(); }
  int Bits() const { return bits_; }

 private:
  std::span<const std::uint32_t> starts_;
  std::vector<std::uint32_t> ranks_;
  int bits_;
};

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
  std::optional<PreparedEntries> prepared = std::move(preparedEntries_);
  preparedEntries_.reset();
  // The words read by their symbols take their block's rank into their keys: one sort by (block,
  // word) gives the order of the two stable passes.
  if (column == kColumnDecoded && decodedSymbols_ && !blockStarts_.empty()) {
    const BlockRanking blocks = RankBlocks(cell, false);
    if (SortBySymbols(order, IsPermutation(order), cell, *decodedSymbols_, &blocks,
                      prepared ? &*prepared : nullptr)) {
      sortColumn_ = 1;
      return;
    }
  }
  Sort(order, cell);
  sortColumn_ = 1;
  Sort(order, cell);
}

std::uint64_t NumberKey(std::u16string_view cell, int column) {
  const unsigned radix = column == kColumnOffset ? 16 : 10;
  if (cell.empty()) return 0;
  std::uint64_t value = 0;
  for (const char16_t c : cell) {
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (radix == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return 0;
    // No cell of the list comes near; a longer one keeps the largest value.
    value = value > (UINT64_MAX - 2) / radix ? UINT64_MAX - 1 : value * radix + digit;
  }
  return value + 1;
}

void RowOrder::SortFromMenu(std::vector<std::uint32_t>& order, const CellText& cell,
                            SortChoice choice) {
  preparedEntries_.reset();  // they serve a click alone
  // A stable descending sort is the mirror image of a stable ascending sort of the list read
  // backwards: equal rows, reversed twice, keep their order.
  const bool descending = choice.direction == SortDirection::kDescending;
  if (descending) std::reverse(order.begin(), order.end());
  sortColumn_ = choice.column;
  if (IsNumberColumn(choice.column))
    SortByNumbers(order, cell);
  else
    Sort(order, cell);
  if (descending) std::reverse(order.begin(), order.end());
  if (!choice.blocksTogether) return;
  sortColumn_ = 1;
  GroupByBlock(order, cell);
}

namespace {

// Calls make(half, first, last, collator) for the visits [first, last) of n: for a long list the
// second half (half 1) on another thread with its own collator, since one collator is not shared
// between threads; a short list is half 0 alone.
template <typename Make>
void OverBothHalves(std::size_t n, const TextCollator& collator, Make&& make) {
  if (n < kParallelRows) {
    make(0, 0, n, collator);
    return;
  }
  const std::size_t half = n / 2;
  const std::unique_ptr<TextCollator> otherCollator = collator.Clone();
  RunOnTwoThreads([&] { make(0, 0, half, collator); }, [&] { make(1, half, n, *otherCollator); });
}

// Positions are visited in row order, which once the list is sorted lies all over the display
// order: the slots of the position this many visits ahead are asked for early.
constexpr std::size_t kVisitAhead = 16;

template <typename Slot>
void PrefetchSlots(std::span<const std::uint32_t> positions, std::size_t k,
                   const std::vector<std::uint32_t>& order, const Slot* slots) {
  if (k + kVisitAhead >= positions.size()) return;
  const std::uint32_t ahead = positions[k + kVisitAhead];
  PrefetchMemory(order.data() + ahead);
  PrefetchMemory(slots + ahead);
}

bool KeyLess(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c != 0 ? c < 0 : a.size() < b.size();
}

// Collation keys one after the other, and where each one starts (then where the last ends).
class KeyArena {
 public:
  void Add(std::u16string_view text, const TextCollator& collator) {
    Add([&](std::vector<std::uint8_t>& out) { collator.AppendSortKey(text, out); });
  }
  // Adds the key that append(bytes) appends.
  template <typename Append>
  void Add(Append&& append) {
    append(bytes_);
    if (bytes_.size() > UINT32_MAX) throw std::length_error("sort keys");
    start_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  void AddEmpty() { start_.push_back(start_.back()); }
  void Append(const KeyArena& other) {
    const std::uint32_t shift = start_.back();
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    for (std::size_t k = 1; k < other.start_.size(); ++k) start_.push_back(other.start_[k] + shift);
  }
  std::span<const std::uint8_t> Key(std::size_t key) const {
    return {bytes_.data() + start_[key], start_[key + 1] - start_[key]};
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint32_t> start_{0};
};

}  // namespace

namespace {

// The sequence in which the cells are made: row ids 0 to n - 1, which is the order of the
// records in the byte image, when the display order holds each of them once; else the display
// order itself.
struct Visits {
  Visits(const std::vector<std::uint32_t>& displayOrder, bool eachRowOnce)
      : order(displayOrder), byRow(eachRowOnce) {}
  // The row id of visit k.
  std::uint32_t Row(std::size_t k) const {
    return byRow ? static_cast<std::uint32_t>(k) : order[k];
  }
  // The visit of the row at display position i.
  std::size_t Of(std::size_t i) const { return byRow ? order[i] : i; }

  const std::vector<std::uint32_t>& order;
  bool byRow;
};

}  // namespace

// The keys of a column with few different texts (block numbers, nibbles): each different text's
// rank and collation key once, and the key number of each position.
class RowOrder::FewKeys {
 public:
  static constexpr std::size_t kLimit = 256;

  // Makes the keys of the cells of the rows visits.Row(first) to visits.Row(last - 1), in that
  // sequence, into keyAt. Sets `giveUp` and stops when they hold more than kLimit different texts;
  // stops too when the other thread set it.
  void Build(const Visits& visits, std::size_t first, std::size_t last, const CellText& cell,
             int column, const TextCollator& collator, std::span<std::uint32_t> keyAt,
             std::atomic<bool>& giveUp) {
    std::unordered_map<std::u16string, std::uint32_t> seen;
    std::u16string previous;
    std::uint32_t previousKey = UINT32_MAX;
    for (std::size_t k = first; k < last; ++k) {
      if (k % 4096 == 4095 && giveUp.load(std::memory_order_relaxed)) return;
      std::u16string text = cell(visits.Row(k), column);
      if (previousKey != UINT32_MAX && text == previous) {  // neighbouring records often agree
        keyAt[k] = previousKey;
        continue;
      }
      auto found = seen.find(text);
      if (found == seen.end()) {
        if (seen.size() == kLimit) {
          giveUp = true;
          return;
        }
        found = seen.emplace(text, static_cast<std::uint32_t>(ranks_.size())).first;
        ranks_.push_back(vorlex::RankOf(text, column));
        if (ranks_.back() == kEmpty)
          keys_.AddEmpty();
        else
          keys_.Add(text, collator);
      }
      keyAt[k] = previousKey = found->second;
      previous = std::move(text);
    }
  }

  // Takes in the keys of another table; returns how far its key numbers move up.
  std::uint32_t Append(const FewKeys& other) {
    const auto shift = static_cast<std::uint32_t>(Count());
    ranks_.insert(ranks_.end(), other.ranks_.begin(), other.ranks_.end());
    keys_.Append(other.keys_);
    return shift;
  }

  std::size_t Count() const { return ranks_.size(); }

  // "compare < 0" of two keys: ranks first; empty cells are never before one another.
  bool Less(std::uint32_t a, std::uint32_t b) const {
    if (ranks_[a] != ranks_[b]) return ranks_[a] < ranks_[b];
    if (ranks_[a] == kEmpty) return false;  // two empty cells answer +1 both ways
    return KeyLess(keys_.Key(a), keys_.Key(b));
  }

  // The place of each key in the column's order, equal keys sharing one.
  std::vector<std::uint32_t> Places() const {
    std::vector<std::uint32_t> byKey(Count());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return Less(a, b); });
    std::vector<std::uint32_t> place(Count());
    for (std::size_t i = 0; i < byKey.size(); ++i) {
      const bool same = i > 0 && !Less(byKey[i - 1], byKey[i]) && !Less(byKey[i], byKey[i - 1]);
      place[byKey[i]] = same ? place[byKey[i - 1]] : static_cast<std::uint32_t>(i);
    }
    return place;
  }

 private:
  std::vector<Rank> ranks_;
  KeyArena keys_;
};

// The order of a column with many different texts. Each cell is reduced to a 64-bit prefix (its
// rank in the top byte, then the first seven bytes of its collation key), and the positions are
// sorted by (prefix, position). A collation key holds a zero byte only at its end, so a prefix
// whose last byte is zero holds the whole key: equal prefixes of that kind are equal cells, which
// keep their order. Only runs of equal prefixes that cut their keys short have the full keys of
// their cells made, and are ordered by them.
class RowOrder::PrefixSort {
 public:
#pragma pack(push, 4)
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t position;
  };
#pragma pack(pop)

  PrefixSort(const std::vector<std::uint32_t>& order, const CellText& cell, int column)
      : order_(order), cell_(cell), column_(column), entries_(LargeVector<Entry>(order.size())) {}

  // Makes the prefixes of the cells at `positions`.
  void Fill(std::span<const std::uint32_t> positions, const TextCollator& collator) {
    std::vector<std::uint8_t> key;
    for (std::size_t k = 0; k < positions.size(); ++k) {
      PrefetchSlots(positions, k, order_, entries_.data());
      const std::uint32_t i = positions[k];
      const std::u16string text = cell_(order_[i], column_);
      const Rank rank = vorlex::RankOf(text, column_);
      key.clear();
      if (rank != kEmpty) collator.AppendSortKey(text, key);
      std::uint64_t prefix = std::uint64_t{rank} << 56;
      for (std::size_t b = 0; b < std::min<std::size_t>(key.size(), 7); ++b)
        prefix |= std::uint64_t{key[b]} << (48 - 8 * b);
      entries_[i] = {prefix, i};
    }
  }

  // Sorts the positions and returns the row ids in their new order.
  std::vector<std::uint32_t> Sorted(const TextCollator& collator) {
    SortOnTwoThreads(entries_, [](const Entry& a, const Entry& b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : a.position < b.position;
    });
    for (std::size_t first = 0; first < entries_.size();) {
      std::size_t last = first + 1;
      while (last < entries_.size() && entries_[last].prefix == entries_[first].prefix) ++last;
      if (last - first > 1 && (entries_[first].prefix & 0xFF) != 0)
        OrderByWholeKeys(first, last, collator);
      first = last;
    }
    std::vector<std::uint32_t> sorted = LargeVector<std::uint32_t>(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) sorted[i] = order_[entries_[i].position];
    return sorted;
  }

 private:
  // Orders entries [first, last), which share a prefix that cuts their keys short, by their
  // whole keys; they are in position order, so a stable sort keeps equal cells in it.
  void OrderByWholeKeys(std::size_t first, std::size_t last, const TextCollator& collator) {
    KeyArena keys;
    for (std::size_t i = first; i < last; ++i)
      keys.Add(cell_(order_[entries_[i].position], column_), collator);
    std::vector<std::uint32_t> byKey(last - first);
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::stable_sort(byKey.begin(), byKey.end(), [&keys](std::uint32_t a, std::uint32_t b) {
      return KeyLess(keys.Key(a), keys.Key(b));
    });
    std::vector<Entry> run(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                           entries_.begin() + static_cast<std::ptrdiff_t>(last));
    for (std::size_t k = 0; k < run.size(); ++k) entries_[first + k] = run[byKey[k]];
  }

  const std::vector<std::uint32_t>& order_;
  const CellText& cell_;
  int column_;
  std::vector<Entry> entries_;
};

// The order of the column "decoded" from the symbols' prepared weights, or of a column of
// numbers or bytes from the weights of the characters its cells are written with. Each row becomes
// one 64-bit entry (SortEntryLayout). Sorted as numbers, the entries are in (block, rank, key,
// position) order wherever their keys are held whole: a key held whole is never equal in its bits
// to another one but when the keys are equal, since no unit is 0, and one that ends where the
// other is cut short is a part of it and the smaller one. Only runs of entries that differ in
// their positions alone and cut their keys short have their whole keys made. Rows whose cells are
// read instead (block header rows, in "decoded") are keyed by their collation keys, a byte a unit;
// they must be marked, and the rows read by their symbols plain or empty, so that the two kinds of
// key never meet.
class RowOrder::SymbolSort {
 public:
  // With `blocks`, each entry begins with the rank of its row's block.
  // `inRowOrder`: `order` holds the row ids in their order, each position its row id.
  SymbolSort(const std::vector<std::uint32_t>& order, bool inRowOrder, const CellText& cell,
             int column, const DecodedSymbols& words, const SymbolWeights& weights,
             const BlockRanking* blocks)
      : order_(order),
        inRowOrder_(inRowOrder),
        cell_(cell),
        column_(column),
        words_(words),
        weights_(weights),
        blocks_(blocks),
        layout_(SortEntryLayout::For(order.size(), blocks ? blocks->Bits() : 0)),
        entries_(order.size()) {}
  // The same for a list in row order whose entries were made while its rows were read, in
  // `prepared`'s layout, which must hold its positions and blocks; the sort takes them over.
  SymbolSort(const std::vector<std::uint32_t>& order, const CellText& cell, int column,
             const DecodedSymbols& words, const SymbolWeights& weights, const BlockRanking* blocks,
             PreparedEntries& prepared)
      : order_(order),
        inRowOrder_(true),
        cell_(cell),
        column_(column),
        words_(words),
        weights_(weights),
        blocks_(blocks),
        layout_(prepared.layout),
        entries_(std::move(prepared.entries)),
        made_(std::move(prepared.made)),
        byIndexes_(std::move(prepared.byIndexes)) {
    entries_.resize(order.size());
  }

  // Makes the entries of the positions visit[first] to visit[last - 1], or first to last - 1
  // when `visit` is empty (the list is in row order). Entries made before are kept.
  void Fill(const std::vector<std::uint32_t>& visit, std::size_t first, std::size_t last,
            const TextCollator& collator) {
    Scratch scratch;
    if (inRowOrder_ && words_.recordsOf) {
      ForEachRunNotMade(first, last, [&](std::size_t from, std::size_t to) {
        FillInRowOrder(from, to, collator, scratch);
      });
      return;
    }
    for (std::size_t k = first; k < last; ++k) {
      if (!visit.empty()) PrefetchSlots(visit, k, order_, entries_.data());
      const std::uint32_t i = visit.empty() ? static_cast<std::uint32_t>(k) : visit[k];
      entries_[i] = EntryOf(RowAt(i), i, 0, collator, scratch);
    }
  }

  // Finishes the entries made before: the words they left to their symbol indexes, and the
  // ranks of their blocks.
  void FinishMade(const TextCollator& collator) {
    Scratch scratch;
    for (const std::uint32_t row : byIndexes_)
      entries_[row] = EntryOf(row, row, 0, collator, scratch);
    if (!blocks_) return;
    for (const PreparedEntries::Rows& rows : made_)
      if (const std::uint64_t bits = layout_.BlockBits(blocks_->RankOf(rows.first)))
        for (std::size_t row = rows.first; row < rows.last; ++row) entries_[row] |= bits;
  }

  // Whether a row's rank did not fit its kind of key (a word beginning with U+0001, a cell read
  // as text that is not marked): the sort is then made from the cells.
  bool Mixed() const { return mixed_; }

  // Sorts the positions and puts the row ids in their new order into `order`. Runs of entries
  // that share their units and cut their keys short take the next units of their keys, made in
  // row order, and are sorted again, a few times; what still ties then is ordered by whole keys.
  void SortInto(std::vector<std::uint32_t>& order, const TextCollator& collator) {
    SortNumbers(entries_, layout_.positionBits);
    std::vector<Run> runs;
    AddCutRuns({0, entries_.size()}, runs);
    for (int round = 1; round <= kRounds && !runs.empty(); ++round) {
      NextUnits(runs, round * layout_.KeyBits(), collator);
      std::vector<Run> stillCut;
      for (const Run& run : runs) {
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(run.first),
                  entries_.begin() + static_cast<std::ptrdiff_t>(run.last));
        AddCutRuns(run, stillCut);
      }
      runs.swap(stillCut);
    }
    OverBothHalves(
        runs.size(), collator,
        [&](std::size_t, std::size_t first, std::size_t last, const TextCollator& halfCollator) {
          for (std::size_t r = first; r < last; ++r)
            OrderByWholeKeys(runs[r].first, runs[r].last, halfCollator);
        });
    const std::uint64_t positionMask = PositionMask();
    if (inRowOrder_) {  // each entry's position is its row, so `order` is written at once
      OverHalves(entries_.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k)
          order[k] = static_cast<std::uint32_t>(entries_[k] & positionMask);
      });
      return;
    }
    // Else each entry's row is the row at its position, all read before `order`, which is
    // `order_`, is written.
    OverHalves(entries_.size(), [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k) entries_[k] = RowAt(entries_[k] & positionMask);
    });
    OverHalves(entries_.size(), [&](std::size_t first, std::size_t last) {
      std::copy(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                entries_.begin() + static_cast<std::ptrdiff_t>(last),
                order.begin() + static_cast<std::ptrdiff_t>(first));
    });
  }

 private:
  // Rounds of next units before the whole keys are made.
  static constexpr int kRounds = 4;

  // Entries [first, last).
  struct Run {
    std::size_t first;
    std::size_t last;
  };

  // What making an entry reuses from one row to the next.
  struct Scratch {
    std::vector<std::uint16_t> indexes;
    std::vector<std::uint8_t> key;
    DecodedSymbols::Records records;
    std::size_t block = 0;  // the block of the last row read in row order
    LastCodeWeights codes;  // the weights by position code of the last way of decoding met
  };

  // The units of a key from bit `skip` on, packed into `capacity` bits.
  class Units {
   public:
    Units(int capacity, int skip) : packer_(capacity), skip_(skip) {}
    // Adds a unit, or several packed into `bits` bits (at most 32); false once the bits are full.
    bool Add(std::uint32_t unit, unsigned bits) {
      int width = static_cast<int>(bits);
      if (skip_ > 0) {  // the unit lies before the bits kept, or only its last bits are kept
        if (skip_ >= width) {
          skip_ -= width;
          return true;
        }
        width -= skip_;
        unit &= (std::uint32_t{1} << width) - 1;
        skip_ = 0;
      }
      return packer_.Add(unit, width);
    }
    std::uint64_t Held() const { return packer_.Held(); }
    bool Cut() const { return packer_.Cut(); }

   private:
    KeyPacker packer_;
    int skip_;
  };

  std::uint64_t PositionMask() const { return layout_.PositionMask(); }

  // Calls fill(from, to) for each run of rows within [first, last) whose entries were not made
  // before.
  template <typename Fill>
  void ForEachRunNotMade(std::size_t first, std::size_t last, Fill&& fill) const {
    for (const PreparedEntries::Rows& rows : made_) {
      if (rows.last <= first) continue;
      if (rows.first >= last) break;
      if (rows.first > first) fill(first, rows.first);
      first = rows.last;
    }
    if (first < last) fill(first, last);
  }
  // The row at position i.
  std::uint32_t RowAt(std::uint64_t i) const {
    return inRowOrder_ ? static_cast<std::uint32_t>(i) : order_[i];
  }

  // Fills the entries of the rows first to last - 1 of a list in row order (the row at position
  // i is row i), making each word's key from its record's bytes where it can.
  void FillInRowOrder(std::size_t first, std::size_t last, const TextCollator& collator,
                      Scratch& scratch) {
    constexpr std::size_t kRunRows = 4096;
    DecodedSymbols::Records& records = scratch.records;
    for (std::size_t from = first; from < last; from += kRunRows) {
      const std::size_t to = std::min(last, from + kRunRows);
      words_.recordsOf(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), records);
      for (std::size_t k = 0; k < to - from; ++k) {
        const auto row = static_cast<std::uint32_t>(from + k);
        std::optional<std::uint64_t> entry;
        if (const RowSource::CodeIndexes* codes = records.codes[k])
          entry = RecordEntry(row, records.data[k],
                              scratch.codes.Of(weights_, *codes, words_.symbols), scratch);
        entries_[row] = entry ? *entry : EntryOf(row, row, 0, collator, scratch);
      }
    }
  }

  // The entry of the word row at position `row` from its record data; nothing for a word left to
  // its symbol indexes.
  std::optional<std::uint64_t> RecordEntry(std::uint32_t row, std::span<const std::uint8_t> data,
                                           const CodeWeights& codes, Scratch& scratch) const {
    return layout_.Compose(blocks_ ? blocks_->RankOf(row, scratch.block) : 0, row,
                           codes.KeyOf(data, layout_.KeyBits()));
  }

  // The entry of the row at position i, its units taken from bit `skip` of its key on.
  std::uint64_t EntryOf(std::uint32_t row, std::uint32_t i, int skip, const TextCollator& collator,
                        Scratch& scratch) {
    if (words_.indexesOf(row, scratch.indexes)) return WordEntry(row, i, skip, scratch.indexes);
    Units units(layout_.KeyBits(), skip);
    const std::u16string text = cell_(row, column_);
    const Rank rank = vorlex::RankOf(text, column_);
    if (rank == kPlain) mixed_ = true;
    scratch.key.clear();
    if (rank != kEmpty) collator.AppendSortKey(text, scratch.key);
    // The key's last byte, 0, ends it; every other byte is a unit.
    for (std::size_t b = 0; b + 1 < scratch.key.size() && units.Add(scratch.key[b], 8); ++b) {
    }
    return Compose(row, i, rank, units);
  }

  // The entry of a word row from its word's symbol indexes.
  std::uint64_t WordEntry(std::uint32_t row, std::uint32_t i, int skip,
                          std::span<const std::uint16_t> indexes) {
    Units units(layout_.KeyBits(), skip);
    const Rank rank = indexes.empty() ? kEmpty : kPlain;
    if (rank == kPlain && words_.symbols[indexes.front() - 1] == kMarker) mixed_ = true;
    weights_.ForEachBits(
        indexes, [&units](std::uint32_t value, unsigned bits) { return units.Add(value, bits); });
    return Compose(row, i, rank, units);
  }

  std::uint64_t Compose(std::uint32_t row, std::uint32_t i, Rank rank, const Units& units) const {
    return layout_.Compose(blocks_ ? blocks_->RankOf(row) : 0, i, rank, units.Held(), units.Cut());
  }

  // Adds the runs of sorted entries within `within` that differ in their positions alone and
  // cut their keys short.
  void AddCutRuns(Run within, std::vector<Run>& runs) const {
    const std::uint64_t positionMask = PositionMask();
    const std::uint64_t cutBit = layout_.CutBit();
    for (std::size_t first = within.first; first < within.last;) {
      const std::uint64_t common = entries_[first] & ~positionMask;
      std::size_t last = first + 1;
      while (last < within.last && (entries_[last] & ~positionMask) == common) ++last;
      if (last - first > 1 && (common & cutBit) != 0) runs.push_back({first, last});
      first = last;
    }
  }

  // Gives the entries of the runs the units of their keys from bit `skip` on. They are made in
  // row order, which reads the records one after the other rather than all over the file.
  void NextUnits(const std::vector<Run>& runs, int skip, const TextCollator& collator) {
    const std::uint64_t positionMask = PositionMask();
    // Each entry to make as its row id in the top 32 bits and its place in `entries_` below, so
    // that sorted they are made in row order.
    constexpr int entryBits = 32;
    constexpr std::uint64_t entryMask = (std::uint64_t{1} << entryBits) - 1;
    std::vector<std::uint64_t> pending;
    for (const Run& run : runs)
      for (std::size_t k = run.first; k < run.last; ++k)
        pending.push_back(std::uint64_t{RowAt(entries_[k] & positionMask)} << entryBits | k);
    SortNumbers(pending);
    OverBothHalves(
        pending.size(), collator,
        [&](std::size_t, std::size_t first, std::size_t last, const TextCollator& halfCollator) {
          Scratch scratch;
          for (std::size_t p = first; p < last; ++p) {
            const std::size_t k = pending[p] & entryMask;
            const auto i = static_cast<std::uint32_t>(entries_[k] & positionMask);
            entries_[k] = EntryOf(static_cast<std::uint32_t>(pending[p] >> entryBits), i, skip,
                                  halfCollator, scratch);
          }
        });
  }

  // Orders entries [first, last), which share their units and cut their keys short, by their
  // whole keys; they are in position order, so a stable sort keeps equal words in it.
  void OrderByWholeKeys(std::size_t first, std::size_t last, const TextCollator& collator) {
    const std::uint64_t positionMask = PositionMask();
    KeyArena keys;
    std::vector<std::uint16_t> indexes;
    for (std::size_t k = first; k < last; ++k) {
      const std::uint32_t row = RowAt(entries_[k] & positionMask);
      if (words_.indexesOf(row, indexes))
        keys.Add([&](std::vector<std::uint8_t>& out) { weights_.AppendKey(indexes, out); });
      else
        keys.Add(cell_(row, column_), collator);
    }
    std::vector<std::uint32_t> byKey(last - first);
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::stable_sort(byKey.begin(), byKey.end(), [&keys](std::uint32_t a, std::uint32_t b) {
      return KeyLess(keys.Key(a), keys.Key(b));
    });
    std::vector<std::uint64_t> run(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                                   entries_.begin() + static_cast<std::ptrdiff_t>(last));
    for (std::size_t k = 0; k < run.size(); ++k) entries_[first + k] = run[byKey[k]];
  }

  const std::vector<std::uint32_t>& order_;
  bool inRowOrder_;
  const CellText& cell_;
  int column_;
  const DecodedSymbols& words_;
  const SymbolWeights& weights_;
  const BlockRanking* blocks_;
  SortEntryLayout layout_;
  LargeArray<std::uint64_t> entries_;
  // Rows whose entries were made before, in row order, and those among them left to their
  // symbol indexes.
  std::vector<PreparedEntries::Rows> made_;
  std::vector<std::uint32_t> byIndexes_;
  std::atomic<bool> mixed_ = false;
};

namespace {

// Sorts `order` stably by a 64-bit key of each row, keyOf(row id), made in row order where the
// order holds each row once, on two threads for a long list.
template <typename KeyOf>
void SortByKeys(std::vector<std::uint32_t>& order, KeyOf&& keyOf) {
#pragma pack(push, 4)
  struct Entry {
    std::uint64_t key;
    std::uint32_t position;
  };
#pragma pack(pop)
  const std::size_t n = order.size();
  const std::vector<std::uint32_t> visit = PositionsByRow(order, IsPermutation(order));
  std::vector<Entry> entries = LargeVector<Entry>(n);
  auto fill = [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) {
      PrefetchSlots(visit, k, order, entries.data());
      const std::uint32_t i = visit[k];
      entries[i] = {keyOf(order[i]), i};
    }
  };
  OverHalves(n, fill);
  SortOnTwoThreads(entries, [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.position < b.position;
  });
  std::vector<std::uint32_t> sorted = LargeVector<std::uint32_t>(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = order[entries[i].position];
  order.swap(sorted);
}

}  // namespace

void RowOrder::SortByNumbers(std::vector<std::uint32_t>& order, const CellText& cell) const {
  const int column = sortColumn_;
  SortByKeys(order, [&](std::uint32_t row) { return NumberKey(cell(row, column), column); });
}

// Block by block in block order, each block's own row ("# in blk" 000) before its word rows.
void RowOrder::GroupByBlock(std::vector<std::uint32_t>& order, const CellText& cell) const {
  if (!blockStarts_.empty()) {
    SortByBlockPlaces(order, cell, true);
    return;
  }
  SortByKeys(order, [&](std::uint32_t row) {
    const bool blockHeader = NumberKey(cell(row, kColumnInBlock), kColumnInBlock) == 1;
    return NumberKey(cell(row, kColumnBlock), kColumnBlock) * 2 + (blockHeader ? 0 : 1);
  });
}

namespace {

// The characters that the cells of the columns of numbers are written with: the digits, the
// hex digits of "offset" and the "--" of a block's own row.
constexpr std::u16string_view kDigitCellSymbols = u"0123456789ABCDEF-";

// The index (from 1) of a character in kDigitCellSymbols; 0 for any other.
std::uint8_t DigitIndex(char16_t character) {
  static constexpr std::array<std::uint8_t, 128> kIndexOf = [] {
    std::array<std::uint8_t, 128> indexOf{};
    for (std::size_t k = 0; k < kDigitCellSymbols.size(); ++k)
      indexOf[kDigitCellSymbols[k]] = static_cast<std::uint8_t>(k + 1);
    return indexOf;
  }();
  return character < kIndexOf.size() ? kIndexOf[character] : 0;
}

// The columns of numbers; the byte columns are read from their bytes (SortByCellBytes).
bool HasDigitCells(int column) {
  return column == kColumnNumber || column == kColumnInBlock || column == kColumnLetters ||
         column == kColumnOffset || column == kColumnBytes;
}

// The cells of such a column as indexes into kDigitCellSymbols, so that a sort makes each key
// from the characters' prepared weights instead of collating the cell; a cell with any other
// character is read as text.
RowOrder::DecodedSymbols DigitCells(const RowOrder::CellText& cell, int column) {
  return {std::u16string(kDigitCellSymbols),
          [&cell, column](std::uint32_t row, std::vector<std::uint16_t>& indexes) {
            indexes.clear();
            for (const char16_t character : cell(row, column)) {
              const std::uint8_t index = DigitIndex(character);
              if (index == 0) return false;
              indexes.push_back(index);
            }
            return true;
          },
          {}};
}

}  // namespace

// A stable sort whose less-than is "compare < 0". Each cell's rank and collation key are made
// once, in row order where it can, so the sort compares bytes instead of collating texts again
// and again. The passes by block read one cell a block; "decoded" and the columns of numbers and
// bytes make their keys from prepared weights where the collator allows it. A column of few
// different texts is ordered in one linear pass; any other by its key prefixes.
void RowOrder::Sort(std::vector<std::uint32_t>& order, const CellText& cell) const {
  if (sortColumn_ == kColumnBlock && !blockStarts_.empty()) {
    SortByBlockPlaces(order, cell, false);
    return;
  }
  const bool byRow = IsPermutation(order);
  if (sortColumn_ == kColumnDecoded && decodedSymbols_ &&
      SortBySymbols(order, byRow, cell, *decodedSymbols_))
    return;
  if (const CellBytes& bytes = CellBytesOfColumn(sortColumn_);
      bytes && SortByCellBytes(order, PositionsByRow(order, byRow), bytes, collator_))
    return;
  if (SortByFewKeys(order, byRow, cell)) return;
  if (HasDigitCells(sortColumn_) &&
      SortBySymbols(order, byRow, cell, DigitCells(cell, sortColumn_)))
    return;
  SortByPrefixes(order, byRow, cell);
}

// Ranks the blocks by their "blk" cells, read from each block's own row: by the compare rule
// or, `byNumber`, by the blocks' numbers.
RowOrder::BlockRanking RowOrder::RankBlocks(const CellText& cell, bool byNumber) const {
  const std::size_t count = blockStarts_.size();
  std::vector<std::u16string> cells(count);
  for (std::size_t k = 0; k < count; ++k) cells[k] = cell(blockStarts_[k], kColumnBlock);
  const auto less = [&](std::size_t a, std::size_t b) {
    return byNumber ? NumberKey(cells[a], kColumnBlock) < NumberKey(cells[b], kColumnBlock)
                    : CompareCells(cells[a], cells[b], kColumnBlock, collator_) < 0;
  };
  std::vector<std::size_t> byCell(count);
  std::iota(byCell.begin(), byCell.end(), std::size_t{0});
  std::stable_sort(byCell.begin(), byCell.end(), less);
  std::vector<std::uint32_t> ranks(count);
  for (std::size_t k = 0; k < count; ++k)
    ranks[byCell[k]] = k > 0 && !less(byCell[k - 1], byCell[k]) ? ranks[byCell[k - 1]]
                                                                : static_cast<std::uint32_t>(k);
  return BlockRanking(blockStarts_, std::move(ranks));
}

// Orders by the rows' blocks: by the compare rule of their "blk" cells or, for `ownRowFirst`, by
// the blocks' numbers with each block's own row first.
void RowOrder::SortByBlockPlaces(std::vector<std::uint32_t>& order, const CellText& cell,
                                 bool ownRowFirst) const {
  const BlockRanking blocks = RankBlocks(cell, ownRowFirst);
  OrderByPlaces(order, 2 * blocks.Count(),
                [&](std::size_t i) { return blocks.PlaceOf(order[i], ownRowFirst); });
}

// Orders the positions by the place of their keys, counted in one pass; false without a change
// when the column holds more than a few different texts.
bool RowOrder::SortByFewKeys(std::vector<std::uint32_t>& order, bool byRow,
                             const CellText& cell) const {
  const std::size_t n = order.size();
  const Visits visits(order, byRow);
  // The key number of each visit; left unset, so that giving up early costs no pass over it.
  const auto keyNumbers = std::make_unique_for_overwrite<std::uint32_t[]>(n);
  const std::span<std::uint32_t> keyAt(keyNumbers.get(), n);
  std::array<FewKeys, 2> tables;
  std::size_t secondFrom = n;        // the first visit of the second table
  std::atomic<bool> giveUp = false;  // set by whichever table gives up
  OverBothHalves(
      n, collator_,
      [&](std::size_t half, std::size_t first, std::size_t last, const TextCollator& collator) {
        if (half == 1) secondFrom = first;
        tables[half].Build(visits, first, last, cell, sortColumn_, collator, keyAt, giveUp);
      });
  if (giveUp) return false;
  const std::uint32_t shift = tables[0].Append(tables[1]);
  for (std::size_t k = secondFrom; k < n; ++k) keyAt[k] += shift;
  // Equal keys share a place; the rows are counted into places, then put there in display order.
  const std::vector<std::uint32_t> place = tables[0].Places();
  // The key of display position i; the visit of a position a little ahead is asked for early,
  // since in a sorted list the visits lie all over keyAt.
  auto placeAt = [&](std::size_t i) {
    if (i + kVisitAhead < n) PrefetchMemory(keyAt.data() + visits.Of(i + kVisitAhead));
    return place[keyAt[visits.Of(i)]];
  };
  OrderByPlaces(order, tables[0].Count(), placeAt);
  return true;
}

void RowOrder::SortByPrefixes(std::vector<std::uint32_t>& order, bool byRow,
                              const CellText& cell) const {
  // Positions in the order of their row ids, so that the cells are made in record order.
  std::vector<std::uint32_t> visit = PositionsByRow(order, byRow);
  PrefixSort prefixes(order, cell, sortColumn_);
  OverBothHalves(
      visit.size(), collator_,
      [&](std::size_t, std::size_t first, std::size_t last, const TextCollator& collator) {
        prefixes.Fill(std::span<const std::uint32_t>(visit).subspan(first, last - first), collator);
      });
  std::vector<std::uint32_t>().swap(visit);
  order = prefixes.Sorted(collator_);
}

// Orders the column "decoded" by keys made from the symbols' prepared weights; false without a
// change when the collator does not allow them or a row's cell does not fit them.
bool RowOrder::SortBySymbols(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell,
                             const DecodedSymbols& words, const BlockRanking* blocks,
                             PreparedEntries* prepared) const {
  const bool inRowOrder = IsIdentity(order);
  // Entries made before serve a list in row order, read as they were made, in a layout that
  // holds its positions and blocks.
  if (prepared && !(inRowOrder && words.recordsOf && prepared->symbols == words.symbols &&
                    prepared->layout.Holds(order.size(), blocks ? blocks->Bits() : 0)))
    prepared = nullptr;
  const std::unique_ptr<const SymbolWeights> weights =
      prepared ? std::move(prepared->weights) : SymbolWeights::Prepare(words.symbols, collator_);
  if (!weights) return false;
  std::vector<std::uint32_t> visit;
  if (!inRowOrder) visit = PositionsByRow(order, byRow);
  std::optional<SymbolSort> sort;
  if (prepared)
    sort.emplace(order, cell, sortColumn_, words, *weights, blocks, *prepared);
  else
    sort.emplace(order, inRowOrder, cell, sortColumn_, words, *weights, blocks);
  OverBothHalves(order.size(), collator_,
                 [&](std::size_t, std::size_t first, std::size_t last,
                     const TextCollator& collator) { sort->Fill(visit, first, last, collator); });
  sort->FinishMade(collator_);
  if (sort->Mixed()) return false;
  std::vector<std::uint32_t>().swap(visit);
  sort->SortInto(order, collator_);
  return true;
}

CellBytes CellBytesOf(const RowStore& rows, int column) {
  const bool unknown = column == kColumnUnknown;
  return [&rows, unknown](std::uint32_t id, std::span<const std::uint8_t>& bytes) {
    const auto [row, source] = rows.RowWithSource(id);
    if (row.blockHeader) return false;  // "--"
    // The bytes the cell shows: the whole record, or its header after the first byte.
    const std::uint32_t first = unknown ? row.start + 1 : row.start;
    const std::uint32_t last = unknown ? std::min(row.start + kRecordHeaderSize, row.end) : row.end;
    bytes = std::span(source->ByteAddress(first), last - first);
    return true;
  };
}

void RowOrder::SetCellBytes(int column, CellBytes bytes) {
  if (column == kColumnFullHex)
    fullHexBytes_ = std::move(bytes);
  else if (column == kColumnUnknown)
    unknownBytes_ = std::move(bytes);
  else
    throw std::invalid_argument("not a byte column");
}

const CellBytes& RowOrder::CellBytesOfColumn(int column) const {
  static const CellBytes kNone;
  return column == kColumnFullHex   ? fullHexBytes_
         : column == kColumnUnknown ? unknownBytes_
                                    : kNone;
}

void ReadRowsDirectly(RowOrder& order, const RowStore& rows, const std::function<void()>& onRead) {
  const auto counted = [&onRead](std::optional<RowOrder::DecodedSymbols> symbols) {
    if (!symbols || !onRead) return symbols;
    symbols->indexesOf = [onRead, indexesOf = std::move(symbols->indexesOf)](
                             std::uint32_t row, std::vector<std::uint16_t>& indexes) {
      onRead();
      return indexesOf(row, indexes);
    };
    symbols->recordsOf = [onRead, recordsOf = std::move(symbols->recordsOf)](
                             std::uint32_t first, std::uint32_t last,
                             RowOrder::DecodedSymbols::Records& records) {
      for (std::uint32_t row = first; row < last; ++row) onRead();
      recordsOf(first, last, records);
    };
    return symbols;
  };
  order.SetDecodedSymbols(counted(DecodedSymbolsOf(rows)));
  for (const int column : {kColumnFullHex, kColumnUnknown}) {
    CellBytes bytes = CellBytesOf(rows, column);
    if (onRead)
      bytes = [onRead, bytes = std::move(bytes)](std::uint32_t row,
                                                 std::span<const std::uint8_t>& shown) {
        onRead();
        return bytes(row, shown);
      };
    order.SetCellBytes(column, std::move(bytes));
  }
  const std::span<const std::size_t> ownRows = rows.OwnRows();
  order.SetBlockStarts({ownRows.begin(), ownRows.end()});
}

namespace {

// The records of the rows `first` to `last` - 1, block by block.
void RecordsOf(const RowStore& rows, std::uint32_t first, std::uint32_t last,
               RowOrder::DecodedSymbols::Records& records) {
  const std::size_t count = last > first ? last - first : 0;
  records.data.assign(count, {});
  records.codes.assign(count, nullptr);
  rows.ForEachWordRow(first, last,
                      [&](std::size_t row, const BlockRows& block, std::size_t record) {
                        const RowSource& source = *block.source;
                        records.data[row - first] =
                            source.WordData(block.index->Start(record), block.index->End(record));
                        records.codes[row - first] = &source.IndexesByCode();
                      });
}

}  // namespace

std::optional<RowOrder::DecodedSymbols> DecodedSymbolsOf(const RowStore& rows) {
  const std::u16string* symbols = rows.CommonSymbols();
  if (symbols == nullptr) return std::nullopt;
  return RowOrder::DecodedSymbols{
      *symbols,
      [&rows](std::uint32_t row, std::vector<std::uint16_t>& indexes) {
        return rows.SymbolIndexes(row, indexes);
      },
      [&rows](std::uint32_t first, std::uint32_t last, RowOrder::DecodedSymbols::Records& records) {
        RecordsOf(rows, first, last, records);
      }};
}

}  // namespace vorlex
