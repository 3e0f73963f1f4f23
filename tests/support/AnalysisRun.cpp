/*
 * Opens a byte image with the analysis and turns what it recorded into UTF-8 text; the first run
 * and a repeat share one path, so both report failures alike.
 */
#include "AnalysisRun.h"

#include "format/AnalysisError.h"
#include "text/TextFormat.h"

namespace vorlex::testing {

std::vector<std::string> AnalysisRun::Log() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < out.log.LineCount(); ++i)
    lines.push_back(Utf16ToUtf8(out.log.Text(i)));
  return lines;
}

std::vector<std::vector<std::string>> AnalysisRun::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < out.rows.Size(); ++i) {
    std::vector<std::string> cells;
    for (int column = 0; column < kColumnCount; ++column)
      cells.push_back(Utf16ToUtf8(out.rows.Cell(i, column)));
    rows.push_back(std::move(cells));
  }
  return rows;
}

void RunAgain(AnalysisRun& run, ByteImage image) {
  // Cleared first, so a run that completes leaves no message from an earlier one; exceptions other
  // than AnalysisError pass on to the caller.
  run.error.clear();
  try {
    run.analysis.OpenImage(std::move(image));
  } catch (const AnalysisError& e) {
    run.error = e.what();
  }
}

std::unique_ptr<AnalysisRun> RunImage(ByteImage image) {
  auto run = std::make_unique<AnalysisRun>();
  RunAgain(*run, std::move(image));
  return run;
}

}  // namespace vorlex::testing
