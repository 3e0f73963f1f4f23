#pragma once
// One row of the word list, held compactly: its cells are made on demand by RowSource.

#include <array>
#include <cstdint>

#include "text/Translate.h"

namespace vorlex {

// The columns of the word list, in order; column 0 shows the row's caption.
enum WordColumn : int {
  kColumnNumber = 0,   // "#"
  kColumnBlock = 1,    // "blk"
  kColumnInBlock = 2,  // "# in blk"
  kColumnX = 3,        // "x"
  kColumnLen = 4,      // "len"
  kColumnUnknown = 5,  // "unknown"
  kColumnDecoded = 6,  // "decoded"
  kColumnFullHex = 7,  // "full hex"
  kColumnCount = 8
};

// The column captions as written; every front end translates them when it shows them.
inline constexpr std::array<const char*, kColumnCount> kColumnCaptions = {
    N_("#"),   N_("blk"),     N_("# in blk"), N_("x"),
    N_("len"), N_("unknown"), N_("decoded"),  N_("full hex")};

struct WordRow {
  std::int32_t number;        // the RowCounter value the row took: its caption
  std::int32_t recordNumber;  // the record's place in its block from 1; 0 for a block header row
  std::uint32_t start;        // file offset of the full record's first byte
  std::uint32_t end;          // file offset just after the full record
  std::uint8_t block;         // 1 to kBlockCount
  bool blockHeader;           // a block header row rather than a word row
};

}  // namespace vorlex
