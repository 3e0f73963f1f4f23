#pragma once
// The command line of vorlex-dump.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorlex::cli {

enum class OutputFormat { kText, kJson, kJsonLines, kTsv, kSummary, kWords, kMap, kStats, kFields };

// The output forms besides the default text, each chosen by its own option; at most one of them
// may be given. A new form is one more line here.
struct OutputForm {
  const char* option;
  OutputFormat format;
  const char* help;  // the lines of --help after the option's name
};
inline constexpr OutputForm kOutputForms[] = {
    {"--json", OutputFormat::kJson,
     "one JSON object: log, info, symbols, unknown1, unknown2, rows,\n"
     "error (and hex with --hex); every code unit outside printable\n"
     "ASCII is written as a \\uXXXX escape of its UTF-16 code unit"},
    {"--jsonl", OutputFormat::kJsonLines,
     "JSON lines, streamed: {\"header\": {...}} with info, symbols,\n"
     "unknown1, unknown2 and error, then one object per row with the\n"
     "column captions as keys, and {\"error\": ...} after a failure"},
    {"--tsv", OutputFormat::kTsv,
     "the word rows only, tab-separated, with a header line; \\, tab,\n"
     "line breaks and other control characters are escaped"},
    {"--words", OutputFormat::kWords,
     "the decoded words only, one a line (UTF-8), block header rows\n"
     "left out"},
    {"--summary", OutputFormat::kSummary,
     "{\"log_lines\", \"log_chars\", \"rows\", \"error\"} without the log text"},
    {"--map", OutputFormat::kMap,
     "the structure map: one line per span of the file that was read,\n"
     "offset, length, kind, block and record, tab-separated"},
    {"--stats", OutputFormat::kStats,
     "the statistics of the decoded records as one JSON object: blocks,\n"
     "letters, longest, symbols, record_bytes, x, len, unknown, error"},
    {"--fields", OutputFormat::kFields,
     "the header fields and the blocks as values, tab-separated with a\n"
     "header line: offset, length, field, hex (up to 64 bytes, then an\n"
     "ellipsis), value; after a failure, the fields read up to the stop"},
};

struct DumpOptions {
  OutputFormat format = OutputFormat::kText;
  std::optional<int> sortColumn;  // one column click after the analysis
  bool descending = false;        // with sortColumn: the menu's descending sort instead
  bool acrossBlocks = false;      // with sortColumn: the menu's sort over the whole list
  std::vector<int> columns;       // the columns of the rows; empty: the columns at rest
  bool hex = false;
  bool log = false;
  bool help = false;
  bool version = false;
  std::string file;  // "-" for standard input
  // --diff A B: the two dictionaries compared (file is then empty); --all lists the records
  // that did not change too.
  std::optional<std::pair<std::string, std::string>> diff;
  bool all = false;
};

// The output forms that --diff writes besides its text.
bool WritesDiff(OutputFormat format);

// Thrown for a command line that cannot be used; what() says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws UsageError.
DumpOptions ParseDumpOptions(const std::vector<std::string>& arguments);

// The column of "--sort": an index 0 to 10 or a caption such as "decoded" or "full hex"
// ("full-hex" and "full_hex" too, any case). Throws UsageError.
int ParseSortColumn(const std::string& text);

// The columns of "--columns": captions or indices as for --sort, comma-separated, each once, or
// "all". Throws UsageError.
std::vector<int> ParseColumns(const std::string& text);

// The one-line synopsis that starts --help and follows a usage error.
std::string DumpSynopsis();

// The text of --help.
std::string DumpUsage();

// What a usage error prints on stderr: the reason, the synopsis and where to read more.
std::string UsageErrorText(const std::string& reason);

}  // namespace vorlex::cli
