#pragma once
// Sorts 64-bit numbers by their bits rather than by comparisons: the sorts of the word list pack
// each row's key and position into one such number.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlex {

// Lists up to this long are sorted through a second array of their length; longer ones in place,
// so that the largest lists take no second copy.
inline constexpr std::size_t kNumberCopyLimit = std::size_t{1} << 22;

// Sorts `numbers` ascending. They must already ascend in their lowest `sortedLowBits` bits
// wherever they agree in all the bits above (positions in a list, below the key of each row):
// only the bits above are then ordered. A long list is sorted on two threads.
void SortNumbers(std::span<std::uint64_t> numbers, int sortedLowBits = 0);

// The two ways SortNumbers takes. Through a second array: a stable pass for each 11 bits that
// differ between the numbers, from the lowest above `sortedLowBits` up.
void SortNumbersByCopy(std::span<std::uint64_t> numbers, int sortedLowBits);
// In place: the numbers go into buckets by their highest bits that differ, each bucket on with
// the bits below, and buckets of a few numbers are finished by insertion.
void SortNumbersInPlace(std::span<std::uint64_t> numbers);

}  // namespace vorlex
