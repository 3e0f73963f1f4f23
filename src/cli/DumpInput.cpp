/*
 * Reads one input whole, runs the analysis over it and turns the exceptions of either step into a
 * DumpFailure, which ReportFailure prints on stderr. The two steps have separate try blocks
 * because the step that failed decides `unread`, and with it whether callers still show results.
 */
#include "DumpInput.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "text/TextFormat.h"

namespace vorlex::cli {

namespace {

DumpFailure FailureOf(const std::u16string& message, std::u16string details, bool unread) {
  return {MessageBoxText(message), std::move(details), unread};
}

}  // namespace

std::optional<DumpFailure> AnalyseInput(Analysis& analysis, const std::string& file) {
  ByteImage image;
  try {
    image = file == "-" ? ReadStandardInput() : ReadFileBytes(std::filesystem::path(file));
  } catch (const AnalysisError& e) {
    return FailureOf(Utf8ToUtf16(e.what()), e.Details(), true);
  } catch (const std::bad_alloc&) {
    return FailureOf(u"Out of memory", {}, true);
  }
  try {
    // The analysis belongs to the caller, so what it decoded before a throw remains there, and the
    // details come from its map rather than from the exception.
    analysis.OpenImage(std::move(image));
  } catch (const AnalysisError& e) {
    return FailureOf(Utf8ToUtf16(e.what()), analysis.Map().StopDetails(), false);
  } catch (const std::bad_alloc&) {
    return FailureOf(u"Out of memory", {}, false);
  }
  return std::nullopt;
}

bool WritesUnreadInput(OutputFormat format) {
  return format == OutputFormat::kJson || format == OutputFormat::kSummary;
}

void ReportFailure(const std::string& file, const DumpFailure& failure, OutputFormat format) {
  // The bool selects the overload below: an analysis that stopped under kText prints the message
  // alone, an unread input its details too.
  ReportFailure(file, failure,
                failure.unread || format == OutputFormat::kMap || format == OutputFormat::kFields);
}

void ReportFailure(const std::string& file, const DumpFailure& failure, bool withDetails) {
  std::fprintf(stderr, "vorlex-dump: %s: %s\n", file.c_str(), Utf16ToUtf8(failure.message).c_str());
  if (withDetails && !failure.details.empty())
    std::fprintf(stderr, "vorlex-dump: %s: %s\n", file.c_str(),
                 Utf16ToUtf8(failure.details).c_str());
}

}  // namespace vorlex::cli
