/*
 * Turns the recorded outputs of a finished analysis into the text, JSON, JSON lines, TSV, word,
 * summary and map forms. The writer holds references to the stream and to the content, so both
 * must outlive it. Row output goes through a RowsWriter made anew by Rows(), which applies the
 * chosen columns and the display order; the text table and the map walk the rows and the spans
 * themselves. The JSON forms share the helpers for the header fields and the error, and their
 * callers write the braces and separators between the parts.
 */
#include "DumpWriter.h"

#include <algorithm>
#include <span>

#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/HexDump.h"

namespace vorlex::cli {

namespace {
using Escape = Utf8Output::Escape;
constexpr std::size_t kPiece = 1 << 16;  // code units read from a lazy line at a time

// Counts every code unit except low surrogates, so a surrogate pair counts once: a letter followed
// by a pair is three code units but has width 2.
std::size_t Width(std::u16string_view text) {
  // Code points, as a terminal counts them for the scripts this tool meets.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; }));
}
}  // namespace

// Copies the line out in pieces, so a very long line never has to be held as one string: 70000
// code units go out as 65536 and then 4464. EndText follows the last piece only, because the
// pieces together are one text.
void DumpWriter::LogLine(std::size_t line, Escape escape) {
  const LogStore& log = content_.outputs.log;
  const std::size_t length = log.Length(line);
  std::u16string piece;
  for (std::size_t from = 0; from < length; from += kPiece) {
    piece.clear();
    log.AppendText(line, from, kPiece, piece);
    out_.Text(piece, escape);
  }
  out_.EndText(escape);
}

void DumpWriter::JsonLogLines() {
  const std::size_t count = content_.outputs.log.LineCount();
  out_.Raw("\"log\": [");
  for (std::size_t line = 0; line < count; ++line) {
    // The comma goes before each element but the first, which leaves none after the last; JSON
    // does not allow a trailing comma.
    out_.Raw(line == 0 ? "\n  \"" : ",\n  \"");
    LogLine(line, Escape::kJson);
    out_.Raw("\"");
  }
  out_.Raw(count == 0 ? "]" : "\n]");
}

// Writes the member without a separator, and as null when there was no error, so the key is there
// in either case.
void DumpWriter::JsonError() {
  out_.Raw("\"error\": ");
  if (content_.error)
    RowsWriter::JsonString(out_, *content_.error);
  else
    out_.Raw("null");
}

void DumpWriter::JsonHeaderFields(std::string_view separator) {
  const RecordedOutputs& o = content_.outputs;
  // Pointers to the recorded strings, so that none of them is copied.
  const std::pair<const char*, const std::u16string*> fields[] = {{"info", &o.info},
                                                                  {"symbols", &o.symbols},
                                                                  {"unknown1", &o.unknown1},
                                                                  {"unknown2", &o.unknown2}};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) out_.Raw(separator);
    out_.Raw("\"" + std::string(fields[i].first) + "\": ");
    RowsWriter::JsonString(out_, *fields[i].second);
  }
}

void DumpWriter::Json(bool withHex) {
  out_.Raw("{");
  JsonLogLines();
  out_.Raw(",\n");
  JsonHeaderFields(",\n");
  out_.Raw(",\n");
  Rows().JsonRows();
  out_.Raw(",\n");
  JsonError();
  if (withHex) {
    out_.Raw(",\n\"hex\": [");
    const std::size_t lines = HexDumpLineCount(content_.image.size());
    for (std::size_t line = 0; line < lines; ++line) {
      out_.Raw(line == 0 ? "\n  \"" : ",\n  \"");
      out_.Raw(HexDumpLine(content_.image, line));
      out_.Raw("\"");
    }
    out_.Raw("\n]");
  }
  out_.Raw("\n}\n");
}

// Each object has to stay on one line, hence the ", " separator where Json() uses a line break. An
// error is written twice: in the header, since the analysis is over before the first row goes out,
// and again as a last line after the rows.
void DumpWriter::JsonLines() {
  out_.Raw("{\"header\": {");
  JsonHeaderFields(", ");
  out_.Raw(", ");
  JsonError();
  out_.Raw("}}\n");
  Rows().JsonLines();
  if (!content_.error) return;
  out_.Raw("{");
  JsonError();
  out_.Raw("}\n");
}

// An empty order selects the constructor that takes no ids, which writes the rows in record order;
// main passes one for unsorted JSON lines.
RowsWriter DumpWriter::Rows() {
  RowsWriter writer = content_.order.empty()
                          ? RowsWriter(out_, content_.outputs.rows)
                          : RowsWriter(out_, content_.outputs.rows, content_.order);
  writer.SetColumns(columns_);
  return writer;
}

void DumpWriter::Tsv() {
  Rows().Tsv();
}

void DumpWriter::Words() {
  Rows().Words();
}

// Needs only the counts the stores keep, so no log text goes out. JsonError adds the last member,
// which is why the text before it ends with a comma.
void DumpWriter::Summary() {
  const LogStore& log = content_.outputs.log;
  out_.Raw("{\"log_lines\": " + std::to_string(log.LineCount()) +
           ", \"log_chars\": " + std::to_string(log.TotalLength()) +
           ", \"rows\": " + std::to_string(content_.outputs.rows.Size()) + ", ");
  JsonError();
  out_.Raw("}\n");
}

void DumpWriter::Map() {
  out_.Raw("offset\tlength\tkind\tblock\trecord\n");
  content_.map.ForEachSpan(content_.outputs.rows, [this](const Span& span) {
    out_.Raw(std::to_string(span.offset) + '\t' + std::to_string(span.length) + '\t' +
             SpanKindOf(span.kind).name + '\t' + std::to_string(span.block) + '\t' +
             std::to_string(span.record) + '\n');
  });
}

// Goes over the rows twice: first to find the column widths, then to write. The rows are not
// collected in between, so only the widths are kept.
void DumpWriter::TextTable() {
  const RowStore& rows = content_.outputs.rows;
  const std::size_t count = columns_.size();
  const std::vector<std::u16string> captions = Rows().ColumnCaptions();
  std::vector<std::size_t> widths(count);
  for (std::size_t k = 0; k < count; ++k) widths[k] = Width(captions[k]);
  rows.ForEach(content_.order, [&](std::uint32_t row) {
    const RowStore::ChosenCells chosen = rows.Cells(row, columns_);
    // The last column is not measured, as no padding follows it.
    for (std::size_t k = 0; k + 1 < count; ++k)
      widths[k] = std::max(widths[k], Width(chosen.cells[k]));
  });
  auto lineOut = [&](std::span<const std::u16string> cells) {
    for (std::size_t k = 0; k < count; ++k) {
      out_.Text(cells[k], Escape::kVisible);
      out_.EndText(Escape::kVisible);
      // Pads to the column's width plus a gap of two: a cell of width 3 in a column of width 7
      // gets 6 spaces. The subtraction cannot go below zero, because the widths started from the
      // captions and took in every cell of these columns.
      if (k + 1 < count) out_.Raw(std::string(widths[k] - Width(cells[k]) + 2, ' '));
    }
    out_.Raw("\n");
  };
  lineOut(captions);
  // The cells live until lineOut returns, which is as long as the span into them is used.
  rows.ForEach(content_.order,
               [&](std::uint32_t row) { lineOut(rows.Cells(row, columns_).Span()); });
}

void DumpWriter::Text(bool withHex, bool withLog) {
  const RecordedOutputs& o = content_.outputs;
  auto field = [&](const char* label, const std::u16string& text) {
    // The label is translated here, at the time of writing; the calls below only mark it with N_.
    out_.Text(Translate(label), Escape::kVisible);
    out_.Raw(" ");
    out_.Text(text, Escape::kVisible);
    out_.EndText(Escape::kVisible);
    out_.Raw("\n");
  };
  field(N_("Symbols:"), o.symbols);
  field(N_("Unknown 1:"), o.unknown1);
  field(N_("Unknown 2:"), o.unknown2);
  out_.Text(o.info, Escape::kVisible);
  out_.Raw("\n\n");
  if (withLog) {
    for (std::size_t line = 0; line < o.log.LineCount(); ++line) {
      LogLine(line, Escape::kVisible);
      out_.Raw("\n");
    }
    out_.Raw("\n");
  }
  TextTable();
  if (withHex) {
    out_.Raw("\n");
    const std::size_t lines = HexDumpLineCount(content_.image.size());
    for (std::size_t line = 0; line < lines; ++line) {
      out_.Raw(HexDumpLine(content_.image, line));
      out_.Raw("\n");
    }
  }
}

}  // namespace vorlex::cli
