#pragma once
// Work split over the machine's two cores: one half on the calling thread, the other on a
// thread of its own.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace vorlex {

// Runs `second` on another thread while this thread runs `first`, and rethrows a failure of
// either once both have ended.
template <typename First, typename Second>
void RunOnTwoThreads(First&& first, Second&& second) {
  std::exception_ptr failure;
  std::thread other([&] {
    try {
      second();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    first();
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failure) std::rethrow_exception(failure);
}

// Lists with fewer rows than this are ordered on one thread.
inline constexpr std::size_t kParallelRows = 1 << 15;

// Calls part(first, last) over [0, n): the second half on another thread for a long list.
template <typename Part>
void OverHalves(std::size_t n, Part&& part) {
  if (n < kParallelRows) {
    part(0, n);
    return;
  }
  RunOnTwoThreads([&] { part(0, n / 2); }, [&] { part(n / 2, n); });
}

// Sorts the two halves of a long list on two threads, then merges them; `less` must be a total
// order, so the result is the one a single sort gives.
template <typename Entry, typename Less>
void SortOnTwoThreads(std::vector<Entry>& entries, Less less) {
  if (entries.size() < kParallelRows) {
    std::sort(entries.begin(), entries.end(), less);
    return;
  }
  const auto middle = entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2);
  RunOnTwoThreads([&] { std::sort(entries.begin(), middle, less); },
                  [&] { std::sort(middle, entries.end(), less); });
  std::inplace_merge(entries.begin(), middle, entries.end(), less);
}

}  // namespace vorlex
