// Fuzz target over the whole analysis. The input is the byte image of a wdb.t9 file: the header,
// the ten blocks and their word records are analysed as an Open would, and then everything a
// user can look at afterwards is read back: every log line (in slices, as a viewer paints the
// lazy block trace), every cell of every row, the order after a click on a column header (the
// column comes from the input's last byte) and the lines of the hex dump.
//
// Only the analysis' own errors may end an input. Anything else that escapes (an out-of-range
// access, std::bad_alloc, a failed check of the outputs below) is a fault and aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"
#include "rows/RowOrder.h"
#include "rows/TextCollator.h"
#include "rows/WordRow.h"
#include "writers/HexDump.h"

namespace {

using vorlex::LogStore;
using vorlex::RowStore;

// A slice as wide as a viewer's visible columns.
constexpr std::size_t kSlice = 48;
// Lines up to this length are also made whole and compared with their slices.
constexpr std::size_t kWholeLineLimit = 1024;
// Code units of whole lines made per input: the trace repeats the remaining body after every
// record, so making every line whole would cost the square of the block.
constexpr std::size_t kWholeTextBudget = 1 << 16;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise of the outputs: %s\n", what);
  std::abort();
}

std::u16string Slice(const LogStore& log, std::size_t line, std::size_t from) {
  std::u16string text;
  log.AppendText(line, from, kSlice, text);
  return text;
}

// Reads one log line as a viewer would: its head, its tail, a slice at a position that depends
// on `seed`, and nothing past its end. Each slice must be as long as the line's length promises;
// short lines must also agree with their whole text.
void ReadLogLine(const LogStore& log, std::size_t line, std::size_t seed, std::size_t& budget) {
  const std::size_t length = log.Length(line);
  const std::size_t tailFrom = length > kSlice ? length - kSlice : 0;
  const std::size_t middleFrom = length == 0 ? 0 : seed % length;
  const std::u16string head = Slice(log, line, 0);
  const std::u16string tail = Slice(log, line, tailFrom);
  const std::u16string middle = Slice(log, line, middleFrom);
  Require(head.size() == std::min(length, kSlice), "head slice of a log line");
  Require(tail.size() == length - tailFrom, "tail slice of a log line");
  Require(middle.size() == std::min(kSlice, length - middleFrom), "slice of a log line");
  Require(Slice(log, line, length).empty(), "slice past the end of a log line");
  if (length > kWholeLineLimit || length > budget) return;
  budget -= length;
  const std::u16string whole = log.Text(line);
  Require(whole.size() == length, "whole log line");
  Require(whole.compare(0, head.size(), head) == 0, "head slice against the whole line");
  Require(whole.compare(tailFrom, tail.size(), tail) == 0, "tail slice against the whole line");
  Require(whole.compare(middleFrom, middle.size(), middle) == 0, "slice against the whole line");
}

void ReadLog(const LogStore& log) {
  std::size_t budget = kWholeTextBudget;
  for (std::size_t line = 0; line < log.LineCount(); ++line)
    ReadLogLine(log, line, line * 7919, budget);
}

// Every cell of every row. Rows are numbered from 1 in the order added; a record lies within
// the image and its "full hex" cell shows each of its bytes as two digits and a blank.
void ReadRows(const RowStore& rows, std::size_t imageSize) {
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const vorlex::WordRow& row = rows.Row(i);
    Require(row.number == static_cast<std::int32_t>(i + 1), "row numbers in the order added");
    Require(row.block >= 1 && row.block <= 10, "block number of a row");
    Require(row.start < row.end && row.end <= imageSize, "record inside the image");
    for (int column = 0; column < vorlex::kColumnCount; ++column) rows.Cell(i, column);
    if (!row.blockHeader) {
      const std::size_t hexLength = rows.Cell(i, vorlex::kColumnFullHex).size();
      Require(hexLength == 3 * std::size_t{row.end - row.start}, "full hex of a record");
    }
  }
}

// One click on a column header: the result is a reordering of the rows, and since the second
// sort is by "blk", the blocks come in ascending order.
void ClickColumn(const RowStore& rows, int column) {
  static const vorlex::TextCollator collator("");  // the root collation, whatever the locale
  std::vector<std::uint32_t> order(rows.Size());
  std::iota(order.begin(), order.end(), 0u);
  vorlex::RowOrder rowOrder(collator);
  rowOrder.ColumnClick(
      order, [&rows](std::uint32_t row, int c) { return rows.Cell(row, c); }, column);
  std::vector<std::uint32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i)
    Require(sorted[i] == i, "the column click keeps every row once");
  for (std::size_t i = 1; i < order.size(); ++i)
    Require(rows.Row(order[i - 1]).block <= rows.Row(order[i]).block, "rows ordered by block");
}

// Every line of the hex dump: an offset label, then a blank and two digits per byte.
void ReadHexDump(const vorlex::ByteImage& image) {
  const std::size_t lines = vorlex::HexDumpLineCount(image.size());
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t first = line * vorlex::kHexDumpBytesPerLine;
    const std::size_t bytes = std::min(image.size() - first, vorlex::kHexDumpBytesPerLine);
    Require(vorlex::HexDumpLine(image, line).size() == 9 + 3 * bytes, "hex dump line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  try {
    analysis.OpenImage(vorlex::ByteImage(data, data + size));
  } catch (const vorlex::AnalysisError&) {
    // The Open ends here; what it produced so far stays and is read below.
  }
  Require(analysis.FileData().size() == size, "the byte image holds the input");
  ReadLog(outputs.log);
  ReadRows(outputs.rows, size);
  ClickColumn(outputs.rows, size == 0 ? 0 : data[size - 1] % vorlex::kColumnCount);
  ReadHexDump(analysis.FileData());
  return 0;
}
