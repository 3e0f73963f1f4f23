#pragma once
// How often each value occurs, for small whole values (lengths, nibbles, bytes): one counter per
// value up to the largest seen, so its size follows the values and never the number of records.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlex {

class Histogram {
 public:
  void Add(std::uint32_t value) {
    if (value >= counts_.size()) counts_.resize(value + 1u, 0);
    ++counts_[value];
  }
  // Adds `count` occurrences of `value` at once.
  void Add(std::uint32_t value, std::uint64_t count) {
    if (count == 0) return;
    if (value >= counts_.size()) counts_.resize(value + 1u, 0);
    counts_[value] += count;
  }

  std::uint64_t Count(std::uint32_t value) const {
    return value < counts_.size() ? counts_[value] : 0;
  }
  // The largest value that occurs plus one (0 when none occurs).
  std::uint32_t End() const { return static_cast<std::uint32_t>(counts_.size()); }
  std::uint64_t Total() const;
  bool Empty() const { return counts_.empty(); }

  // Calls visit(value, count) for each value that occurs, in ascending order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t value = 0; value < counts_.size(); ++value)
      if (counts_[value] != 0) visit(static_cast<std::uint32_t>(value), counts_[value]);
  }

 private:
  std::vector<std::uint64_t> counts_;  // grows to the largest value seen, never shrinks
};

}  // namespace vorlex
