#pragma once
// The bytes that the processor's cores pass between them as one. An object that several threads
// read for every row (a block's rows, its record index, what its cells are made from) takes
// lines of its own: sharing one with memory that another thread keeps writing would have each of
// those writes take the line away from the readers.

#include <cstddef>

namespace vorlex {

inline constexpr std::size_t kCacheLineBytes = 64;

}  // namespace vorlex
