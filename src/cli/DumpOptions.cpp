/*
 * Turns the command line into DumpOptions and builds the help and usage texts. ParseDumpOptions
 * lets CLI11 fill the flags and raw strings, converts the column and diff arguments, and then
 * checks which options go together; a mistake at each of these steps ends in a UsageError.
 * kOutputForms drives the parser, the synopsis and the help alike, so a form added there appears
 * in all three, while the rules on combinations and the other options are written out by hand.
 */
#include "DumpOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "rows/WordRow.h"

namespace vorlex::cli {

namespace {

// Lets captions be typed without quoting: "Full-Hex" and "full_hex" both become "full hex". The
// cast to unsigned char is needed because tolower is undefined for negative values, which a plain
// char can have for non-ASCII bytes.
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

// The rules of a comparison: two files, one of them at most from standard input, and only the
// forms that list differences.
void CheckDiffCombinations(const DumpOptions& options) {
  if (!options.file.empty()) throw UsageError("--diff takes two files and no third");
  if (!WritesDiff(options.format))
    throw UsageError("--diff goes with the default output, --tsv or --json");
  if (options.sortColumn || options.hex || options.log)
    throw UsageError("--sort, --hex and --log do not go with --diff");
  // Standard input can be read to its end only once, so a second "-" would have nothing left.
  if (options.diff->first == "-" && options.diff->second == "-")
    throw UsageError("--diff reads standard input for one file only");
}

// The rules between options that the parser does not know.
void CheckCombinations(const DumpOptions& options) {
  // A comparison has its own rules and leaves options.file empty, so it must branch off before the
  // check for a missing file.
  if (options.diff) return CheckDiffCombinations(options);
  if (options.all) throw UsageError("--all goes with --diff");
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
  // When both are given without --sort, the message names --descending.
  if ((options.descending || options.acrossBlocks) && !options.sortColumn)
    throw UsageError(std::string(options.descending ? "--descending" : "--across-blocks") +
                     " goes with --sort");
  // ParseColumns returns at least one column or throws, so an empty list here means that --columns
  // was not given.
  if (!options.columns.empty() &&
      !IsOneOf(options.format, {OutputFormat::kText, OutputFormat::kJson, OutputFormat::kJsonLines,
                                OutputFormat::kTsv}))
    throw UsageError("--columns goes with the default output, --json, --jsonl or --tsv");
  if (options.sortColumn && options.format == OutputFormat::kFields)
    throw UsageError("--sort does not change the fields");
}

// A column named by its index or caption; throws UsageError(what + text) for any other text.
int ParseColumn(const std::string& text, const std::string& what) {
  // At most two digits are taken as an index, which keeps stoi from overflowing. "07" is column 7;
  // a number that is too large, such as "99", falls through to the captions and ends in the error.
  if (!text.empty() && text.size() <= 2 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int index = std::stoi(text);
    if (index < kAllColumnCount) return index;
  }
  const std::string name = Normalised(text);
  // Only the typed text is normalised, so the captions in the table must already be in lower case,
  // with spaces instead of dashes and underscores.
  for (std::size_t i = 0; i < kAllColumnCaptions.size(); ++i)
    if (name == kAllColumnCaptions[i]) return static_cast<int>(i);
  throw UsageError(what + text);
}

void AddHelpLine(std::ostringstream& text, const std::string& name, const std::string& help) {
  std::istringstream lines(help);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    // The name is padded to 15 characters, which "--across-blocks" fills exactly; setw does not
    // cut a longer name, so it would push its text out of line. Later lines of the same help get a
    // blank name, and an empty help prints nothing at all.
    text << "  " << std::left << std::setw(15) << (first ? name : std::string()) << "  " << line
         << '\n';
    first = false;
  }
}

}  // namespace

bool WritesDiff(OutputFormat format) {
  return IsOneOf(format, {OutputFormat::kText, OutputFormat::kTsv, OutputFormat::kJson});
}

int ParseSortColumn(const std::string& text) {
  return ParseColumn(text, "unknown column for --sort: ");
}

std::vector<int> ParseColumns(const std::string& text) {
  std::vector<int> columns;
  // "all" counts only as the whole argument: in "all,x" it is looked up as a caption and refused.
  if (Normalised(text) == "all") {
    for (int column = 0; column < kAllColumnCount; ++column) columns.push_back(column);
    return columns;
  }
  std::istringstream items(text + ",");  // the comma makes an empty last item show
  std::string item;
  // Items are not trimmed, so "x, len" fails on " len". For "0,x," the added comma yields a third,
  // empty item, which ParseColumn refuses.
  while (std::getline(items, item, ',')) {
    const int column = ParseColumn(item, "unknown column for --columns: ");
    // Compared by index after parsing, so a column named once by number and once by caption is a
    // duplicate too. The order given is the order kept.
    if (std::find(columns.begin(), columns.end(), column) != columns.end())
      throw UsageError("column given twice in --columns: " + item);
    columns.push_back(column);
  }
  return columns;
}

DumpOptions ParseDumpOptions(const std::vector<std::string>& arguments) {
  DumpOptions options;
  CLI::App app("", "vorlex-dump");
  app.set_help_flag();  // our own --help text, printed by main
  app.add_flag("--help,-h", options.help);
  app.add_flag("--version", options.version);

  std::vector<CLI::Option*> forms;
  for (const OutputForm& form : kOutputForms) {
    // The callback copies this form's format and refers to options, so parsing the flag stores the
    // format directly; with no form given, options keeps its default.
    CLI::Option* option = app.add_flag_callback(
        form.option, [&options, format = form.format] { options.format = format; });
    // CLI11 would otherwise accept a value on the flag, such as --json=false.
    option->disable_flag_override();
    // Excluding the forms added before is enough to cover each pair: the third form excludes the
    // first and the second.
    for (CLI::Option* other : forms) option->excludes(other);
    forms.push_back(option);
  }
  app.add_flag("--hex", options.hex)->disable_flag_override();
  app.add_flag("--log", options.log)->disable_flag_override();
  std::string sort;
  CLI::Option* sortOption = app.add_option("--sort", sort);
  std::vector<std::string> diff;
  // Exactly two values are required, which is what makes diff[0] and diff[1] below valid once the
  // option was given.
  CLI::Option* diffOption = app.add_option("--diff", diff)->expected(2);
  app.add_flag("--all", options.all)->disable_flag_override();
  app.add_flag("--descending", options.descending)->disable_flag_override();
  app.add_flag("--across-blocks", options.acrossBlocks)->disable_flag_override();
  std::string columns;
  CLI::Option* columnsOption = app.add_option("--columns", columns);
  app.add_option("file", options.file);  // "-" stands for standard input

  // CLI11 takes the arguments last to first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Rethrown as UsageError so that the caller handles one type for parser errors and for the
    // rules checked here.
    throw UsageError(e.what());
  }
  // count() tells whether the option was given, whatever its value. These conversions run before
  // the return for --help, so a bad column is an error even next to --help.
  if (sortOption->count() > 0) options.sortColumn = ParseSortColumn(sort);
  if (diffOption->count() > 0) options.diff = std::pair(diff[0], diff[1]);
  if (columnsOption->count() > 0) options.columns = ParseColumns(columns);
  // Help and version need no file, so they must return before the combinations are checked.
  if (options.help || options.version) return options;
  CheckCombinations(options);
  return options;
}

// The forms are joined with " | ", the separator being left out while the string is still empty.
std::string DumpSynopsis() {
  std::string forms;
  for (const OutputForm& form : kOutputForms)
    forms += (forms.empty() ? "" : " | ") + std::string(form.option);
  return "Usage: vorlex-dump [" + forms +
         "] [--sort COLUMN [--descending] [--across-blocks]] [--columns LIST] [--hex] [--log] "
         "FILE | --diff A B [--all]\n";
}

std::string DumpUsage() {
  std::ostringstream text;
  text << DumpSynopsis()
       << "Decodes a T9 word database (wdb.t9) and prints its header fields, info line and word\n"
          "rows. FILE - reads the file from standard input.\n\n";
  // A line break inside a help text starts a continuation line, which AddHelpLine indents to the
  // text column.
  for (const OutputForm& form : kOutputForms) AddHelpLine(text, form.option, form.help);
  AddHelpLine(text, "--sort COLUMN",
              "one click on a column header after the analysis: an index 0-10 or\n"
              "a caption (#, blk, \"# in blk\", x, len, unknown, decoded, \"full hex\",\n"
              "letters, offset, bytes)");
  AddHelpLine(text, "--diff A B",
              "compare two dictionaries: the header fields that differ, then the\n"
              "records removed, added and changed (block, x, len or unknown),\n"
              "paired by decoded word, and their counts; as text, --tsv or --json");
  AddHelpLine(text, "--all", "with --diff, list the records that did not change too");
  AddHelpLine(text, "--descending",
              "with --sort: the header menu's \"Sort descending\" instead of a click;\n"
              "number columns (#, \"# in blk\", letters, offset, bytes) by value");
  AddHelpLine(text, "--across-blocks",
              "with --sort: one sort over the whole list instead of block by block\n"
              "(ascending unless --descending); number columns by value");
  AddHelpLine(text, "--columns LIST",
              "the columns of the rows in the default output, --json, --jsonl\n"
              "and --tsv: captions or indices as for --sort, comma-separated,\n"
              "or all; by default the first eight, # to \"full hex\"");
  AddHelpLine(text, "--hex", "add the hex dump of the file (15 bytes a line)");
  AddHelpLine(text, "--log", "add the trace of the header and the blocks (--json always has it)");
  AddHelpLine(text, "--help", "print this help and exit");
  AddHelpLine(text, "--version", "print the version and exit");
  text << "\nExit status: 0 when the analysis completed, 1 when it ended with an error (what was\n"
          "decoded up to that point is still printed; a file that could not be read prints\n"
          "nothing but the object of --json or --summary), 2 for a usage error or an output\n"
          "that cannot be written. With --diff: 0 when the dictionaries do not differ, 1 when\n"
          "they do, 2 for trouble (a usage error, a file that could not be read or is empty, an\n"
          "analysis that ended with an error, an output that cannot be written).\n";
  return text.str();
}

// The reason is put in as it stands, so it should be a phrase without a line break; the synopsis
// brings its own.
std::string UsageErrorText(const std::string& reason) {
  return "vorlex-dump: " + reason + "\n" + DumpSynopsis() + "Try 'vorlex-dump --help'.\n";
}

}  // namespace vorlex::cli
