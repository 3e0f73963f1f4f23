#include "DumpOptions.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "rows/WordRow.h"

namespace vorlex::cli {

namespace {

std::string Normalised(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '-' || c == '_') c = ' ';
  }
  return text;
}

bool IsOneOf(OutputFormat format, std::initializer_list<OutputFormat> formats) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// The rules between options that the parser does not know.
void CheckCombinations(const DumpOptions& options) {
  if (options.file.empty()) throw UsageError("no file given");
  if (options.hex && !IsOneOf(options.format, {OutputFormat::kText, OutputFormat::kJson}))
    throw UsageError("--hex goes with the default output or --json");
  if (options.log && !IsOneOf(options.format, {OutputFormat::kText, OutputFormat::kJson}))
    throw UsageError("--log goes with the default output or --json");
  if (options.sortColumn && options.format == OutputFormat::kSummary)
    throw UsageError("--sort does not change a summary");
  if (options.sortColumn && options.format == OutputFormat::kMap)
    throw UsageError("--sort does not change a map");
  if (options.sortColumn && options.format == OutputFormat::kStats)
    throw UsageError("--sort does not change the statistics");
  if (options.sortColumn && options.format == OutputFormat::kFields)
    throw UsageError("--sort does not change the fields");
}

void AddHelpLine(std::ostringstream& text, const std::string& name, const std::string& help) {
  std::istringstream lines(help);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    text << "  " << std::left << std::setw(14) << (first ? name : std::string()) << "  " << line
         << '\n';
    first = false;
  }
}

}  // namespace

int ParseSortColumn(const std::string& text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') return text[0] - '0';
  const std::string name = Normalised(text);
  for (std::size_t i = 0; i < kColumnCaptions.size(); ++i)
    if (name == kColumnCaptions[i]) return static_cast<int>(i);
  throw UsageError("unknown column for --sort: " + text);
}

DumpOptions ParseDumpOptions(const std::vector<std::string>& arguments) {
  DumpOptions options;
  CLI::App app("", "vorlex-dump");
  app.set_help_flag();  // our own --help text, printed by main
  app.add_flag("--help,-h", options.help);
  app.add_flag("--version", options.version);

  std::vector<CLI::Option*> forms;
  for (const OutputForm& form : kOutputForms) {
    CLI::Option* option = app.add_flag_callback(
        form.option, [&options, format = form.format] { options.format = format; });
    option->disable_flag_override();
    for (CLI::Option* other : forms) option->excludes(other);
    forms.push_back(option);
  }
  app.add_flag("--hex", options.hex)->disable_flag_override();
  app.add_flag("--log", options.log)->disable_flag_override();
  std::string sort;
  CLI::Option* sortOption = app.add_option("--sort", sort);
  app.add_option("file", options.file);  // "-" stands for standard input

  // CLI11 takes the arguments last to first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  if (sortOption->count() > 0) options.sortColumn = ParseSortColumn(sort);
  if (options.help || options.version) return options;
  CheckCombinations(options);
  return options;
}

std::string DumpSynopsis() {
  std::string forms;
  for (const OutputForm& form : kOutputForms)
    forms += (forms.empty() ? "" : " | ") + std::string(form.option);
  return "Usage: vorlex-dump [" + forms + "] [--sort COLUMN] [--hex] [--log] FILE\n";
}

std::string DumpUsage() {
  std::ostringstream text;
  text << DumpSynopsis()
       << "Decodes a T9 word database (wdb.t9) and prints its header fields, info line and word\n"
          "rows. FILE - reads the file from standard input.\n\n";
  for (const OutputForm& form : kOutputForms) AddHelpLine(text, form.option, form.help);
  AddHelpLine(text, "--sort COLUMN",
              "one click on a column header after the analysis: an index 0-7 or\n"
              "a caption (#, blk, \"# in blk\", x, len, unknown, decoded, \"full hex\")");
  AddHelpLine(text, "--hex", "add the hex dump of the file (15 bytes a line)");
  AddHelpLine(text, "--log", "add the trace of the header and the blocks (--json always has it)");
  AddHelpLine(text, "--help", "print this help and exit");
  AddHelpLine(text, "--version", "print the version and exit");
  text << "\nExit status: 0 when the analysis completed, 1 when it ended with an error (what was\n"
          "decoded up to that point is still printed; a file that could not be read prints\n"
          "nothing but the object of --json or --summary), 2 for a usage error or an output\n"
          "that cannot be written.\n";
  return text.str();
}

std::string UsageErrorText(const std::string& reason) {
  return "vorlex-dump: " + reason + "\n" + DumpSynopsis() + "Try 'vorlex-dump --help'.\n";
}

}  // namespace vorlex::cli
