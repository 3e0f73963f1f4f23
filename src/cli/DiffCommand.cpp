#include "DiffCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "DiffWriter.h"
#include "DumpInput.h"
#include "StandardOutput.h"
#include "compare/DictionaryComparison.h"
#include "format/Analysis.h"
#include "format/RecordedOutputs.h"
#include "rows/TwoThreads.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex::cli {

namespace {

struct DiffInput {
  RecordedOutputs outputs;
  Analysis analysis{outputs};
  std::optional<DumpFailure> failure;

  std::optional<std::u16string> Error() const {
    return failure ? std::optional(failure->message) : std::nullopt;
  }
};

void Complain(const std::string& file, const std::u16string& message) {
  std::fprintf(stderr, "vorlex-dump: %s: %s\n", file.c_str(), Utf16ToUtf8(message).c_str());
}

// Whether `input` leaves nothing to compare: it could not be read or is empty. Says why on stderr.
bool Refused(const std::string& file, const DiffInput& input) {
  if (input.failure && input.failure->unread) {
    ReportFailure(file, *input.failure, true);
    return true;
  }
  if (input.analysis.FileData().empty()) {
    Complain(file, Translate(N_("The file is empty.")));
    return true;
  }
  return false;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return false;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

int RunDiff(const DumpOptions& options) {
  // Named references, not a structured binding: the lambdas below capture them, which clang 14
  // cannot do for a binding.
  const std::string& fileA = options.diff->first;
  const std::string& fileB = options.diff->second;
  if (SameFile(fileA, fileB)) {
    Complain(fileB,
             Fill(N_("The same file as %1: there is nothing to compare."), {Utf8ToUtf16(fileA)}));
    return kDiffTrouble;
  }
  // The two dictionaries are read and analysed at once, one on each core.
  const auto a = std::make_unique<DiffInput>();
  const auto b = std::make_unique<DiffInput>();
  RunOnTwoThreads([&] { a->failure = AnalyseInput(a->analysis, fileA); },
                  [&] { b->failure = AnalyseInput(b->analysis, fileB); });
  if (Refused(fileA, *a) || Refused(fileB, *b)) return kDiffTrouble;

  const DictionaryComparison comparison = CompareDictionaries(
      {a->analysis, a->outputs.rows}, {b->analysis, b->outputs.rows}, {.listSame = options.all});
  Utf8Output out(stdout);
  const DiffContent content{
      {fileA, a->outputs.rows, a->Error()}, {fileB, b->outputs.rows, b->Error()}, comparison};
  DiffWriter writer(out, content);
  switch (options.format) {
    case OutputFormat::kTsv:
      writer.Tsv();
      break;
    case OutputFormat::kJson:
      writer.Json();
      break;
    default:
      writer.Text();
      break;
  }
  out.Flush();
  // Where each analysis that ended with an error stopped.
  if (a->failure) ReportFailure(fileA, *a->failure, true);
  if (b->failure) ReportFailure(fileB, *b->failure, true);
  const int status = a->failure || b->failure ? kDiffTrouble
                     : comparison.Differs()   ? kDifferences
                                              : kNoDifference;
  return CloseStandardOutput(out, status);
}

}  // namespace vorlex::cli
