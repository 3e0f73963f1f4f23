// The bash completion of vorlex-dump as bash runs it, with the bash-completion library: options
// from the tool's --help, the column captions after --sort, and files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "rows/WordRow.h"

namespace vorlex::testing {
namespace {

namespace fs = std::filesystem;

// What bash offers for the last of `words` (the command line so far, after vorlex-dump).
std::vector<std::string> Complete(const std::vector<std::string>& words,
                                  const std::string& directory = ".") {
  std::string line = ShellQuoted(VORLEX_DUMP);
  for (const std::string& word : words) line += " " + ShellQuoted(word);
  const std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "source " +
      ShellQuoted(VORLEX_COMPLETION) +
      "\n"
      "cd " +
      ShellQuoted(directory) +
      "\n"
      "COMP_WORDS=(" +
      line +
      ")\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "COMP_LINE=\"${COMP_WORDS[*]}\"\n"
      "COMP_POINT=${#COMP_LINE}\n"
      "_vorlex_dump \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" "
      "\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const CommandResult result = RunCommand("bash -c " + ShellQuoted(script) + " 2>&1");
  EXPECT_EQ(result.status, 0) << result.out;
  std::vector<std::string> offered;
  std::istringstream lines(result.out);
  for (std::string offer; std::getline(lines, offer);)
    if (!offer.empty()) offered.push_back(offer);
  return offered;
}

TEST(CompletionTest, OptionsComeFromTheHelp) {
  EXPECT_EQ(Complete({"--so"}), std::vector<std::string>{"--sort"});
  const std::vector<std::string> all = Complete({"--"});
  const std::string help = RunCommand(ShellQuoted(VORLEX_DUMP) + " --help").out;
  for (const char* option :
       {"--json", "--jsonl", "--tsv", "--words", "--summary", "--map", "--stats", "--fields",
        "--sort", "--descending", "--across-blocks", "--columns", "--diff", "--all", "--hex",
        "--log", "--help", "--version"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), option), all.end()) << option;
    EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
  }
  EXPECT_EQ(all.size(), 18u);
  EXPECT_EQ(Complete({"--js"}), (std::vector<std::string>{"--json", "--jsonl"}));
}

TEST(CompletionTest, SortOffersTheCaptionsInOneWord) {
  // Every caption, a blank written as "-" and "#" escaped, so that the shell passes it whole.
  std::vector<std::string> captions;
  for (const char* caption : kAllColumnCaptions) {
    std::string word = caption;
    std::replace(word.begin(), word.end(), ' ', '-');
    captions.push_back(word[0] == '#' ? "\\" + word : word);
  }
  EXPECT_EQ(Complete({"--sort", ""}), captions);
  EXPECT_EQ(Complete({"--json", "--sort", "f"}), std::vector<std::string>{"full-hex"});
  EXPECT_EQ(Complete({"--sort", "d"}), std::vector<std::string>{"decoded"});
  // --columns takes the same captions, or all of them at once.
  captions.push_back("all");
  EXPECT_EQ(Complete({"--tsv", "--columns", ""}), captions);
  EXPECT_EQ(Complete({"--columns", "le"}), (std::vector<std::string>{"len", "letters"}));
  // The tool takes each of them.
  for (const char* caption : {"'#'", "blk", "'#-in-blk'", "full-hex"})
    EXPECT_EQ(RunCommand(ShellQuoted(VORLEX_DUMP) + " --words --sort " + caption + " " +
                         ShellQuoted(VORLEX_SAMPLE) + " >/dev/null")
                  .status,
              0)
        << caption;
}

TEST(CompletionTest, OtherWordsAreFiles) {
  const fs::path dir = fs::temp_directory_path() / "vorlex-completion-test";
  fs::remove_all(dir);
  fs::create_directories(dir / "phone");
  std::ofstream(dir / "wdb.t9") << "x";
  std::ofstream(dir / "words.txt") << "x";
  EXPECT_EQ(Complete({"--json", "wd"}, dir.string()), std::vector<std::string>{"wdb.t9"});
  EXPECT_EQ(Complete({"p"}, dir.string()), std::vector<std::string>{"phone"});
  EXPECT_EQ(Complete({"--help", ""}, dir.string()), std::vector<std::string>{});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorlex::testing
