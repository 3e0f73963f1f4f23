#include "rows/CellBytesSort.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "format/LargePageAllocator.h"
#include "rows/SymbolWeights.h"
#include "rows/TextCollator.h"
#include "rows/TwoThreads.h"

namespace vorlex {

namespace {

// The characters of the cells: the hex digits, the space after each byte and the dash of "--".
constexpr std::u16string_view kCellCharacters = u"0123456789ABCDEF -";
constexpr std::size_t kDigits = 16;
constexpr std::size_t kDashIndex = 18;  // in kCellCharacters, from 1

// The collator's order of the cells as bytes: the place of each byte value, and whether "--"
// comes before every cell of bytes or after every one.
struct ByteRanks {
  std::array<std::uint8_t, 256> of;
  bool dashesFirst;
};

// The order of the cells as bytes, or nothing when the collator does not order them byte by
// byte. Every digit and the dash must have one primary weight of its own: two cells then compare
// at the first character in which they differ, and a cell that ends first is the smaller. The
// spaces stand in the same places in every cell of bytes and never meet the dash of "--", which
// differs from any cell of bytes at its first character.
std::optional<ByteRanks> RanksOf(const TextCollator& collator) {
  const std::unique_ptr<const SymbolWeights> weights =
      SymbolWeights::Prepare(kCellCharacters, collator);
  if (!weights) return std::nullopt;
  std::array<std::uint16_t, kDigits + 1> primary{};  // the digits', then the dash's
  for (std::size_t k = 0; k <= kDigits; ++k) {
    const std::span<const std::uint16_t> ranks =
        weights->PrimaryRanks(k < kDigits ? k + 1 : kDashIndex);
    if (ranks.size() != 1) return std::nullopt;
    primary[k] = ranks.front();
  }
  std::array<std::uint8_t, kDigits> byPrimary;  // the digits in the collator's order
  std::iota(byPrimary.begin(), byPrimary.end(), std::uint8_t{0});
  std::sort(byPrimary.begin(), byPrimary.end(),
            [&](std::uint8_t a, std::uint8_t b) { return primary[a] < primary[b]; });
  std::array<std::uint8_t, kDigits> place{};
  for (std::size_t k = 0; k < kDigits; ++k) {
    if (k > 0 && primary[byPrimary[k - 1]] == primary[byPrimary[k]]) return std::nullopt;
    place[byPrimary[k]] = static_cast<std::uint8_t>(k);
  }
  const std::uint16_t dash = primary[kDigits];
  const bool dashFirst = dash < primary[byPrimary.front()];
  if (!dashFirst && dash <= primary[byPrimary.back()]) return std::nullopt;
  ByteRanks ranks{};
  for (std::size_t byte = 0; byte < ranks.of.size(); ++byte)
    ranks.of[byte] = static_cast<std::uint8_t>(place[byte >> 4] << 4 | place[byte & 0x0F]);
  ranks.dashesFirst = dashFirst;
  return ranks;
}

#pragma pack(push, 4)
struct Entry {
  std::uint64_t prefix;
  std::uint32_t position;
};
#pragma pack(pop)

// The bytes a prefix holds.
constexpr std::size_t kPrefixBytes = 7;

// The places of the first kPrefixBytes bytes, big-endian, zeros after the last byte; then the
// count of bytes, or kPrefixBytes + 1 for more. Two cells with equal prefixes are equal unless
// they are both longer. Where the places are equal, a cell that is shorter and has at most
// kPrefixBytes bytes holds only zero places beyond its end in the other's prefix: it begins the
// other, and its smaller count orders it first, as the compare rule does.
std::uint64_t PrefixOf(std::span<const std::uint8_t> bytes, const ByteRanks& ranks) {
  std::uint64_t prefix = 0;
  for (std::size_t b = 0; b < kPrefixBytes; ++b)
    prefix = prefix << 8 | (b < bytes.size() ? ranks.of[bytes[b]] : 0);
  return prefix << 8 | std::min(bytes.size(), kPrefixBytes + 1);
}

// Whether entries of this prefix may differ beyond it.
bool CutShort(std::uint64_t prefix) {
  return (prefix & 0xFF) > kPrefixBytes;
}

bool BytesLess(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
               const ByteRanks& ranks) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return ranks.of[a[i]] < ranks.of[b[i]];
  return a.size() < b.size();
}

// Sorts entries, which are in position order, by their prefixes, keeping equal ones in position
// order: one stable pass of counting per prefix byte, from the last to the first, leaving out
// the bytes in which all entries agree.
void SortByPrefixes(LargeArray<Entry>& entries) {
  constexpr int kBytes = sizeof(std::uint64_t);
  std::array<std::array<std::size_t, 256>, kBytes> counts{};
  for (const Entry& entry : entries)
    for (int b = 0; b < kBytes; ++b) ++counts[b][entry.prefix >> (8 * b) & 0xFF];
  LargeArray<Entry> moved(entries.size());
  for (int b = 0; b < kBytes; ++b) {
    std::array<std::size_t, 256>& next = counts[b];
    if (entries.empty() || next[entries.front().prefix >> (8 * b) & 0xFF] == entries.size())
      continue;
    std::size_t start = 0;
    for (std::size_t& count : next) start += std::exchange(count, start);
    for (const Entry& entry : entries) moved[next[entry.prefix >> (8 * b) & 0xFF]++] = entry;
    entries.swap(moved);
  }
}

// What a row's cell is: bytes, "--" or empty.
enum class Kind : std::uint8_t { kBytes, kDashes, kEmpty };

class CellBytesSort {
 public:
  CellBytesSort(const std::vector<std::uint32_t>& order, const CellBytes& bytesOf,
                const ByteRanks& ranks)
      : order_(order),
        bytesOf_(bytesOf),
        ranks_(ranks),
        entries_(order.size()),
        kinds_(order.size()) {}

  // Reads the cells of the positions visit[first] to visit[last - 1].
  void Fill(std::span<const std::uint32_t> visit, std::size_t first, std::size_t last) {
    std::span<const std::uint8_t> bytes;
    for (std::size_t k = first; k < last; ++k) {
      const std::uint32_t i = visit[k];
      if (!bytesOf_(order_[i], bytes)) {
        kinds_[i] = Kind::kDashes;
      } else if (bytes.empty()) {
        kinds_[i] = Kind::kEmpty;
      } else {
        kinds_[i] = Kind::kBytes;
        entries_[i] = {PrefixOf(bytes, ranks_), i};
      }
    }
  }

  // The row ids in their new order.
  std::vector<std::uint32_t> Sorted() {
    std::vector<std::uint32_t> dashes;
    std::vector<std::uint32_t> empty;
    std::size_t kept = 0;
    for (std::uint32_t i = 0; i < kinds_.size(); ++i) {
      if (kinds_[i] == Kind::kBytes) entries_[kept++] = entries_[i];
      if (kinds_[i] == Kind::kDashes) dashes.push_back(i);
      if (kinds_[i] == Kind::kEmpty) empty.push_back(i);
    }
    entries_.resize(kept);
    SortByPrefixes(entries_);
    OrderTiesOnTwoThreads();
    std::vector<std::uint32_t> sorted;
    sorted.reserve(order_.size());
    PreferLargePages(sorted.data(), order_.size() * sizeof(std::uint32_t));
    const auto add = [&](std::uint32_t position) { sorted.push_back(order_[position]); };
    if (ranks_.dashesFirst) std::for_each(dashes.begin(), dashes.end(), add);
    for (const Entry& entry : entries_) add(entry.position);
    if (!ranks_.dashesFirst) std::for_each(dashes.begin(), dashes.end(), add);
    std::for_each(empty.begin(), empty.end(), add);
    return sorted;
  }

 private:
  // Orders the runs of equal prefixes by their whole bytes, those of the first half of the
  // entries on this thread and the rest on another for a long list.
  void OrderTiesOnTwoThreads() {
    const std::size_t n = entries_.size();
    if (n < kParallelRows) {
      OrderTies(0, n);
      return;
    }
    std::size_t middle = n / 2;  // moved to where a run begins
    while (middle < n && entries_[middle].prefix == entries_[middle - 1].prefix) ++middle;
    RunOnTwoThreads([&] { OrderTies(0, middle); }, [&] { OrderTies(middle, n); });
  }

  // Orders each run of equal prefixes within entries [from, to) that cut their cells short by
  // the whole bytes; a run is in position order, so a stable sort keeps equal cells in it.
  void OrderTies(std::size_t from, std::size_t to) {
    std::vector<std::span<const std::uint8_t>> bytes;
    std::vector<std::uint32_t> byBytes;
    std::vector<Entry> run;
    for (std::size_t first = from; first < to;) {
      std::size_t last = first + 1;
      while (last < to && entries_[last].prefix == entries_[first].prefix) ++last;
      if (last - first > 1 && CutShort(entries_[first].prefix)) {
        bytes.resize(last - first);
        for (std::size_t k = first; k < last; ++k)
          bytesOf_(order_[entries_[k].position], bytes[k - first]);
        byBytes.resize(last - first);
        std::iota(byBytes.begin(), byBytes.end(), 0u);
        std::stable_sort(byBytes.begin(), byBytes.end(), [&](std::uint32_t a, std::uint32_t b) {
          return BytesLess(bytes[a], bytes[b], ranks_);
        });
        run.assign(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                   entries_.begin() + static_cast<std::ptrdiff_t>(last));
        for (std::size_t k = 0; k < run.size(); ++k) entries_[first + k] = run[byBytes[k]];
      }
      first = last;
    }
  }

  const std::vector<std::uint32_t>& order_;
  const CellBytes& bytesOf_;
  const ByteRanks& ranks_;
  LargeArray<Entry> entries_;  // by position until sorted
  LargeArray<Kind> kinds_;     // by position
};

}  // namespace

bool SortByCellBytes(std::vector<std::uint32_t>& order, std::span<const std::uint32_t> visit,
                     const CellBytes& bytesOf, const TextCollator& collator) {
  const std::optional<ByteRanks> ranks = RanksOf(collator);
  if (!ranks) return false;
  CellBytesSort sort(order, bytesOf, *ranks);
  const std::size_t n = visit.size();
  if (n < kParallelRows)
    sort.Fill(visit, 0, n);
  else
    RunOnTwoThreads([&] { sort.Fill(visit, 0, n / 2); }, [&] { sort.Fill(visit, n / 2, n); });
  order = sort.Sorted();
  return true;
}

}  // namespace vorlex
