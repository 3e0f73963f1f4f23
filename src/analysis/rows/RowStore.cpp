/*
 * Turns a row id of the whole list into a block and a place in that block, then works out the
 * row's number, byte range and cells from that block's record index and source. Adding a block
 * only notes where its rows begin, and no row object is stored. The look-ups by id go through one
 * binary search and throw when the id is past the end, while the prefetch helpers ignore such an
 * id.
 */
#include "rows/RowStore.h"

#include <algorithm>
#include <stdexcept>

#include "rows/Prefetch.h"

namespace vorlex {

void RowStore::Clear() {
  blocks_.clear();
  firstRow_.clear();
  size_ = 0;
}

void RowStore::Add(BlockRows rows) {
  // The block's header row takes the current size as its id, so this must come before the size
  // grows. Blocks of 3 and 2 records get header ids 0 and 4, and the size ends at 7.
  firstRow_.push_back(size_);
  size_ += 1 + rows.records;
  blocks_.push_back(std::move(rows));
}

const BlockRows& RowStore::Locate(std::size_t index, std::size_t& inBlock) const {
  if (index >= size_) throw std::out_of_range("word list row");
  // Finds the first block that starts after the row and steps back one. With starts 0 and 4, row 5
  // gives the second block and place 1. The step back is valid because the first start is 0 and
  // the range check has ruled out an empty store.
  const auto it = std::upper_bound(firstRow_.begin(), firstRow_.end(), index) - 1;
  inBlock = index - *it;
  return blocks_[static_cast<std::size_t>(it - firstRow_.begin())];
}

bool RowStore::SymbolIndexes(std::size_t index, std::vector<std::uint16_t>& indexes) const {
  indexes.clear();
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  if (inBlock == 0) return false;
  rows.source->ForEachDecodedIndex(RowOf(rows, inBlock), [&indexes](std::size_t symbol) {
    indexes.push_back(static_cast<std::uint16_t>(symbol));
  });
  return true;
}

const std::u16string* RowStore::CommonSymbols() const {
  if (blocks_.empty()) return nullptr;
  const std::u16string& symbols = blocks_.front().source->Symbols();
  for (const BlockRows& rows : blocks_)
    if (rows.source->Symbols() != symbols) return nullptr;
  return &symbols;
}

WordRow RowStore::Row(std::size_t index) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  return RowOf(rows, inBlock);
}

WordRow RowStore::RowOf(const BlockRows& rows, std::size_t inBlock) {
  const BlockRecords& records = *rows.index;
  WordRow row{};
  row.number = rows.firstNumber + static_cast<std::int32_t>(inBlock);
  row.recordNumber = static_cast<std::int32_t>(inBlock);
  row.block = static_cast<std::uint8_t>(records.Block());
  row.blockHeader = inBlock == 0;
  if (row.blockHeader) {
    row.start = records.BlockStart();
    // A header row covers just the block's start byte.
    row.end = row.start + 1;
  } else {
    // Place 0 is the header, so word row 1 reads record 0 of the index.
    row.start = records.Start(inBlock - 1);
    row.end = records.End(inBlock - 1);
  }
  return row;
}

RowStore::ByteRange RowStore::Bytes(std::size_t index) const {
  const WordRow row = Row(index);
  return {row.start, row.end};
}

std::span<const std::uint8_t> RowStore::ByteSpan(std::size_t index) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  const WordRow row = RowOf(rows, inBlock);
  return {rows.source->ByteAddress(row.start), row.end - row.start};
}

const RowSource& RowStore::Source(std::size_t index) const {
  std::size_t inBlock;
  return *Locate(index, inBlock).source;
}

std::u16string RowStore::Cell(std::size_t index, int column) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  return rows.source->Cell(RowOf(rows, inBlock), column);
}

RowStore::SourcedRow RowStore::RowWithSource(std::size_t index) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  return {RowOf(rows, inBlock), rows.source.get()};
}

RowStore::RowCells RowStore::Cells(std::size_t index) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  const WordRow row = RowOf(rows, inBlock);
  RowCells cells;
  for (int column = 0; column < kColumnCount; ++column)
    cells[static_cast<std::size_t>(column)] = rows.source->Cell(row, column);
  return cells;
}

RowStore::ChosenCells RowStore::Cells(std::size_t index, std::span<const int> columns) const {
  // The result is a fixed array, and a longer column list would write past its end.
  if (columns.size() > kAllColumnCount) throw std::length_error("word list columns");
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  const WordRow row = RowOf(rows, inBlock);
  ChosenCells chosen;
  for (const int column : columns) chosen.cells[chosen.count++] = rows.source->Cell(row, column);
  return chosen;
}

void RowStore::PrefetchIndexEntry(std::size_t index) const {
  if (index >= size_) return;
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  if (inBlock > 0) PrefetchMemory(rows.index->StartAddress(inBlock - 1));
}

// Working out the row reads its index entry, which is why ForEach asks for that entry 16 rows
// earlier.
void RowStore::PrefetchRecordBytes(std::size_t index) const {
  if (index >= size_) return;
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  const WordRow row = RowOf(rows, inBlock);
  PrefetchMemory(rows.source->ByteAddress(row.start));
  // The end is exclusive. Asking for the last byte too covers a record that runs into another
  // cache line.
  if (row.end > row.start + 1) PrefetchMemory(rows.source->ByteAddress(row.end - 1));
}

std::int32_t RowStore::LargestNumber() const {
  // Rows are numbered in the order they are added, so the last row has the largest number.
  if (blocks_.empty()) return 0;
  return blocks_.back().firstNumber + static_cast<std::int32_t>(blocks_.back().records);
}

// Record numbers restart at 1 in each block, so the block with the most records decides.
std::int32_t RowStore::LargestRecordNumber() const {
  std::size_t largest = 0;
  for (const BlockRows& rows : blocks_) largest = std::max(largest, rows.records);
  return static_cast<std::int32_t>(largest);
}

}  // namespace vorlex
