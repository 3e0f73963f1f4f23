#pragma once
// The parts of one word record as values: its header byte with the x and len nibbles, the data
// length that the length rule gives, the unknown bytes and, for a record that spells a word,
// each position's symbol index with the symbol it stands for. Made for one record at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "rows/RowStore.h"

namespace vorlex {

struct RecordPart {
  std::u16string caption;  // in the user's language
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::u16string value;
};

// The parts of the record of word row `row` (not a block header row), in this order: header
// byte, x, len, data length, unknown bytes, then one part per position of a word's data (the
// byte of its base digit).
std::vector<RecordPart> RecordParts(const RowStore& rows, std::size_t row);

}  // namespace vorlex
