#include "rows/NumberSort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "format/LargePageAllocator.h"
#include "rows/TwoThreads.h"

namespace vorlex {

namespace {

constexpr int kRadixBits = 11;
constexpr std::size_t kRadixCount = std::size_t{1} << kRadixBits;
using Counts = std::array<std::size_t, kRadixCount + 1>;

// The bits in which some of the numbers differ from the first, from bit `low` up.
std::uint64_t DifferingBits(std::span<const std::uint64_t> numbers, int low) {
  std::uint64_t differ = 0;
  for (const std::uint64_t number : numbers) differ |= number ^ numbers.front();
  return low >= 64 ? 0 : differ & ~((std::uint64_t{1} << low) - 1);
}

// One stable pass of the numbers `from` into `to` by their bits [shift, shift + kRadixBits): each
// half of a long list counted and moved on a thread of its own, the first half's numbers of a
// bucket before the second half's.
void MoveByDigit(std::span<const std::uint64_t> from, std::span<std::uint64_t> to, int shift) {
  const std::size_t n = from.size();
  const bool twoThreads = n >= kParallelRows;
  const std::size_t half = twoThreads ? n / 2 : n;
  std::array<std::span<const std::uint64_t>, 2> parts{from.first(half), from.subspan(half)};
  std::array<Counts, 2> next{};
  auto count = [&](std::size_t part) {
    for (const std::uint64_t number : parts[part]) ++next[part][(number >> shift) % kRadixCount];
  };
  auto move = [&](std::size_t part) {
    for (const std::uint64_t number : parts[part])
      to[next[part][(number >> shift) % kRadixCount]++] = number;
  };
  if (twoThreads)
    RunOnTwoThreads([&] { count(0); }, [&] { count(1); });
  else
    count(0);
  std::size_t start = 0;
  for (std::size_t b = 0; b < kRadixCount; ++b)
    for (Counts& part : next) {
      const std::size_t numbers = part[b];
      part[b] = start;
      start += numbers;
    }
  if (twoThreads)
    RunOnTwoThreads([&] { move(0); }, [&] { move(1); });
  else
    move(0);
}

constexpr std::size_t kInsertionSize = 48;

void InsertionSort(std::span<std::uint64_t> numbers) {
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    const std::uint64_t number = numbers[i];
    std::size_t j = i;
    for (; j > 0 && numbers[j - 1] > number; --j) numbers[j] = numbers[j - 1];
    numbers[j] = number;
  }
}

// The buckets of one pass in place: bucket b holds [start[b], start[b + 1]).
struct Buckets {
  Counts start;
  int bits = 0;
  std::size_t Count() const { return std::size_t{1} << bits; }
  std::span<std::uint64_t> Of(std::span<std::uint64_t> numbers, std::size_t b) const {
    return numbers.subspan(start[b], start[b + 1] - start[b]);
  }
};

// Moves the numbers, which agree from bit `end` up, into the buckets of their highest bits that
// differ, a bucket for each value of them; returns the lowest of those bits, or -1 when all the
// numbers are equal. Fewer numbers take fewer bits, so that a bucket holds a few.
int Distribute(std::span<std::uint64_t> numbers, int end, Buckets& buckets) {
  std::uint64_t differ = DifferingBits(numbers, 0);
  if (end < 64) differ &= (std::uint64_t{1} << end) - 1;
  if (differ == 0) return -1;
  const int top = static_cast<int>(std::bit_width(differ));
  const int wanted =
      std::clamp(static_cast<int>(std::bit_width(numbers.size())) - 3, 4, kRadixBits);
  buckets.bits = std::min(top, wanted);
  const int shift = top - buckets.bits;
  const std::uint64_t mask = buckets.Count() - 1;
  const std::size_t count = buckets.Count();
  Counts next{};
  for (const std::uint64_t number : numbers) ++next[(number >> shift & mask) + 1];
  std::partial_sum(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(count) + 1,
                   next.begin());
  std::copy(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(count) + 1,
            buckets.start.begin());
  for (std::size_t b = 0; b < count; ++b) {
    while (next[b] < buckets.start[b + 1]) {
      std::uint64_t number = numbers[next[b]];
      for (std::size_t home = number >> shift & mask; home != b; home = number >> shift & mask)
        std::swap(number, numbers[next[home]++]);
      numbers[next[b]++] = number;
    }
  }
  return shift;
}

// Sorts numbers that agree in every bit from `end` up.
void SortInPlaceFrom(std::span<std::uint64_t> numbers, int end) {
  if (numbers.size() <= kInsertionSize) {
    InsertionSort(numbers);
    return;
  }
  Buckets buckets;
  const int shift = Distribute(numbers, end, buckets);
  if (shift < 0) return;
  for (std::size_t b = 0; b < buckets.Count(); ++b)
    if (buckets.start[b + 1] - buckets.start[b] > 1) SortInPlaceFrom(buckets.Of(numbers, b), shift);
}

}  // namespace

void SortNumbers(std::span<std::uint64_t> numbers, int sortedLowBits) {
  if (numbers.size() <= kNumberCopyLimit)
    SortNumbersByCopy(numbers, sortedLowBits);
  else
    SortNumbersInPlace(numbers);
}

void SortNumbersByCopy(std::span<std::uint64_t> numbers, int sortedLowBits) {
  if (numbers.size() <= kInsertionSize) {
    InsertionSort(numbers);
    return;
  }
  const std::uint64_t differ = DifferingBits(numbers, sortedLowBits);
  if (differ == 0) return;
  const int top = static_cast<int>(std::bit_width(differ));
  LargeArray<std::uint64_t> other(numbers.size());
  std::span<std::uint64_t> from = numbers;
  std::span<std::uint64_t> to = other;
  for (int shift = sortedLowBits; shift < top; shift += kRadixBits) {
    if ((differ >> shift) % kRadixCount == 0) continue;  // every number has the same bits there
    MoveByDigit(from, to, shift);
    std::swap(from, to);
  }
  if (from.data() != numbers.data()) std::copy(from.begin(), from.end(), numbers.begin());
}

void SortNumbersInPlace(std::span<std::uint64_t> numbers) {
  if (numbers.size() < kParallelRows) {
    SortInPlaceFrom(numbers, 64);
    return;
  }
  // One pass splits the numbers near their middle value, below a bucket of their highest bits
  // that differ or from it on, then each part is sorted on a thread of its own.
  const std::uint64_t differ = DifferingBits(numbers, 0);
  if (differ == 0) return;
  const int shift = std::max(0, static_cast<int>(std::bit_width(differ)) - kRadixBits);
  Counts below{};
  for (const std::uint64_t number : numbers) ++below[(number >> shift) % kRadixCount + 1];
  std::partial_sum(below.begin(), below.end(), below.begin());
  const std::size_t half = numbers.size() / 2;
  // The first bucket that reaches past the middle; split at whichever of its ends is nearer.
  std::size_t split = static_cast<std::size_t>(std::upper_bound(below.begin(), below.end(), half) -
                                               below.begin() - 1);
  if (split + 1 < below.size() && below[split + 1] - half < half - below[split]) ++split;
  const auto middle = std::partition(numbers.begin(), numbers.end(), [&](std::uint64_t number) {
    return (number >> shift) % kRadixCount < split;
  });
  const std::span<std::uint64_t> front(numbers.begin(), middle);
  const std::span<std::uint64_t> back(middle, numbers.end());
  RunOnTwoThreads([&] { SortInPlaceFrom(front, 64); }, [&] { SortInPlaceFrom(back, 64); });
}

}  // namespace vorlex
