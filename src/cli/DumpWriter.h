#pragma once
// Writes the outputs of one analysis in the formats of vorlex-dump.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/ByteImage.h"
#include "format/RecordedOutputs.h"
#include "structure/StructureMap.h"
#include "writers/RowsWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::cli {

struct DumpContent {
  const RecordedOutputs& outputs;
  // Row ids in display order. Left empty for JSON lines in record order, which make the ids a
  // piece at a time rather than 4 bytes for every row of a large file.
  const std::vector<std::uint32_t>& order;
  const ByteImage& image;               // the byte image for the hex dump
  const StructureMap& map;              // the spans the analysis read
  std::optional<std::u16string> error;  // the message as the message box shows it
};

class DumpWriter {
 public:
  DumpWriter(Utf8Output& out, const DumpContent& content) : out_(out), content_(content) {}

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
  void LogLine(std::size_t line, Utf8Output::Escape escape);
  void JsonError();
  template <typename WritePiece>
  void ForEachOrderPiece(WritePiece&& writePiece);
  void TextTable();
  RowsWriter Rows();

  Utf8Output& out_;
  const DumpContent& content_;
};

}  // namespace vorlex::cli
