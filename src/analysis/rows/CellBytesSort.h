#pragma once
// The order of a byte column ("full hex", "unknown") read from the records' bytes instead of its
// cells. A cell shows its bytes in hex, each byte followed by a space, so where the collator
// orders those characters one by one, the cells are in the order of their bytes, each byte read
// through the collator's order of the hex digits.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vorlex {

class TextCollator;

// The bytes that a byte column's cell shows, read from the record: bytesOf(row, bytes) sets
// `bytes` and returns true, or returns false for a row whose cell is "--" (a block's own row).
// It must be safe to call concurrently.
using CellBytes = std::function<bool(std::uint32_t row, std::span<const std::uint8_t>& bytes)>;

// Sorts `order` (row ids) stably by the compare rule of the cells that `bytesOf` gives, empty
// cells last. `visit` holds the positions of `order` in the sequence their bytes are read in
// (row order, which reads the records one after the other). False, with `order` left alone,
// when the collator does not order the cells byte by byte.
bool SortByCellBytes(std::vector<std::uint32_t>& order, std::span<const std::uint32_t> visit,
                     const CellBytes& bytesOf, const TextCollator& collator);

}  // namespace vorlex
