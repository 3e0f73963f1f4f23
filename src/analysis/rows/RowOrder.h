#pragma once
// The order of the word list after a click on a column header: a stable sort by the clicked
// column, then a stable sort by the column "blk". Beside it, the sorts of the header's menu:
// either direction, number columns by value, with the blocks kept together or not.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rows/CellBytesSort.h"
#include "rows/RowSource.h"
#include "rows/SortEntry.h"
#include "rows/TextCollator.h"
#include "rows/WordRow.h"

namespace vorlex {
class RowStore;
}

namespace vorlex {

// The compare rule for column c of two rows' texts a and b: for the caption (c = 0) only the
// text comparison; for cells an empty cell goes after everything (+1 even against another
// empty cell), then a cell beginning with U+0001 goes first, then the text comparison.
int CompareCells(std::u16string_view a, std::u16string_view b, int column,
                 const TextCollator& collator);

enum class SortDirection { kAscending, kDescending };

// A sort chosen from the header's menu.
struct SortChoice {
  int column = kColumnNumber;
  SortDirection direction = SortDirection::kAscending;
  // On: the rows stay grouped by block in block order, each block's own row first, and are
  // sorted within their block. Off: one sort over the whole list.
  bool blocksTogether = true;
};

// What a cell of a number column ("#", "# in blk", "letters", "offset", "bytes") sorts by:
// 0 for a cell that holds no number (a block header row's "--"), else the number plus one.
std::uint64_t NumberKey(std::u16string_view cell, int column);

class RowOrder {
 public:
  // The caption (column 0) or cell of a row, by row id. A long list makes its cells on two
  // threads at once, so it must be safe to call concurrently.
  using CellText = std::function<std::u16string(std::uint32_t row, int column)>;

  // The decoded words of the rows as symbol indexes: a sort by "decoded" then makes each key
  // from the symbols' prepared weights (SymbolWeights) instead of collating the cell, where
  // the collator allows it. indexesOf(row, indexes) puts the row's indexes (from 1, into
  // `symbols`) into `indexes` and returns true when its decoded cell is exactly those symbols,
  // false for a row whose cell is read through CellText (a block header row). Like CellText it
  // must be safe to call concurrently.
  struct DecodedSymbols {
    std::u16string symbols;
    std::function<bool(std::uint32_t row, std::vector<std::uint16_t>& indexes)> indexesOf;
    // The records of a run of rows: row k of the run (from 0) spells its word from data[k],
    // decoded by codes[k]; codes[k] is null for a row read through indexesOf alone (a block
    // header row).
    struct Records {
      std::vector<std::span<const std::uint8_t>> data;
      std::vector<const RowSource::CodeIndexes*> codes;
    };
    // Optional: the records of the rows `first` to `last` - 1 (in id order) into `records`, so
    // that a key is made straight from a word's bytes. One pass over the records, one after the
    // other, that looks no row up. Like indexesOf it must be safe to call concurrently.
    std::function<void(std::uint32_t first, std::uint32_t last, Records& records)> recordsOf;
  };

  explicit RowOrder(const TextCollator& collator) : collator_(collator) {}

  // Sorts by "decoded" read the words through `symbols` from now on; nothing: through the cells.
  void SetDecodedSymbols(std::optional<DecodedSymbols> symbols) {
    decodedSymbols_ = std::move(symbols);
  }
  // Sorts by a byte column ("full hex", "unknown") read its cells' bytes through `bytes` from
  // now on; nothing: through the cells.
  void SetCellBytes(int column, CellBytes bytes);
  // Where the list's blocks begin from now on: the row id of each block's own row, in block
  // order, its word rows following it up to the next block's own row (RowStore's rows). The rows
  // of one block show the same "blk" cell, so the passes that order by block then read one cell a
  // block instead of one a row, and a click on "decoded" read by its symbols orders the blocks and
  // the words in one sort. Nothing: the passes read every row's cell.
  void SetBlockStarts(std::vector<std::uint32_t> ownRows) { blockStarts_ = std::move(ownRows); }
  // The entries of the words of the list, made while its rows were read with a collator of this
  // one's rules, for the next column click alone: a click on "decoded" takes them instead of
  // making them where they fit the list (in row order, read with the same symbols), and any
  // click or sort from the menu lets them go.
  void SetPreparedEntries(PreparedEntries entries) { preparedEntries_ = std::move(entries); }

  // One column click over `order` (row ids in display order): sets SortColumn to column, sorts,
  // sets it to 1 and sorts again. Each sort is stable with "compare < 0" as its less-than.
  void ColumnClick(std::vector<std::uint32_t>& order, const CellText& cell, int column);

  // A sort from the header's menu over `order`. Every mode is stable: rows that compare equal
  // keep their order in `order`. Number columns are ordered by value; any other column by the
  // compare rule, descending being its mirror image (empty cells first, marked cells last).
  // With the blocks together, a last stable sort groups the rows by block, each block's header
  // row first.
  void SortFromMenu(std::vector<std::uint32_t>& order, const CellText& cell, SortChoice choice);

  // The column the last sort ordered by: 0 until the first click, then 1 (also after a menu
  // sort with the blocks together; the menu's column after one across the blocks).
  int SortColumn() const { return sortColumn_; }

 private:
  class BlockRanking;
  class FewKeys;
  class PrefixSort;
  class SymbolSort;
  void Sort(std::vector<std::uint32_t>& order, const CellText& cell) const;
  void SortByNumbers(std::vector<std::uint32_t>& order, const CellText& cell) const;
  void GroupByBlock(std::vector<std::uint32_t>& order, const CellText& cell) const;
  bool SortByFewKeys(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell) const;
  void SortByPrefixes(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell) const;
  bool SortBySymbols(std::vector<std::uint32_t>& order, bool byRow, const CellText& cell,
                     const DecodedSymbols& words, const BlockRanking* blocks = nullptr,
                     PreparedEntries* prepared = nullptr) const;
  const CellBytes& CellBytesOfColumn(int column) const;
  BlockRanking RankBlocks(const CellText& cell, bool byNumber) const;
  void SortByBlockPlaces(std::vector<std::uint32_t>& order, const CellText& cell,
                         bool ownRowFirst) const;

  const TextCollator& collator_;
  int sortColumn_ = 0;
  std::optional<DecodedSymbols> decodedSymbols_;
  CellBytes fullHexBytes_;
  CellBytes unknownBytes_;
  std::vector<std::uint32_t> blockStarts_;
  std::optional<PreparedEntries> preparedEntries_;
};

// The decoded words of `rows` for RowOrder::SetDecodedSymbols; nothing when the blocks were
// decoded with different symbol texts. `rows` must outlive its use.
std::optional<RowOrder::DecodedSymbols> DecodedSymbolsOf(const RowStore& rows);

// The bytes of a byte column's cells ("full hex", "unknown") read from the records of `rows`, for
// RowOrder::SetCellBytes. `rows` must outlive its use.
CellBytes CellBytesOf(const RowStore& rows, int column);

// Lets `order` read `rows` without making their cells wherever it can: the decoded words by their
// symbols, the byte columns by their bytes and the blocks by where they begin. `onRead`, when
// given, is called before each such read of a row (a sort's progress); it must be safe to call
// concurrently.
void ReadRowsDirectly(RowOrder& order, const RowStore& rows,
                      const std::function<void()>& onRead = {});

}  // namespace vorlex
