#include "rows/NumberSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rows/TwoThreads.h"

namespace vorlex {
namespace {

// Lists of numbers of the kinds the word list's sorts make: spread over all 64 bits, agreeing in
// their top bits (a rank and a block), in a few values, all equal, descending, and keys above
// positions that ascend.
struct NumberKind {
  const char* name;
  std::function<std::uint64_t(std::mt19937_64&, std::size_t)> make;
};

const std::vector<NumberKind>& Kinds() {
  static const std::vector<NumberKind> kinds{
      {"spread", [](std::mt19937_64& random, std::size_t) { return random(); }},
      {"same top bits",
       [](std::mt19937_64& random, std::size_t) {
         return std::uint64_t{0x5A} << 56 | random() % (std::uint64_t{1} << 30);
       }},
      {"few values", [](std::mt19937_64& random, std::size_t) { return random() % 5 * 1000003; }},
      {"all equal", [](std::mt19937_64&, std::size_t) { return std::uint64_t{42}; }},
      {"descending",
       [](std::mt19937_64&, std::size_t i) { return (std::uint64_t{1} << 40) - i * 977; }},
  };
  return kinds;
}

TEST(SortNumbers, BothWaysGiveTheOrderOfAComparisonSort) {
  std::mt19937_64 random(7);
  const std::size_t sizes[] = {0, 1, 2, 47, 48, 49, 1000, 5000, kParallelRows + 1001};
  for (const NumberKind& kind : Kinds())
    for (const std::size_t size : sizes) {
      std::vector<std::uint64_t> numbers(size);
      for (std::size_t i = 0; i < size; ++i) numbers[i] = kind.make(random, i);
      std::vector<std::uint64_t> expected = numbers;
      std::sort(expected.begin(), expected.end());
      const std::string where = std::string(kind.name) + ", " + std::to_string(size);
      std::vector<std::uint64_t> byCopy = numbers;
      SortNumbersByCopy(byCopy, 0);
      EXPECT_EQ(byCopy, expected) << "by copy: " << where;
      std::vector<std::uint64_t> inPlace = numbers;
      SortNumbersInPlace(inPlace);
      EXPECT_EQ(inPlace, expected) << "in place: " << where;
    }
}

// Keys above positions that ascend, as a sort's entries stand before sorting: ordering the bits
// above the positions alone gives the full order, equal keys keeping their positions' order.
TEST(SortNumbers, PositionsInOrderBelowTheKeysStayInOrder) {
  std::mt19937_64 random(11);
  constexpr int kPositionBits = 17;
  for (const std::size_t size : {std::size_t{300}, kParallelRows + 77}) {
    std::vector<std::uint64_t> numbers(size);
    for (std::size_t i = 0; i < size; ++i)
      numbers[i] = (random() % 3000) << kPositionBits | i;  // many keys repeat
    std::vector<std::uint64_t> expected = numbers;
    std::sort(expected.begin(), expected.end());
    std::vector<std::uint64_t> sorted = numbers;
    SortNumbers(sorted, kPositionBits);
    EXPECT_EQ(sorted, expected) << size;
  }
}

}  // namespace
}  // namespace vorlex
