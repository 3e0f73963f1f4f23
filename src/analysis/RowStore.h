#pragma once
// The rows of the word list in the order they were added, with their cells made on demand.
// Rows are held block by block: a block's header row and its word rows are derived from the
// block's record index, so a row costs no memory beyond its record's start offset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BlockRecords.h"
#include "RowSource.h"
#include "WordRow.h"

namespace vorlex {

// The rows of one block: its block header row, then a word row for each of the first `records`
// records of its index (a record whose decoding failed has none).
struct BlockRows {
  std::shared_ptr<const RowSource> source;  // what the cells are made from
  std::shared_ptr<const BlockRecords> index;
  std::int32_t firstNumber = 0;  // the header row's number; the word rows take the next ones
  std::size_t records = 0;
};

class RowStore {
 public:
  void Clear();
  // Appends a block's rows at the end.
  void Add(BlockRows rows);

  std::size_t Size() const { return size_; }
  WordRow Row(std::size_t index) const;
  // The bytes of the row's record (a block header row: its block's start byte): [start, end).
  struct ByteRange {
    std::uint32_t start;
    std::uint32_t end;
  };
  ByteRange Bytes(std::size_t index) const;
  std::u16string Cell(std::size_t index, int column) const;

  // The largest row number and the largest record number among the rows (0 without rows),
  // from the blocks alone.
  std::int32_t LargestNumber() const;
  std::int32_t LargestRecordNumber() const;

 private:
  // The block that holds row `index`, and the row's place in it (0: the block header row).
  const BlockRows& Locate(std::size_t index, std::size_t& inBlock) const;
  static WordRow RowOf(const BlockRows& rows, std::size_t inBlock);

  std::vector<BlockRows> blocks_;
  std::vector<std::size_t> firstRow_;  // the store index of each block's header row
  std::size_t size_ = 0;
};

}  // namespace vorlex
