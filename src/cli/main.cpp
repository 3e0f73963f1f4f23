// vorlex-dump: the command-line front end of the analysis, for scripts and batch work.

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "DumpOptions.h"
#include "DumpWriter.h"
#include "StandardOutput.h"
#include "StatsWriter.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "format/RecordedOutputs.h"
#include "rows/RowOrder.h"
#include "rows/TextCollator.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "version/ProgramVersion.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kAnalysisFailed = 1;
constexpr int kUsageError = 2;

std::filesystem::path ProgramFile(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return std::filesystem::absolute(argv0, error);
}

// Runs the Open flow over the file, or over standard input for "-", and returns the failure's
// message as the message box would show it. `fileChanged` tells whether the file changed while
// it was read, which the failure's details describe.
std::optional<std::u16string> Analyse(vorlex::Analysis& analysis, const std::string& file,
                                      bool& fileChanged) {
  try {
    if (file == "-")
      analysis.OpenImage(vorlex::ReadStandardInput());
    else
      analysis.Open(std::filesystem::path(file));
  } catch (const vorlex::AnalysisError& e) {
    fileChanged = !e.Details().empty();
    return vorlex::MessageBoxText(vorlex::Utf8ToUtf16(e.what()));
  } catch (const std::bad_alloc&) {
    return vorlex::MessageBoxText(u"Out of memory");
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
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
    out.Raw(options.help ? vorlex::cli::DumpUsage() : "vorlex-dump " VORLEX_VERSION "\n");
    return vorlex::cli::CloseStandardOutput(out, kCompleted);
  }

  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  bool fileChanged = false;
  const std::optional<std::u16string> error = Analyse(analysis, options.file, fileChanged);

  // The display order, for the formats that list the rows; JSON lines in record order make it
  // piece by piece as they go.
  const bool needsOrder =
      options.format != vorlex::cli::OutputFormat::kSummary &&
      options.format != vorlex::cli::OutputFormat::kMap &&
      options.format != vorlex::cli::OutputFormat::kStats &&
      (options.format != vorlex::cli::OutputFormat::kJsonLines || options.sortColumn.has_value());
  std::vector<std::uint32_t> order(needsOrder ? outputs.rows.Size() : 0);
  std::iota(order.begin(), order.end(), 0u);
  if (needsOrder && options.sortColumn) {
    const vorlex::TextCollator collator;
    vorlex::RowOrder rowOrder(collator);
    rowOrder.ColumnClick(
        order, [&](std::uint32_t row, int column) { return outputs.rows.Cell(row, column); },
        *options.sortColumn);
  }

  vorlex::Utf8Output out(stdout);
  const vorlex::cli::DumpContent content{outputs, order, analysis.FileData(), analysis.Map(),
                                         error};
  vorlex::cli::DumpWriter writer(out, content);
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
      vorlex::cli::StatsWriter(
          out, vorlex::CollectStats(outputs.rows, analysis.Symbols(), {.scatter = false}))
          .Json(error);
      break;
    case vorlex::cli::OutputFormat::kText:
      writer.Text(options.hex, options.log);
      break;
  }
  out.Flush();
  if (error)
    std::fprintf(stderr, "vorlex-dump: %s: %s\n", options.file.c_str(),
                 vorlex::Utf16ToUtf8(*error).c_str());
  // Where the analysis stopped and why, as the window's details say it: with the map, and in
  // every form when the file changed while it was read.
  if (error && (options.format == vorlex::cli::OutputFormat::kMap || fileChanged) &&
      analysis.Map().HasStop())
    std::fprintf(stderr, "vorlex-dump: %s: %s\n", options.file.c_str(),
                 vorlex::Utf16ToUtf8(analysis.Map().StopDetails()).c_str());
  return vorlex::cli::CloseStandardOutput(out, error ? kAnalysisFailed : kCompleted);
}
