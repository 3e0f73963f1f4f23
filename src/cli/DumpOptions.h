#pragma once
// The command line of vorlex-dump.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlex::cli {

enum class OutputFormat { kText, kJson, kTsv, kSummary, kMap };

struct DumpOptions {
  OutputFormat format = OutputFormat::kText;
  std::optional<int> sortColumn;  // one column click after the analysis
  bool hex = false;
  bool help = false;
  bool version = false;
  std::string file;
};

// Thrown for a command line that cannot be used; what() says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws UsageError.
DumpOptions ParseDumpOptions(const std::vector<std::string>& arguments);

// The column of "--sort": an index 0 to 7 or a caption such as "decoded" or "full hex"
// ("full-hex" and "full_hex" too, any case). Throws UsageError.
int ParseSortColumn(const std::string& text);

// The text of --help.
std::string DumpUsage();

}  // namespace vorlex::cli
