#include "writers/RowsWriter.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

#include "rows/TwoThreads.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/PieceText.h"

namespace vorlex {

namespace {
using Escape = Utf8Output::Escape;

// Long lists are formatted on two threads, in pieces of this many rows.
constexpr std::size_t kPieceRows = 1 << 14;
// A sorted order is formatted in longer pieces, of up to this many rows: the more rows a piece
// holds, the closer together lie the rows it reads in row id order. A piece is held as text, so
// it takes at most an eighth of the list (and no fewer rows than a piece in record order).
constexpr std::size_t kSortedPieceRows = std::size_t{1} << 18;

std::size_t SortedPieceRows(std::size_t rows) {
  return std::clamp(rows / 8, kPieceRows, kSortedPieceRows);
}

// What stands before each cell of a JSON line, up to its opening quote: `{"#": "`, then
// `", "blk": "` and so on.
std::vector<std::string> JsonLineKeys(std::span<const int> columns) {
  std::vector<std::string> keys(columns.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    Utf8Output key(keys[k]);
    key.Raw(k == 0 ? "{" : "\", ");
    RowsWriter::JsonString(key, Utf8ToUtf16(kAllColumnCaptions.at(columns[k])));
    key.Raw(": \"");
  }
  return keys;
}
}  // namespace

std::vector<int> RowsWriter::DefaultColumns() {
  std::vector<int> columns(kColumnCount);
  std::iota(columns.begin(), columns.end(), 0);
  return columns;
}

void RowsWriter::SetColumns(std::vector<int> columns) {
  if (columns.empty()) throw std::invalid_argument("no word list column");
  std::vector<bool> taken(kAllColumnCount);
  for (const int column : columns) {
    if (column < 0 || column >= kAllColumnCount || taken[column])
      throw std::invalid_argument("word list columns");
    taken[column] = true;
  }
  columns_ = std::move(columns);
}

std::vector<std::u16string> RowsWriter::Captions() {
  std::vector<std::u16string> captions;
  for (const char* caption : kColumnCaptions) captions.push_back(Translate(caption));
  return captions;
}

std::vector<std::u16string> RowsWriter::ColumnCaptions() const {
  std::vector<std::u16string> captions;
  for (const int column : columns_) captions.push_back(Translate(kAllColumnCaptions.at(column)));
  return captions;
}

std::span<const std::uint32_t> RowsWriter::Ids(std::size_t first, std::size_t last,
                                               std::vector<std::uint32_t>& ids) const {
  if (!recordOrder_) return order_.subspan(first, last - first);
  ids.resize(last - first);
  std::iota(ids.begin(), ids.end(), static_cast<std::uint32_t>(first));
  return ids;
}

// Calls writeRow(out, row id, place in the order) for the rows in order. Of each two pieces of a
// long list, this thread writes the first straight to the output while another thread formats
// the second into a string, which is copied out after it; the bytes are those of one thread.
template <typename WriteRow>
void RowsWriter::EachRow(WriteRow&& writeRow) {
  if (!recordOrder_ && order_.size() > rowIdOrderAbove_ &&
      !std::is_sorted(order_.begin(), order_.end())) {
    EachSortedRow(writeRow);
    return;
  }
  const std::size_t n = RowCount();
  auto format = [&](Utf8Output& out, std::size_t first, std::size_t last,
                    std::vector<std::uint32_t>& ids) {
    std::size_t place = first;
    rows_.ForEach(Ids(first, last, ids), [&](std::uint32_t row) { writeRow(out, row, place++); });
  };
  std::vector<std::uint32_t> ids, otherIds;  // for the record order
  if (n <= 2 * kPieceRows) {
    format(out_, 0, n, ids);
    return;
  }
  std::string formatted;
  InPairsOfPieces(
      n, kPieceRows, [&](std::size_t first, std::size_t last) { format(out_, first, last, ids); },
      [&](std::size_t first, std::size_t last) {
        formatted.clear();
        Utf8Output piece(formatted);
        format(piece, first, last, otherIds);
      },
      [&] { out_.Raw(formatted); });
}

// Of each two pieces of [0, n), pieceRows rows each, calls here(first, last) for the first on this
// thread while there(first, last) takes the second on another, then after(). Once the output
// failed (a closed pipe), the rest would only be formatted to be dropped.
template <typename Here, typename There, typename After>
void RowsWriter::InPairsOfPieces(std::size_t n, std::size_t pieceRows, Here&& here, There&& there,
                                 After&& after) {
  for (std::size_t first = 0; first < n && !out_.Failed(); first += 2 * pieceRows) {
    const std::size_t middle = std::min(first + pieceRows, n);
    const std::size_t last = std::min(middle + pieceRows, n);
    RunOnTwoThreads([&] { here(first, middle); }, [&] { there(middle, last); });
    after();
  }
}

// The same for an order out of record order. Each piece is formatted in row id order
// (PieceText), its rows then read at ascending addresses rather than all over the record index
// and the byte image, and written out in display order: this thread writes its piece while the
// other thread's piece waits for it.
template <typename WriteRow>
void RowsWriter::EachSortedRow(WriteRow& writeRow) {
  const std::size_t n = order_.size();
  const std::size_t pieceRows = SortedPieceRows(n);
  auto format = [&](std::size_t first, std::size_t last, PieceText& text) {
    text.Make(rows_, order_.subspan(first, last - first),
              [&](Utf8Output& out, std::uint32_t row, std::size_t place) {
                writeRow(out, row, first + place);
              });
  };
  PieceText text, otherText;
  if (n <= 2 * pieceRows) {
    format(0, n, text);
    text.WriteTo(out_);
    return;
  }
  InPairsOfPieces(
      n, pieceRows,
      [&](std::size_t first, std::size_t last) {
        format(first, last, text);
        text.WriteTo(out_);
      },
      [&](std::size_t first, std::size_t last) { format(first, last, otherText); },
      [&] { otherText.WriteTo(out_); });
}

void RowsWriter::Write(RowsFormat format) {
  switch (format) {
    case RowsFormat::kWords:
      Words();
      return;
    case RowsFormat::kTsv:
      Tsv();
      return;
    case RowsFormat::kCsv:
      Csv();
      return;
    case RowsFormat::kJson:
      out_.Raw("{");
      JsonRows();
      out_.Raw("}\n");
      return;
  }
}

void RowsWriter::Words() {
  EachRow([this](Utf8Output& out, std::uint32_t row, std::size_t) {
    const RowStore::SourcedRow sourced = rows_.RowWithSource(row);
    if (sourced.row.blockHeader) return;
    out.Text(sourced.source->Cell(sourced.row, kColumnDecoded), Escape::kVisible);
    out.EndText(Escape::kVisible);
    out.Raw("\n");
  });
}

void RowsWriter::TsvLine(Utf8Output& out, std::span<const std::u16string> cells) {
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) out.Raw("\t");
    out.Text(cells[column], Escape::kTsv);
    out.EndText(Escape::kTsv);
  }
  out.Raw("\n");
}

void RowsWriter::TsvRow(std::uint32_t row) {
  TsvLine(out_, CellsOf(row).Span());
}

void RowsWriter::Tsv() {
  TsvLine(out_, ColumnCaptions());
  EachRow([this](Utf8Output& out, std::uint32_t row, std::size_t) {
    TsvLine(out, CellsOf(row).Span());
  });
}

void RowsWriter::CsvField(Utf8Output& out, std::u16string_view text) {
  const bool quoted = std::any_of(text.begin(), text.end(), [](char16_t c) {
    return c == u'"' || c == u',' || c == u'\n' || c == u'\r';
  });
  if (!quoted) {
    out.Text(text, Escape::kNone);
    out.EndText(Escape::kNone);
    return;
  }
  out.Raw("\"");
  std::size_t from = 0;
  for (std::size_t quote = text.find(u'"'); quote != std::u16string_view::npos;
       quote = text.find(u'"', from)) {
    out.Text(text.substr(from, quote + 1 - from), Escape::kNone);
    out.Raw("\"");  // a quote inside a field is doubled
    from = quote + 1;
  }
  out.Text(text.substr(from), Escape::kNone);
  out.EndText(Escape::kNone);
  out.Raw("\"");
}

void RowsWriter::CsvLine(Utf8Output& out, std::span<const std::u16string> cells) {
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) out.Raw(",");
    CsvField(out, cells[column]);
  }
  out.Raw("\r\n");
}

void RowsWriter::Csv() {
  CsvLine(out_, ColumnCaptions());
  EachRow([this](Utf8Output& out, std::uint32_t row, std::size_t) {
    CsvLine(out, CellsOf(row).Span());
  });
}

void RowsWriter::JsonString(Utf8Output& out, std::u16string_view text) {
  out.Raw("\"");
  out.Text(text, Escape::kJson);
  out.EndText(Escape::kJson);
  out.Raw("\"");
}

void RowsWriter::JsonArray(Utf8Output& out, std::span<const std::u16string> cells) {
  out.Raw("[");
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) out.Raw(", ");
    JsonString(out, cells[column]);
  }
  out.Raw("]");
}

void RowsWriter::JsonRows() {
  out_.Raw("\"rows\": [");
  EachRow([this](Utf8Output& out, std::uint32_t row, std::size_t place) {
    out.Raw(place == 0 ? "\n  " : ",\n  ");
    JsonArray(out, CellsOf(row).Span());
  });
  out_.Raw(RowCount() == 0 ? "]" : "\n]");
}

void RowsWriter::JsonLines() {
  const std::vector<std::string> keys = JsonLineKeys(columns_);
  EachRow([this, &keys](Utf8Output& out, std::uint32_t row, std::size_t) {
    const RowStore::ChosenCells chosen = CellsOf(row);
    const std::span<const std::u16string> cells = chosen.Span();
    for (std::size_t column = 0; column < cells.size(); ++column) {
      out.Raw(keys[column]);
      out.Text(cells[column], Escape::kJson);
      out.EndText(Escape::kJson);
    }
    out.Raw("\"}\n");
  });
}

}  // namespace vorlex
