#pragma once
// The order of the word list after a click on a column header: a stable sort by the clicked
// column, then a stable sort by the column "blk".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rows/TextCollator.h"

namespace vorlex {

// The compare rule for column c of two rows' texts a and b: for the caption (c = 0) only the
// text comparison; for cells an empty cell goes after everything (+1 even against another
// empty cell), then a cell beginning with U+0001 goes first, then the text comparison.
int CompareCells(std::u16string_view a, std::u16string_view b, int column,
                 const TextCollator& collator);

class RowOrder {
 public:
  // The caption (column 0) or cell of a row, by row id. A long list makes its cells on two
  // threads at once, so it must be safe to call concurrently.
  using CellText = std::function<std::u16string(std::uint32_t row, int column)>;

  explicit RowOrder(const TextCollator& collator) : collator_(collator) {}

  // One column click over `order` (row ids in display order): sets SortColumn to column, sorts,
  // sets it to 1 and sorts again. Each sort is stable with "compare < 0" as its less-than.
  void ColumnClick(std::vector<std::uint32_t>& order, const CellText& cell, int column);

  // The column the last sort ordered by: 0 until the first click, then 1.
  int SortColumn() const { return sortColumn_; }

 private:
  class FewKeys;
  class PrefixSort;
  void Sort(std::vector<std::uint32_t>& order, const CellText& cell) const;
  bool SortByFewKeys(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell) const;
  void SortByPrefixes(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell) const;

  const TextCollator& collator_;
  int sortColumn_ = 0;
};

}  // namespace vorlex
