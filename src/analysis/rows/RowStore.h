#pragma once
// The rows of the word list in the order they were added, with their cells made on demand.
// Rows are held block by block: a block's header row and its word rows are derived from the
// block's record index, so a row costs no memory beyond its record's start offset.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "format/BlockRecords.h"
#include "format/CacheLine.h"
#include "rows/RowSource.h"
#include "rows/WordRow.h"

namespace vorlex {

// The rows of one block: its block header row, then a word row for each of the first `records`
// records of its index (a record whose decoding failed has none). Every cell reads it, on both
// threads of a long list's writer, so it takes cache lines of its own.
struct alignas(kCacheLineBytes) BlockRows {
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
  // The rows that are not block header rows.
  std::size_t WordRowCount() const { return size_ - blocks_.size(); }
  // The blocks' rows in the order they were added, for passes over every record.
  std::span<const BlockRows> Blocks() const { return blocks_; }
  // The row id of each block's own row (its block header row), in the same order; block k's word
  // rows follow it.
  std::span<const std::size_t> OwnRows() const { return firstRow_; }
  WordRow Row(std::size_t index) const;
  // The bytes of the row's record (a block header row: its block's start byte): [start, end).
  struct ByteRange {
    std::uint32_t start;
    std::uint32_t end;
  };
  ByteRange Bytes(std::size_t index) const;
  // Those bytes as the image holds them.
  std::span<const std::uint8_t> ByteSpan(std::size_t index) const;
  // What the row's cells are made from.
  const RowSource& Source(std::size_t index) const;
  // The row and what its cells are made from, from one look-up.
  struct SourcedRow {
    WordRow row;
    const RowSource* source;
  };
  SourcedRow RowWithSource(std::size_t index) const;
  std::u16string Cell(std::size_t index, int column) const;
  // All cells of a row, the caption first, from one look-up of its record.
  using RowCells = std::array<std::u16string, kColumnCount>;
  RowCells Cells(std::size_t index) const;
  // The cells of the chosen columns, in their order, from one look-up of its record.
  struct ChosenCells {
    std::array<std::u16string, kAllColumnCount> cells;
    std::size_t count = 0;
    std::span<const std::u16string> Span() const { return {cells.data(), count}; }
  };
  ChosenCells Cells(std::size_t index, std::span<const int> columns) const;
  // Calls onSymbol(code unit) for each character of the row's decoded word, without making the
  // cell: for searching every row. False, and no call, for a block header row.
  template <typename OnSymbol>
  bool ForEachDecoded(std::size_t index, OnSymbol&& onSymbol) const;
  // Puts the symbol indexes (from 1) of the row's decoded word into `indexes`, replacing what
  // it held: the decoded cell is exactly those symbols. False, and `indexes` empty, for a block
  // header row.
  bool SymbolIndexes(std::size_t index, std::vector<std::uint16_t>& indexes) const;
  // The symbol text every block's words are decoded with; null without blocks or when blocks
  // were decoded with different ones.
  const std::u16string* CommonSymbols() const;

  // Calls visit(row id) for each row id of `order`, in that sequence. Rows in a sorted order lie
  // all over the record index and the byte image: the index entries and record bytes of the rows
  // a little ahead are asked for early, so that their reads overlap.
  template <typename Visit>
  void ForEach(std::span<const std::uint32_t> order, Visit&& visit) const;

  // Calls visit(row id, block's rows, record index from 0) for each word row with an id in
  // [from, to), in id order or, when `backwards`, from last to first; block header rows are left
  // out. A pass over many rows, block by block, without looking each one up.
  template <typename Visit>
  void ForEachWordRow(std::size_t from, std::size_t to, Visit&& visit,
                      bool backwards = false) const;
  // The same over every word row.
  template <typename Visit>
  void ForEachWordRow(Visit&& visit, bool backwards = false) const {
    ForEachWordRow(0, size_, std::forward<Visit>(visit), backwards);
  }

  // The largest row number and the largest record number among the rows (0 without rows),
  // from the blocks alone.
  std::int32_t LargestNumber() const;
  std::int32_t LargestRecordNumber() const;

 private:
  // The block that holds row `index`, and the row's place in it (0: the block header row).
  const BlockRows& Locate(std::size_t index, std::size_t& inBlock) const;
  static WordRow RowOf(const BlockRows& rows, std::size_t inBlock);
  void PrefetchIndexEntry(std::size_t index) const;
  void PrefetchRecordBytes(std::size_t index) const;

  std::vector<BlockRows> blocks_;
  std::vector<std::size_t> firstRow_;  // the store index of each block's header row
  std::size_t size_ = 0;
};

template <typename OnSymbol>
bool RowStore::ForEachDecoded(std::size_t index, OnSymbol&& onSymbol) const {
  std::size_t inBlock;
  const BlockRows& rows = Locate(index, inBlock);
  if (inBlock == 0) return false;
  rows.source->ForEachDecoded(RowOf(rows, inBlock), onSymbol);
  return true;
}

template <typename Visit>
void RowStore::ForEach(std::span<const std::uint32_t> order, Visit&& visit) const {
  constexpr std::size_t kAhead = 16;  // rows between asking for a row's bytes and reading them
  const std::size_t n = order.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) PrefetchIndexEntry(order[i + 2 * kAhead]);
    if (i + kAhead < n) PrefetchRecordBytes(order[i + kAhead]);
    visit(order[i]);
  }
}

template <typename Visit>
void RowStore::ForEachWordRow(std::size_t from, std::size_t to, Visit&& visit,
                              bool backwards) const {
  to = std::min(to, size_);
  const std::size_t blocks = blocks_.size();
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::size_t b = backwards ? blocks - 1 - k : k;
    const BlockRows& rows = blocks_[b];
    // Word row r of the block (from 0) has the id firstRow_[b] + 1 + r.
    const std::size_t firstWord = firstRow_[b] + 1;
    const std::size_t begin = from > firstWord ? from - firstWord : 0;
    const std::size_t end = std::min(rows.records, to - std::min(to, firstWord));
    for (std::size_t r = begin; r < end; ++r) {
      const std::size_t record = backwards ? end - 1 - (r - begin) : r;
      visit(firstWord + record, rows, record);
    }
  }
}

}  // namespace vorlex
