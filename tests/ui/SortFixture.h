#pragma once
// The small dictionary the word-list tests sort, and the "#" texts of rows by their numbers.

#include <QStringList>
#include <cstdint>
#include <initializer_list>

#include "format/ByteImage.h"

namespace vorlex::ui::testing {

// Rows, numbered as the analysis adds them:
//   block 1:  1 header, 2 "delta", 3 "Alpha", 4 a record that is not decoded (x nibble 8),
//             5 "beta";
//   block 2:  6 header, 7 "gamma", 8 "ALPHA", 9 "Beta", 10 "alpha", 11 a one-byte record;
//   block 10: 12 header, 13 "ad" (with another start byte than 0xC0 the Open stops there).
ByteImage SortFixture(std::uint8_t tenthStart = 0xC0);

// The "#" cells of the rows numbered `rows`: "00001" and so on.
QStringList Numbers(std::initializer_list<int> rows);

}  // namespace vorlex::ui::testing
