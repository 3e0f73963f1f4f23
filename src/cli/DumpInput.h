#pragma once
// The input of one dump: the file, or standard input for "-", read whole and then analysed. A
// file that could not be read is told apart from an analysis that stopped: the first leaves
// nothing to show, the second leaves its partial results.

#include <optional>
#include <string>

#include "DumpOptions.h"
#include "format/Analysis.h"

namespace vorlex::cli {

struct DumpFailure {
  std::u16string message;  // as the message box shows it
  std::u16string details;  // why, in words: the read's reason or where the analysis stopped
  bool unread = false;     // the input could not be read: the analysis never started
};

// Reads the input and runs the analysis over it; the failure, if any.
std::optional<DumpFailure> AnalyseInput(Analysis& analysis, const std::string& file);

// Whether `format` writes its output for an input that could not be read: only the forms that
// are one JSON object with "error" do, so that scripts read the error where they read results.
bool WritesUnreadInput(OutputFormat format);

// The failure on stderr: the message, then the details where they help (an unread input, and
// the map and the fields forms, which end at the stop).
void ReportFailure(const std::string& file, const DumpFailure& failure, OutputFormat format);
// The same with the details or without them.
void ReportFailure(const std::string& file, const DumpFailure& failure, bool withDetails);

}  // namespace vorlex::cli
