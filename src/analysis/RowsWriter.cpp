/*
 * Writes the rows named by `order_`, in that order, as a plain word list, TSV, CSV or JSON. Write
 * picks the format, and cell text is fetched from `rows_` one cell at a time and goes to `out_`
 * with the escape that suits the format. TSV and CSV begin with a line of translated captions; the
 * word list and the JSON have none.
 */
#include "RowsWriter.h"

#include <algorithm>

#include "Translate.h"
#include "WordRow.h"

namespace vorlex {

namespace {
using Escape = Utf8Output::Escape;
}  // namespace

// Translated anew on each call, so the captions follow the language in force when the rows are
// written.
std::vector<std::u16string> RowsWriter::Captions() {
  std::vector<std::u16string> captions;
  for (const char* caption : kColumnCaptions) captions.push_back(Translate(caption));
  return captions;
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
  for (std::uint32_t row : order_) {
    // A block header row is not a word; the other formats do write it.
    if (rows_.Row(row).blockHeader) continue;
    out_.Text(rows_.Cell(row, kColumnDecoded), Escape::kVisible);
    out_.EndText(Escape::kVisible);
    out_.Raw("\n");
  }
}

void RowsWriter::TsvRow(std::uint32_t row) {
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) out_.Raw("\t");
    out_.Text(rows_.Cell(row, column), Escape::kTsv);
    out_.EndText(Escape::kTsv);
  }
  out_.Raw("\n");
}

void RowsWriter::Tsv() {
  const std::vector<std::u16string> captions = Captions();
  for (std::size_t column = 0; column < captions.size(); ++column) {
    if (column > 0) out_.Raw("\t");
    out_.Text(captions[column], Escape::kTsv);
    out_.EndText(Escape::kTsv);
  }
  out_.Raw("\n");
  for (std::uint32_t row : order_) TsvRow(row);
}

void RowsWriter::CsvField(std::u16string_view text) {
  // Only a quote, comma or line break forces quotes; a field with blanks or tabs goes out bare.
  const bool quoted = std::any_of(text.begin(), text.end(), [](char16_t c) {
    return c == u'"' || c == u',' || c == u'\n' || c == u'\r';
  });
  if (!quoted) {
    out_.Text(text, Escape::kNone);
    out_.EndText(Escape::kNone);
    return;
  }
  out_.Raw("\"");
  std::size_t from = 0;
  for (std::size_t quote = text.find(u'"'); quote != std::u16string_view::npos;
       quote = text.find(u'"', from)) {
    // Each piece ends with the quote just found, and the Raw call adds its twin: a"b goes out as
    // a" then " then b. EndText follows only after the last piece, since all pieces are one field.
    out_.Text(text.substr(from, quote + 1 - from), Escape::kNone);
    out_.Raw("\"");  // a quote inside a field is doubled
    from = quote + 1;
  }
  out_.Text(text.substr(from), Escape::kNone);
  out_.EndText(Escape::kNone);
  out_.Raw("\"");
}

void RowsWriter::Csv() {
  const std::vector<std::u16string> captions = Captions();
  for (std::size_t column = 0; column < captions.size(); ++column) {
    if (column > 0) out_.Raw(",");
    CsvField(captions[column]);
  }
  // CSV lines end in CR LF, unlike the bare LF of the other formats.
  out_.Raw("\r\n");
  for (std::uint32_t row : order_) {
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0) out_.Raw(",");
      CsvField(rows_.Cell(row, column));
    }
    out_.Raw("\r\n");
  }
}

void RowsWriter::JsonString(std::u16string_view text) {
  out_.Raw("\"");
  out_.Text(text, Escape::kJson);
  out_.EndText(Escape::kJson);
  out_.Raw("\"");
}

void RowsWriter::JsonRows() {
  out_.Raw("\"rows\": [");
  bool first = true;
  for (std::uint32_t row : order_) {
    // The comma goes before each row but the first, so none trails after the last, which JSON
    // forbids.
    out_.Raw(first ? "\n  [" : ",\n  [");
    first = false;
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0) out_.Raw(", ");
      JsonString(rows_.Cell(row, column));
    }
    out_.Raw("]");
  }
  // Without rows the array closes on the same line, as [].
  out_.Raw(order_.empty() ? "]" : "\n]");
}

}  // namespace vorlex
