// Fuzz target over the whole analysis and everything that consumes it. The input is the byte
// image of a wdb.t9 file: the header, the ten blocks and their word records are analysed as an
// Open would, and then everything a user or a script can get from it is made and checked: every
// log line (in slices, as a viewer paints the lazy block trace) and the log edited and the edits
// undone, every cell of every row, the structure map, the find bar's matcher on a word taken from
// the rows, the order after a click on a column header (over the rows the find bar keeps on some
// runs), every row writer and vorlex-dump form in that order, the lines of the hex dump, the
// statistics, the field list and a record's parts, and the comparison of two dictionaries taken
// from the input. The choices beside the file (the column, the word, the edits, the scatter's
// limit, how the input is split for the comparison) come from the input's last bytes.
//
// Only the analysis' own errors may end an input. Anything else that escapes (an out-of-range
// access, std::bad_alloc, a failed check of the outputs) is a fault and aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "consumers/CompareChecks.h"
#include "consumers/FieldChecks.h"
#include "consumers/InputChoices.h"
#include "consumers/LogChecks.h"
#include "consumers/MapChecks.h"
#include "consumers/Require.h"
#include "consumers/RowChecks.h"
#include "consumers/StatsChecks.h"
#include "consumers/WriterChecks.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/HexDump.h"

namespace {

using vorlex::fuzz::Require;

// Images up to this size are also dumped whole.
constexpr std::size_t kWholeDumpLimit = 1 << 16;

// Every line of the hex dump: an offset label, then a blank and two digits per byte.
void ReadHexDump(const vorlex::ByteImage& image) {
  const std::size_t lines = vorlex::HexDumpLineCount(image.size());
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t first = line * vorlex::kHexDumpBytesPerLine;
    const std::size_t bytes = std::min(image.size() - first, vorlex::kHexDumpBytesPerLine);
    Require(vorlex::HexDumpLine(image, line).size() == 9 + 3 * bytes, "hex dump line");
  }
  if (image.size() <= kWholeDumpLimit)
    Require(vorlex::HexDump(image).size() == lines, "the whole dump against its lines");
}

}  // namespace

// The programs' start: the message catalogues beside the program, as vorlex-dump finds them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc > 0) vorlex::InitTranslation(vorlex::DefaultLocaleDir((*argv)[0]));
  vorlex::TranslationLanguage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  std::optional<std::u16string> error;
  try {
    analysis.OpenImage(vorlex::ByteImage(data, data + size));
  } catch (const vorlex::AnalysisError& e) {
    // The Open ends here; what it produced so far stays and is read below.
    error = vorlex::MessageBoxText(vorlex::Utf8ToUtf16(e.what()));
  }
  const vorlex::ByteImage& image = analysis.FileData();
  Require(image.size() == size, "the byte image holds the input");
  // Every number the row counter gave out belongs to a row.
  Require(analysis.RowCounter() == static_cast<std::int32_t>(outputs.rows.Size()) + 1,
          "a row for every number given out");
  vorlex::fuzz::InputChoices choices({data, size});
  const int column = choices.Next() % vorlex::kColumnCount;

  vorlex::fuzz::ReadLog(outputs.log);
  vorlex::fuzz::ReadRows(outputs.rows, size);
  vorlex::fuzz::CheckMap(analysis.Map(), outputs.rows, size, error.has_value());
  const std::vector<bool> found = vorlex::fuzz::FindWord(outputs.rows, choices);
  const std::vector<std::uint32_t> order = vorlex::fuzz::ClickColumn(
      outputs.rows, choices.Flag() ? found : std::vector<bool>{}, column, choices.Flag());
  vorlex::fuzz::SortFromMenu(outputs.rows, choices.Flag() ? found : std::vector<bool>{}, choices);
  vorlex::fuzz::WriteRows(outputs, order, choices);
  vorlex::fuzz::WriteDump({outputs, image, analysis.Map(), error}, order, choices.Flag());
  vorlex::fuzz::EditLog(outputs.log, choices);
  ReadHexDump(image);
  vorlex::fuzz::CountStats(outputs.rows, analysis.Symbols(), error, choices);
  vorlex::fuzz::ListFields(image, analysis.Map(), outputs.rows, analysis.Symbols(), choices);
  vorlex::fuzz::CompareDictionaries({analysis, outputs.rows, error}, {data, size}, choices);
  return 0;
}
