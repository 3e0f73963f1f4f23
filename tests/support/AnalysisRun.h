#pragma once
// Runs the analysis over an image in memory and gives its outputs as plain UTF-8 texts, for
// tests that compare them with expected lines and rows.

#include <memory>
#include <string>
#include <vector>

#include "format/Analysis.h"
#include "format/RecordedOutputs.h"

namespace vorlex::testing {

struct AnalysisRun {
  RecordedOutputs out;
  Analysis analysis{out};
  std::string error;  // the failure's message, empty when the analysis completed

  std::vector<std::string> Log() const;
  // Each row as its caption and seven cells.
  std::vector<std::vector<std::string>> Rows() const;
};

// Opens the image as the Open flow would after a successful read.
std::unique_ptr<AnalysisRun> RunImage(ByteImage image);

// Runs the analysis again over `run` (the state of the previous Open stays as the flow leaves it).
void RunAgain(AnalysisRun& run, ByteImage image);

}  // namespace vorlex::testing
