#pragma once
// What the row writers and vorlex-dump's forms make of an analysis: each row writer in a display
// order (words, TSV, CSV, JSON) and in record order (JSON lines), and the dump's text table,
// structure map, summary and JSON. Each output is checked for its form: a line per row, the
// number of cells of each line, escapes that keep a cell on its line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "InputChoices.h"
#include "format/RecordedOutputs.h"
#include "stats/DictionaryStats.h"
#include "structure/StructureMap.h"

namespace vorlex::fuzz {

struct WrittenAnalysis {
  const RecordedOutputs& outputs;
  const ByteImage& image;
  const StructureMap& map;
  std::optional<std::u16string> error;  // the message box's text after a failed Open
};

// The forms once more with columns chosen by `choices` (vorlex-dump --columns), in the display
// order or in record order.
void WriteRows(const RecordedOutputs& outputs, const std::vector<std::uint32_t>& order,
               InputChoices& choices);

// The dump's forms; the hex dump and the log (when the log is short) on some runs.
void WriteDump(const WrittenAnalysis& analysis, const std::vector<std::uint32_t>& order,
               bool withHex);

// vorlex-dump --stats: one JSON object of printable ASCII whose strings are escaped.
void WriteStats(const DictionaryStats& stats, const std::optional<std::u16string>& error);

}  // namespace vorlex::fuzz
