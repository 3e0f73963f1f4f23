#include "DumpOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "WordRow.h"

namespace vorlex::cli {

namespace {

std::string Normalised(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '-' || c == '_') c = ' ';
  }
  return text;
}

void SetFormat(DumpOptions& options, OutputFormat format) {
  if (options.format != OutputFormat::kText && options.format != format)
    throw UsageError("choose only one of --json, --tsv, --summary and --map");
  options.format = format;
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
  bool filesOnly = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (filesOnly || argument.empty() || argument[0] != '-' || argument == "-") {
      if (!options.file.empty()) throw UsageError("only one file can be dumped at a time");
      options.file = argument;
    } else if (argument == "--") {
      filesOnly = true;
    } else if (argument == "--json") {
      SetFormat(options, OutputFormat::kJson);
    } else if (argument == "--tsv") {
      SetFormat(options, OutputFormat::kTsv);
    } else if (argument == "--summary") {
      SetFormat(options, OutputFormat::kSummary);
    } else if (argument == "--map") {
      SetFormat(options, OutputFormat::kMap);
    } else if (argument == "--hex") {
      options.hex = true;
    } else if (argument == "--sort" || argument.rfind("--sort=", 0) == 0) {
      std::string value;
      if (argument == "--sort") {
        if (i + 1 >= arguments.size()) throw UsageError("--sort needs a column");
        value = arguments[++i];
      } else {
        value = argument.substr(7);
      }
      options.sortColumn = ParseSortColumn(value);
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      throw UsageError("unknown option: " + argument);
    }
  }
  if (options.help || options.version) return options;
  if (options.file.empty()) throw UsageError("no file given");
  if (options.hex &&
      (options.format == OutputFormat::kTsv || options.format == OutputFormat::kSummary ||
       options.format == OutputFormat::kMap))
    throw UsageError("--hex goes with the default output or --json");
  if (options.sortColumn && options.format == OutputFormat::kSummary)
    throw UsageError("--sort does not change a summary");
  if (options.sortColumn && options.format == OutputFormat::kMap)
    throw UsageError("--sort does not change a map");
  return options;
}

std::string DumpUsage() {
  return "Usage: vorlex-dump [--json | --tsv | --summary | --map] [--sort COLUMN] [--hex] FILE\n"
         "Decodes a T9 word database (wdb.t9) and prints its header, log and word rows.\n"
         "\n"
         "  --json          one JSON object: log, info, symbols, unknown1, unknown2, rows,\n"
         "                  error (and hex with --hex); every code unit outside printable\n"
         "                  ASCII is written as a \\uXXXX escape of its UTF-16 code unit\n"
         "  --tsv           the word rows only, tab-separated, with a header line; \\, tab,\n"
         "                  line breaks and other control characters are escaped\n"
         "  --summary       {\"log_lines\", \"log_chars\", \"rows\", \"error\"} without the log "
         "text\n"
         "  --map           the structure map: one line per span of the file that was read,\n"
         "                  offset, length, kind, block and record, tab-separated\n"
         "  --sort COLUMN   one click on a column header after the analysis: an index 0-7 or\n"
         "                  a caption (#, blk, \"# in blk\", x, len, unknown, decoded, \"full "
         "hex\")\n"
         "  --hex           add the hex dump of the file (15 bytes a line)\n"
         "  --help          this text\n"
         "  --version       the program's version\n"
         "\n"
         "Exit status: 0 when the analysis completed, 1 when it ended with an error (what was\n"
         "decoded up to that point is still printed), 2 for a usage error.\n";
}

}  // namespace vorlex::cli
