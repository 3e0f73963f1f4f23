#pragma once
// Writes word-list rows in a chosen order as words, TSV, CSV, the JSON "rows" array or JSON
// lines. The
// window's copy and export and vorlex-dump share it, so both give the same bytes for the same
// rows.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rows/RowStore.h"
#include "writers/Utf8Output.h"

namespace vorlex {

enum class RowsFormat { kWords, kTsv, kCsv, kJson };

class RowsWriter {
 public:
  // order: row ids of `rows` in display order.
  RowsWriter(Utf8Output& out, const RowStore& rows, std::span<const std::uint32_t> order)
      : out_(out), rows_(rows), order_(order) {}
  // Every row of `rows` in record order, their ids made a piece at a time rather than held for
  // all rows (4 bytes a row of a large file).
  RowsWriter(Utf8Output& out, const RowStore& rows) : out_(out), rows_(rows), recordOrder_(true) {}

  // The columns that TSV, CSV, the JSON rows and JSON lines write, in this order (any of the
  // kAllColumnCount columns, each at most once); by default the kColumnCount columns at rest.
  void SetColumns(std::vector<int> columns);
  // An order out of record order with more rows than this is formatted a piece at a time in row
  // id order (PieceText); a shorter one as it comes, its record index and bytes lying close
  // enough to be read faster so. By default kRowIdOrderAbove.
  void FormatInRowIdOrderAbove(std::size_t rows) { rowIdOrderAbove_ = rows; }
  static constexpr std::size_t kRowIdOrderAbove = std::size_t{1} << 22;
  static std::vector<int> DefaultColumns();

  // The whole output of one format: words and the JSON array stand alone, TSV and CSV start with
  // a line of the translated column captions. JSON is {"rows": [...]}.
  void Write(RowsFormat format);

  // One decoded word a line, block header rows left out; control characters as their visible
  // pictures, so that every word stays on its line.
  void Words();
  // The caption line and one line per row, tab-separated, with the TSV escapes.
  void Tsv();
  // One row as in Tsv(), without the caption line.
  void TsvRow(std::uint32_t row);
  // RFC 4180: the caption line and the rows, CRLF line ends, a field in double quotes when it
  // holds a quote, a comma or a line break.
  void Csv();
  // "rows": followed by the array of rows, each an array of eight JSON strings.
  void JsonRows();
  // One JSON object a line per row, its cells keyed by the column captions as written (not
  // translated), so that a script finds the same keys in every language.
  void JsonLines();

  // The captions of the columns at rest, translated.
  static std::vector<std::u16string> Captions();
  // The captions of the chosen columns, translated.
  std::vector<std::u16string> ColumnCaptions() const;
  // A JSON string: the text in double quotes with the JSON escapes.
  static void JsonString(Utf8Output& out, std::u16string_view text);
  // A row's cells as a JSON array of strings.
  static void JsonArray(Utf8Output& out, std::span<const std::u16string> cells);
  // One TSV line: the cells with the TSV escapes, a tab between them.
  static void TsvLine(Utf8Output& out, std::span<const std::u16string> cells);

 private:
  template <typename WriteRow>
  void EachRow(WriteRow&& writeRow);
  // EachRow for an order out of record order.
  template <typename WriteRow>
  void EachSortedRow(WriteRow& writeRow);
  template <typename Here, typename There, typename After>
  void InPairsOfPieces(std::size_t n, std::size_t pieceRows, Here&& here, There&& there,
                       After&& after);
  std::size_t RowCount() const { return recordOrder_ ? rows_.Size() : order_.size(); }
  // The ids of the rows at places first to last: a part of the order, or made in `ids`.
  std::span<const std::uint32_t> Ids(std::size_t first, std::size_t last,
                                     std::vector<std::uint32_t>& ids) const;

  RowStore::ChosenCells CellsOf(std::uint32_t row) const { return rows_.Cells(row, columns_); }
  static void CsvLine(Utf8Output& out, std::span<const std::u16string> cells);
  static void CsvField(Utf8Output& out, std::u16string_view text);

  Utf8Output& out_;
  const RowStore& rows_;
  std::span<const std::uint32_t> order_;
  bool recordOrder_ = false;
  std::size_t rowIdOrderAbove_ = kRowIdOrderAbove;
  std::vector<int> columns_ = DefaultColumns();
};

}  // namespace vorlex
