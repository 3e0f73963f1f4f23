#pragma once
// Writes the outputs of one analysis in the formats of vorlex-dump.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/ByteImage.h"
#include "format/RecordedOutputs.h"
#include "structure/StructureMap.h"
#include "writers/RowsWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::cli {

struct DumpContent {
  const RecordedOutputs& outputs;
  // Row ids in display order. Left empty for JSON lines in record order: the rows are then
  // written in record order without a list of their ids (4 bytes a row of a large file).
  const std::vector<std::uint32_t>& order;
  const ByteImage& image;               // the byte image for the hex dump
  const StructureMap& map;              // the spans the analysis read
  std::optional<std::u16string> error;  // the message as the message box shows it
};

class DumpWriter {
 public:
  DumpWriter(Utf8Output& out, const DumpContent& content) : out_(out), content_(content) {}

  // The columns of the rows in TSV, JSON, JSON lines and the text table (RowsWriter::SetColumns);
  // by default the columns at rest.
  void SetColumns(std::vector<int> columns) { columns_ = std::move(columns); }

  void Json(bool withHex);
  // A line with the header fields and the error, a line per row, and a line with the error
  // after a failure.
  void JsonLines();
  void Tsv();
  void Words();
  void Summary();
  // The structure map: a header line, then offset, length, kind, block and record per span.
  void Map();
  // The header fields, the info line and the rows table; the trace only withLog.
  void Text(bool withHex, bool withLog);

 private:
  void JsonLogLines();
  // "info", "symbols", "unknown1" and "unknown2" with their JSON strings, `separator` between.
  void JsonHeaderFields(std::string_view separator);
  void LogLine(std::size_t line, Utf8Output::Escape escape);
  void JsonError();
  void TextTable();
  RowsWriter Rows();

  Utf8Output& out_;
  const DumpContent& content_;
  std::vector<int> columns_ = RowsWriter::DefaultColumns();
};

}  // namespace vorlex::cli
