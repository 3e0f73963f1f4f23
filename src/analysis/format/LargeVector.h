#pragma once
// Large arrays that take large pages: the sorts of long lists and the record index fill arrays of
// many megabytes at once, and one page fault per 2 MB instead of one per 4 KB is a large part of
// their time.

#include <cstddef>
#include <vector>

#include "format/ByteImage.h"

namespace vorlex {

// A vector of n value-initialised elements whose memory was offered large pages before anything
// touched it.
template <typename T>
std::vector<T> LargeVector(std::size_t n) {
  std::vector<T> items;
  items.reserve(n);
  PreferLargePages(items.data(), n * sizeof(T));
  items.resize(n);
  return items;
}

}  // namespace vorlex
