// vorlex-dump: the command-line front end of the analysis, for scripts and batch work.

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <numeric>
#include <system_error>

#include "DiffCommand.h"
#include "DumpInput.h"
#include "DumpOptions.h"
#include "DumpWriter.h"
#include "FieldsWriter.h"
#include "StandardOutput.h"
#include "StatsWriter.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "format/LargePageAllocator.h"
#include "format/RecordedOutputs.h"
#include "rows/RowOrder.h"
#include "rows/SortPreparation.h"
#include "rows/TextCollator.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "version/ProgramVersion.h"

namespace {

// The exit statuses. Status 2 is shared with kOutputFailed, so a script reads it as trouble with
// the call or the output, and 1 as an analysis that ended with an error.
constexpr int kCompleted = 0;
constexpr int kAnalysisFailed = 1;
constexpr int kUsageError = 2;

// Prefers the link that Linux keeps to the running executable, since argv[0] may be a bare name
// found through PATH. Without that link, argv[0] is resolved against the current directory. The
// error_code overloads keep a failure from throwing.
std::filesystem::path ProgramFile(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return std::filesystem::absolute(argv0, error);
}

}  // namespace

// Parses the options, answers help, version and diff at once, and otherwise analyses the input,
// sorts the row ids if asked and writes one output form. The sort's callback must be in place
// before the analysis runs, and the sort itself has to wait until all rows are there.
int main(int argc, char** argv) {
  // Locale and translation come first, because even a usage error may print translated text.
  std::setlocale(LC_ALL, "");
  vorlex::InitTranslation(vorlex::DefaultLocaleDir(ProgramFile(argv[0])));

  vorlex::cli::DumpOptions options;
  try {
    options = vorlex::cli::ParseDumpOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const vorlex::cli::UsageError& e) {
    std::fputs(vorlex::cli::UsageErrorText(e.what()).c_str(), stderr);
    return kUsageError;
  }
  if (options.help || options.version) {
    vorlex::Utf8Output out(stdout);
    // With both options given, help wins.
    out.Raw(options.help ? vorlex::cli::DumpUsage() : "vorlex-dump " VORLEX_VERSION "\n");
    return vorlex::cli::CloseStandardOutput(out, kCompleted);
  }
  if (options.diff) return vorlex::cli::RunDiff(options);

  // The display order, for the formats that list the rows; JSON lines in record order make it
  // piece by piece as they go.
  const bool needsOrder =
      options.format != vorlex::cli::OutputFormat::kSummary &&
      options.format != vorlex::cli::OutputFormat::kMap &&
      options.format != vorlex::cli::OutputFormat::kStats &&
      options.format != vorlex::cli::OutputFormat::kFields &&
      (options.format != vorlex::cli::OutputFormat::kJsonLines || options.sortColumn.has_value());
  // A sort's collator is made, with what it looks up first, while the file is analysed; a click
  // on "decoded" has the words' entries made then too, as the scan finds the rows.
  vorlex::RecordedOutputs outputs;
  std::optional<vorlex::SortPreparation> sortPreparation;
  if (needsOrder && options.sortColumn) {
    // True only for a plain click on the decoded column; the menu's sorts do without prepared
    // entries.
    sortPreparation.emplace(*options.sortColumn == vorlex::kColumnDecoded && !options.descending &&
                            !options.acrossBlocks);
    // Called while the analysis runs, and it refers to sortPreparation, which therefore is
    // declared before the analysis.
    outputs.onRows = [&sortPreparation](const vorlex::BlockRows& rows, bool whole) {
      sortPreparation->Add(rows, whole);
    };
  }
  vorlex::Analysis analysis(outputs);
  const std::optional<vorlex::cli::DumpFailure> failure =
      vorlex::cli::AnalyseInput(analysis, options.file);
  const std::optional<std::u16string> error =
      failure ? std::optional(failure->message) : std::nullopt;
  // An input that could not be read leaves nothing to list: stdout stays empty but for the
  // JSON objects, which carry the error.
  if (failure && failure->unread && !vorlex::cli::WritesUnreadInput(options.format)) {
    vorlex::cli::ReportFailure(options.file, *failure, options.format);
    // Nothing is written, but standard output is still closed through the common path, so that a
    // failure there is reported too.
    vorlex::Utf8Output out(stdout);
    return vorlex::cli::CloseStandardOutput(out, kAnalysisFailed);
  }

  // Stays empty for the forms that need no order; for JSON lines the writer takes that as record
  // order.
  std::vector<std::uint32_t> order =
      vorlex::LargeVector<std::uint32_t>(needsOrder ? outputs.rows.Size() : 0);
  // Starts from record order: three rows give 0, 1, 2. The sort below rearranges these ids and
  // leaves the rows where they are.
  std::iota(order.begin(), order.end(), 0u);
  if (sortPreparation) {
    vorlex::SortPreparation::Prepared prepared = sortPreparation->Finish(outputs.rows);
    vorlex::RowOrder rowOrder(*prepared.collator);
    vorlex::ReadRowsDirectly(rowOrder, outputs.rows);
    if (prepared.entries) rowOrder.SetPreparedEntries(std::move(*prepared.entries));
    const vorlex::RowOrder::CellText cell = [&](std::uint32_t row, int column) {
      return outputs.rows.Cell(row, column);
    };
    // Either flag selects the menu's sort. The last value passed means "within the blocks", so it
    // is the negation of acrossBlocks; acrossBlocks alone sorts ascending over the whole list.
    if (options.descending || options.acrossBlocks)
      rowOrder.SortFromMenu(order, cell,
                            {*options.sortColumn,
                             options.descending ? vorlex::SortDirection::kDescending
                                                : vorlex::SortDirection::kAscending,
                             !options.acrossBlocks});
    else
      rowOrder.ColumnClick(order, cell, *options.sortColumn);
  }

  vorlex::Utf8Output out(stdout);
  // Mostly references: the outputs, the order and the analysis must stay alive until the writer is
  // done.
  const vorlex::cli::DumpContent content{outputs, order, analysis.FileData(), analysis.Map(),
                                         error};
  vorlex::cli::DumpWriter writer(out, content);
  if (!options.columns.empty()) writer.SetColumns(options.columns);
  switch (options.format) {
    case vorlex::cli::OutputFormat::kJson:
      writer.Json(options.hex);
      break;
    case vorlex::cli::OutputFormat::kJsonLines:
      writer.JsonLines();
      break;
    case vorlex::cli::OutputFormat::kTsv:
      writer.Tsv();
      break;
    case vorlex::cli::OutputFormat::kWords:
      writer.Words();
      break;
    case vorlex::cli::OutputFormat::kSummary:
      writer.Summary();
      break;
    case vorlex::cli::OutputFormat::kMap:
      writer.Map();
      break;
    case vorlex::cli::OutputFormat::kStats:
      // StatsWriter keeps a reference to its statistics, so Json() is called in the same
      // statement, before a temporary passed to it would end.
      vorlex::cli::StatsWriter(
          out, vorlex::CollectStats(outputs.rows, analysis.Symbols(), {.scatter = false}))
          .Json(error);
      break;
    case vorlex::cli::OutputFormat::kFields: {
      // A named object, because FieldsWriter only refers to it.
      const vorlex::FieldList fields(analysis.FileData(), analysis.Map());
      vorlex::cli::FieldsWriter(out, analysis.FileData(), fields).Tsv();
      break;
    }
    case vorlex::cli::OutputFormat::kText:
      writer.Text(options.hex, options.log);
      break;
  }
  // Flushed before the failure is reported, so that on a shared terminal the message on stderr
  // comes after the output.
  out.Flush();
  if (failure) vorlex::cli::ReportFailure(options.file, *failure, options.format);
  // A failed write or close replaces this status with kOutputFailed, even after a failed analysis.
  return vorlex::cli::CloseStandardOutput(out, error ? kAnalysisFailed : kCompleted);
}
