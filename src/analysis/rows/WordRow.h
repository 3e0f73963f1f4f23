#pragma once
// One row of the word list, held compactly: its cells are made on demand by RowSource.

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/Translate.h"

namespace vorlex {

// The columns of the word list, in order; column 0 shows the row's caption. The first
// kColumnCount columns are the list at rest and what the row writers write by default; the
// columns after them are shown on request.
enum WordColumn : int {
  kColumnNumber = 0,   // "#"
  kColumnBlock = 1,    // "blk"
  kColumnInBlock = 2,  // "# in blk"
  kColumnX = 3,        // "x"
  kColumnLen = 4,      // "len"
  kColumnUnknown = 5,  // "unknown"
  kColumnDecoded = 6,  // "decoded"
  kColumnFullHex = 7,  // "full hex"
  kColumnCount = 8,    // the columns at rest
  kColumnLetters = 8,  // "letters": the decoded word's length in UTF-16 code units
  kColumnOffset = 9,   // "offset": the record's offset in the file, in hex
  kColumnBytes = 10,   // "bytes": the record's length, its header included
  kAllColumnCount = 11
};

// The captions of all columns as written; every front end translates them when it shows them.
inline constexpr std::array<const char*, kAllColumnCount> kAllColumnCaptions = {
    N_("#"),       N_("blk"),      N_("# in blk"), N_("x"),      N_("len"),  N_("unknown"),
    N_("decoded"), N_("full hex"), N_("letters"),  N_("offset"), N_("bytes")};

// The captions of the columns at rest.
inline constexpr std::array<const char*, kColumnCount> kColumnCaptions = [] {
  std::array<const char*, kColumnCount> captions{};
  std::copy_n(kAllColumnCaptions.begin(), kColumnCount, captions.begin());
  return captions;
}();

// Whether a column holds a number in each word row ("#", "# in blk", "letters", "offset",
// "bytes"), which a sort from the header's menu orders by value rather than as text.
inline constexpr bool IsNumberColumn(int column) {
  return column == kColumnNumber || column == kColumnInBlock || column == kColumnLetters ||
         column == kColumnOffset || column == kColumnBytes;
}

// The character that opens and closes a block header row's "decoded" cell: a sort puts the cells
// that begin with it first.
inline constexpr char16_t kMarker = u'\x01';

struct WordRow {
  std::int32_t number;        // the RowCounter value the row took: its caption
  std::int32_t recordNumber;  // the record's place in its block from 1; 0 for a block header row
  std::uint32_t start;        // file offset of the full record's first byte
  std::uint32_t end;          // file offset just after the full record
  std::uint8_t block;         // 1 to kBlockCount
  bool blockHeader;           // a block header row rather than a word row
};

}  // namespace vorlex
