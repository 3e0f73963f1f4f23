#pragma once
// The rows of the word list in the order they were added, with their cells made on demand.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RowSource.h"
#include "WordRow.h"

namespace vorlex {

class RowStore {
 public:
  void Clear();
  void Add(const std::shared_ptr<const RowSource>& source, const WordRow& row);

  std::size_t Size() const { return rows_.size(); }
  const WordRow& Row(std::size_t index) const { return rows_[index]; }
  // The bytes of the row's record (a block header row: its block's start byte): [start, end).
  struct ByteRange {
    std::uint32_t start;
    std::uint32_t end;
  };
  ByteRange Bytes(std::size_t index) const { return {rows_[index].start, rows_[index].end}; }
  std::u16string Cell(std::size_t index, int column) const;

 private:
  const RowSource& SourceOf(std::size_t index) const;

  // Rows of one analysis share one source: the sources with the first row each one made.
  std::vector<std::shared_ptr<const RowSource>> sources_;
  std::vector<std::size_t> sourceFirstRow_;
  std::vector<WordRow> rows_;
};

}  // namespace vorlex
