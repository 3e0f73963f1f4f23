// The manual pages against the programs themselves: the synopsis, the description, every option
// with its text and the exit status say what --help says, the version is the program's, the
// pages render without a warning, and their examples are README's. vorlex answers --help and
// --version here without a display.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"

namespace vorlex::testing {
namespace {

struct Entry {
  std::string name;  // "--sort COLUMN", "-h, --help", "FILE"
  std::string text;
};

// Runs of blanks and line breaks as one blank, none at the ends.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// What --help prints: "Usage: PROGRAM …", the description, options and arguments two blanks in
// with their text beside them (continued further in), and perhaps "Exit status: …".
struct Help {
  std::string usage;  // from the program's name on
  std::string description;
  std::vector<Entry> entries;
  std::string exitStatus;

  Help(const std::string& text, const std::string& program) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    usage = OneLine(program + line.substr(line.find(' ', line.find("Usage: ") + 7)));
    std::string* paragraph = &description;
    while (std::getline(lines, line)) {
      if (line.empty()) {
        paragraph = nullptr;
      } else if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
        const std::size_t gap = line.find("  ", 2);
        entries.push_back({line.substr(2, gap - 2), line.substr(gap)});
        paragraph = &entries.back().text;
      } else if (line.rfind("Exit status: ", 0) == 0) {
        exitStatus = line.substr(13);
        paragraph = &exitStatus;
      } else if (paragraph != nullptr) {
        *paragraph += "\n" + line;
      }
    }
    description = OneLine(description);
    exitStatus = OneLine(exitStatus);
    for (Entry& entry : entries) entry.text = OneLine(entry.text);
  }
};

// A manual page as it reads: each section's paragraphs, the OPTIONS section's tagged entries and
// the lines of the examples, in plain text.
struct ManPage {
  std::string title;
  std::map<std::string, std::vector<std::string>> sections;
  std::vector<Entry> options;
  std::vector<std::string> examples;

  // One line of roff as text: font changes dropped, \- as -, \e as \; a font macro's words.
  static std::string Plain(std::string line) {
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"}) ReplaceAll(line, font, "");
    ReplaceAll(line, "\\-", "-");
    ReplaceAll(line, "\\e", "\\");
    if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) return line.substr(3);
    if (line.rfind(".BR ", 0) == 0 || line.rfind(".IR ", 0) == 0) {
      line = line.substr(4);
      ReplaceAll(line, " ", "");
    }
    return line;
  }

  explicit ManPage(std::istream& roff) {
    std::string section;
    bool tag = false, example = false;
    for (std::string line; std::getline(roff, line);) {
      if (line.rfind(".\\\"", 0) == 0 || line == ".nh") continue;
      if (line.rfind(".TH ", 0) == 0) {
        title = line;
      } else if (line.rfind(".SH ", 0) == 0) {
        section = line.substr(4);
        sections[section].emplace_back();
      } else if (line == ".PP") {
        sections[section].emplace_back();
      } else if (line == ".TP") {
        tag = true;
      } else if (line == ".EX" || line == ".EE") {
        example = line == ".EX";
      } else if (example) {
        examples.push_back(Plain(line));
      } else if (tag && section == "OPTIONS") {
        options.push_back({Plain(line), {}});
        tag = false;
      } else if (section == "OPTIONS" && !options.empty() && sections[section].size() == 1) {
        options.back().text += " " + Plain(line);
      } else {
        sections[section].back() += " " + Plain(line);
      }
    }
    for (auto& [name, paragraphs] : sections)
      for (std::string& paragraph : paragraphs) paragraph = OneLine(paragraph);
    for (Entry& entry : options) entry.text = OneLine(entry.text);
  }
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Program {
  const char* name;
  std::string path;  // empty where the program is not built
};
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

class ManPageTest : public ::testing::TestWithParam<Program> {
 protected:
  // The program's --help, without a display and in the language as written.
  static std::string Run(const std::string& path, const std::string& arguments) {
    const CommandResult result = RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 LC_ALL= LANGUAGE= " +
        ShellQuoted(path) + " " + arguments);
    EXPECT_EQ(result.status, 0) << path << " " << arguments;
    return result.out;
  }
  static std::string Version() {
    const std::string line = Run(VORLEX_DUMP, "--version");  // "vorlex-dump 0.14\n"
    return line.substr(line.find(' ') + 1, line.find('\n') - line.find(' ') - 1);
  }
  static std::string PagePath(const Program& program) {
    return std::string(VORLEX_MAN_DIR) + "/" + program.name + ".1";
  }
};

TEST_P(ManPageTest, SaysWhatHelpSays) {
  const Program program = GetParam();
  if (program.path.empty()) GTEST_SKIP() << program.name << " is not built";
  const Help help(Run(program.path, "--help"), program.name);
  std::ifstream roff(PagePath(program));
  const ManPage page(roff);

  EXPECT_EQ(OneLine(page.sections.at("SYNOPSIS").at(0)), help.usage);
  EXPECT_EQ(page.sections.at("DESCRIPTION").at(0), help.description);
  ASSERT_FALSE(help.entries.empty());
  ASSERT_EQ(page.options.size(), help.entries.size()) << page.options.size();
  for (std::size_t i = 0; i < help.entries.size(); ++i) {
    EXPECT_EQ(page.options[i].name, help.entries[i].name);
    EXPECT_EQ(page.options[i].text.rfind(help.entries[i].text, 0), 0u)
        << page.options[i].name << ":\n  man:  " << page.options[i].text
        << "\n  help: " << help.entries[i].text;
  }
  if (!help.exitStatus.empty()) {
    EXPECT_EQ(page.sections.at("EXIT STATUS").at(0).rfind(help.exitStatus, 0), 0u)
        << page.sections.at("EXIT STATUS").at(0);
  }

  // The version on the page and the program's.
  EXPECT_NE(page.title.find("\"Vorlex " + Version() + "\""), std::string::npos) << page.title;
  EXPECT_EQ(Run(program.path, "--version"), std::string(program.name) + " " + Version() + "\n");
}

TEST_P(ManPageTest, RendersWithoutWarnings) {
  const Program program = GetParam();
  if (program.path.empty()) GTEST_SKIP() << program.name << " is not built";
  const std::string page = ShellQuoted(PagePath(program));
  const CommandResult warnings =
      RunCommand("LANG=C.UTF-8 MANWIDTH=80 man --warnings -l " + page + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.out, "");
  const CommandResult text = RunCommand("LANG=C.UTF-8 MANWIDTH=80 man -l " + page + " 2>&1");
  EXPECT_NE(text.out.find("EXAMPLES"), std::string::npos) << text.out;
}

TEST_P(ManPageTest, ExamplesAreReadmes) {
  const Program program = GetParam();
  std::ifstream roff(PagePath(program));
  if (!roff) GTEST_SKIP() << program.name << " has no page in this build";
  const ManPage page(roff);
  ASSERT_FALSE(page.examples.empty());
  const std::string readme = Slurp(VORLEX_README);
  for (const std::string& example : page.examples)
    EXPECT_NE(readme.find("\n" + example + "\n"), std::string::npos) << example;
}

INSTANTIATE_TEST_SUITE_P(Programs, ManPageTest,
                         ::testing::Values(Program{"vorlex-dump", VORLEX_DUMP},
                                           Program{"vorlex", VORLEX_GUI}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           ReplaceAll(name, "-", "_");
                           return name;
                         });

}  // namespace
}  // namespace vorlex::testing
