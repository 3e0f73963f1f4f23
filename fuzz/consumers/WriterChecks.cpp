#include "WriterChecks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <string_view>

#include "CapturedText.h"
#include "DumpWriter.h"
#include "Require.h"
#include "StatsWriter.h"
#include "rows/WordRow.h"
#include "writers/RowsWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::fuzz {

namespace {

// The log is written whole with the text form only below this many code units: the trace grows
// with the square of a block.
constexpr std::size_t kWrittenLogLimit = 1 << 16;

std::string Written(const RowStore& rows, const std::vector<std::uint32_t>& order,
                    RowsFormat format) {
  return Captured([&](Utf8Output& out) { RowsWriter(out, rows, order).Write(format); });
}

// --words: one line per word row, each the decoded cell with control characters made visible.
void CheckWords(const RowStore& rows, const std::vector<std::uint32_t>& order) {
  const std::string words = Written(rows, order, RowsFormat::kWords);
  const std::string expected = Captured([&](Utf8Output& out) {
    for (std::uint32_t row : order) {
      if (rows.Row(row).blockHeader) continue;
      out.Text(rows.Cell(row, kColumnDecoded), Utf8Output::Escape::kVisible);
      out.EndText(Utf8Output::Escape::kVisible);
      out.Raw("\n");
    }
  });
  Require(words == expected, "the words lines equal the decoded cells");
}

// TSV: the caption line and a line per row, each of eight cells.
void CheckTsv(const RowStore& rows, const std::vector<std::uint32_t>& order) {
  const std::string tsv = Written(rows, order, RowsFormat::kTsv);
  const std::vector<std::string_view> lines = Lines(tsv);
  Require(lines.size() == order.size() + 1, "a TSV line per row and the captions");
  for (std::string_view line : lines)
    Require(std::count(line.begin(), line.end(), '\t') == kColumnCount - 1, "cells of a TSV line");
  // The window copies one row as its TSV line.
  if (order.empty()) return;
  const std::size_t place = order.size() / 2;
  const std::string copied =
      Captured([&](Utf8Output& out) { RowsWriter(out, rows, order).TsvRow(order[place]); });
  Require(copied.substr(0, copied.size() - 1) == lines[place + 1], "a copied row is its TSV line");
}

// CSV, read as RFC 4180 reads it: the caption record and a record per row, eight fields each,
// a record ending in CRLF outside quotes.
void CheckCsv(const RowStore& rows, const std::vector<std::uint32_t>& order) {
  const std::string csv = Written(rows, order, RowsFormat::kCsv);
  std::size_t records = 0;
  int fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++fields;
    } else if (c == '\r') {
      Require(i + 1 < csv.size() && csv[i + 1] == '\n', "a CSV record ends in CRLF");
      Require(fields == kColumnCount, "fields of a CSV record");
      ++records;
      fields = 1;
      ++i;
    }
  }
  Require(!quoted && records == order.size() + 1, "a CSV record per row and the captions");
}

// {"rows": [...]}: the key and eight strings per row.
void CheckJson(const RowStore& rows, const std::vector<std::uint32_t>& order) {
  const std::string json = Written(rows, order, RowsFormat::kJson);
  Require(JsonStrings(json) == 1 + kColumnCount * order.size(), "JSON strings of the rows");
}

// JSON lines in record order: one object a line per row, eight keys and eight values.
void CheckJsonLines(const RowStore& rows) {
  const std::string bytes = Captured([&](Utf8Output& out) { RowsWriter(out, rows).JsonLines(); });
  const std::vector<std::string_view> lines = Lines(bytes);
  Require(lines.size() == rows.Size(), "a JSON line per row");
  for (std::string_view line : lines) {
    Require(line.starts_with('{') && line.ends_with('}'), "a JSON line is one object");
    Require(JsonStrings(line) == 2 * kColumnCount, "keys and cells of a JSON line");
  }
}

// vorlex-dump writes to its standard output, a C stream: here one stream in memory for the
// whole process, rewound for each run, for the reason CaptureOutput gives.
std::string ThroughStream(const cli::DumpContent& content) {
  static char* buffer = nullptr;
  static std::size_t size = 0;
  static std::FILE* const stream = open_memstream(&buffer, &size);
  Require(stream != nullptr, "a stream in memory");
  static Utf8Output out(stream);
  std::rewind(stream);
  cli::DumpWriter(out, content).Map();
  out.Flush();
  Require(!out.Failed(), "writing into a stream in memory");
  return std::string(buffer, static_cast<std::size_t>(std::ftell(stream)));
}

// The columns vorlex-dump --columns chooses: a few of all the columns, each once, in an order
// taken from the input.
std::vector<int> ChosenColumns(InputChoices& choices) {
  std::vector<int> all(kAllColumnCount);
  std::iota(all.begin(), all.end(), 0);
  for (std::size_t i = all.size() - 1; i > 0; --i) std::swap(all[i], all[choices.Below(i + 1)]);
  all.resize(1 + choices.Below(kAllColumnCount));
  return all;
}

// TSV, JSON and JSON lines of the chosen columns: as many cells on each line, each the row's cell.
void CheckChosenColumns(const RowStore& rows, const std::vector<std::uint32_t>& order,
                        InputChoices& choices) {
  const std::vector<int> columns = ChosenColumns(choices);
  auto written = [&](auto&& write) {
    return Captured([&](Utf8Output& out) {
      RowsWriter writer = order.empty() ? RowsWriter(out, rows) : RowsWriter(out, rows, order);
      writer.SetColumns(columns);
      write(writer);
    });
  };
  const auto tabs = static_cast<std::ptrdiff_t>(columns.size() - 1);
  const std::string tsv = written([](RowsWriter& writer) { writer.Tsv(); });
  const std::vector<std::string_view> lines = Lines(tsv);
  const std::size_t rowCount = order.empty() ? rows.Size() : order.size();
  Require(lines.size() == rowCount + 1, "a TSV line per row of the chosen columns");
  for (std::string_view line : lines)
    Require(std::count(line.begin(), line.end(), '\t') == tabs, "the chosen cells of a line");
  const std::string json = written([](RowsWriter& writer) { writer.Write(RowsFormat::kJson); });
  Require(JsonStrings(json) == 1 + columns.size() * rowCount, "JSON strings of chosen cells");
  const std::string jsonLines = written([](RowsWriter& writer) { writer.JsonLines(); });
  Require(JsonStrings(jsonLines) == 2 * columns.size() * rowCount, "keys and chosen cells");
}

}  // namespace

void WriteRows(const RecordedOutputs& outputs, const std::vector<std::uint32_t>& order,
               InputChoices& choices) {
  CheckWords(outputs.rows, order);
  CheckTsv(outputs.rows, order);
  CheckCsv(outputs.rows, order);
  CheckJson(outputs.rows, order);
  CheckJsonLines(outputs.rows);
  CheckChosenColumns(outputs.rows, choices.Flag() ? order : std::vector<std::uint32_t>{}, choices);
}

void WriteDump(const WrittenAnalysis& analysis, const std::vector<std::uint32_t>& order,
               bool withHex) {
  const cli::DumpContent content{analysis.outputs, order, analysis.image, analysis.map,
                                 analysis.error};
  const bool withLog = analysis.outputs.log.TotalLength() <= kWrittenLogLimit;
  const std::string map = Captured([&](Utf8Output& out) { cli::DumpWriter(out, content).Map(); });
  Require(map == ThroughStream(content), "the map through a C stream as into a string");
  Captured([&](Utf8Output& out) {
    cli::DumpWriter writer(out, content);
    writer.Text(withHex, withLog);
    writer.Map();
    writer.Summary();
    // JSON holds the whole log.
    if (withLog) writer.Json(withHex);
    writer.JsonLines();
    writer.Tsv();
    writer.Words();
  });
}

void WriteStats(const DictionaryStats& stats, const std::optional<std::u16string>& error) {
  const std::string json =
      Captured([&](Utf8Output& out) { cli::StatsWriter(out, stats).Json(error); });
  JsonStrings(json);
  Require(json.starts_with('{') && json.find_last_not_of('\n') == json.rfind('}'),
          "the statistics are one JSON object");
}

}  // namespace vorlex::fuzz
