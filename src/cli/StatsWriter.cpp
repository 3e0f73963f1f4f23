/*
 * Writes collected statistics as one JSON object, in a fixed order of members. Json() writes the
 * separators between the members, and each helper writes one complete member or, for a histogram,
 * only the value after its key. The statistics are held by reference and must outlive the writer.
 */
#include "StatsWriter.h"

#include "text/TextFormat.h"
#include "writers/RowsWriter.h"

namespace vorlex::cli {

void StatsWriter::Json(const std::optional<std::u16string>& error) {
  out_.Raw("{");
  Blocks();
  out_.Raw(",\n\"letters\": ");
  HistogramObject(stats_.letters, 0);
  out_.Raw(",\n");
  Longest();
  out_.Raw(",\n");
  Symbols();
  out_.Raw(",\n\"record_bytes\": ");
  HistogramObject(stats_.recordBytes, 0);
  out_.Raw(",\n\"x\": ");
  HistogramObject(stats_.x, 1);
  out_.Raw(",\n\"len\": ");
  HistogramObject(stats_.len, 1);
  out_.Raw(",\n");
  Unknown();
  out_.Raw(",\n\"error\": ");
  if (error)
    RowsWriter::JsonString(out_, *error);
  else
    out_.Raw("null");
  out_.Raw("\n}\n");
}

// The entry of block 1 opens the list without a comma, so it has to come first.
void StatsWriter::Blocks() {
  out_.Raw("\"blocks\": [");
  for (const BlockStats& block : stats_.blocks)
    out_.Raw(std::string(block.block == 1 ? "\n" : ",\n") + "  {\"block\": " +
             std::to_string(block.block) + ", \"records\": " + std::to_string(block.records) +
             ", \"bytes\": " + std::to_string(block.bytes) + "}");
  out_.Raw("\n]");
}

void StatsWriter::Longest() {
  out_.Raw("\"longest\": [");
  for (std::size_t i = 0; i < stats_.longest.size(); ++i) {
    if (i > 0) out_.Raw(", ");
    RowsWriter::JsonString(out_, stats_.longest[i]);
  }
  out_.Raw("]");
}

void StatsWriter::Symbols() {
  out_.Raw("\"symbols\": [");
  for (std::size_t i = 0; i < stats_.symbols.size(); ++i) {
    const SymbolStats& symbol = stats_.symbols[i];
    out_.Raw(i == 0 ? "\n  {\"symbol\": " : ",\n  {\"symbol\": ");
    // A symbol is a single code unit, made into a string of length one so that JsonString escapes
    // it.
    RowsWriter::JsonString(out_, std::u16string(1, symbol.symbol));
    out_.Raw(", \"index\": " + std::to_string(symbol.index) +
             ", \"count\": " + std::to_string(symbol.count) + "}");
  }
  out_.Raw(stats_.symbols.empty() ? "]" : "\n]");
}

void StatsWriter::Unknown() {
  out_.Raw("\"unknown\": [");
  for (std::size_t i = 0; i < stats_.unknown.size(); ++i) {
    // Positions count from 1, so the first histogram is position 1.
    out_.Raw(std::string(i == 0 ? "\n" : ",\n") + "  {\"position\": " + std::to_string(i + 1) +
             ", \"values\": ");
    HistogramObject(stats_.unknown[i], 2);
    out_.Raw("}");
  }
  out_.Raw("\n]");
}

// JSON keys must be strings, so the values are quoted: value 7 seen 3 times becomes "7": 3 with
// digits 0 and "07": 3 with digits 2.
void StatsWriter::HistogramObject(const Histogram& histogram, int digits) {
  std::string text = "{";
  histogram.ForEach([&](std::uint32_t value, std::uint64_t count) {
    // More than the opening brace means that an entry is already there.
    if (text.size() > 1) text += ", ";
    text += '"' + (digits == 0 ? std::to_string(value) : HexNumber(value, digits)) +
            "\": " + std::to_string(count);
  });
  out_.Raw(text + "}");
}

}  // namespace vorlex::cli
