// vorlex-dump end to end: golden JSON outputs of small dictionaries, the other formats, the
// escapes that keep every UTF-16 code unit, the exit status, and --diff of two dictionaries.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnalysisRun.h"
#include "ComparePairs.h"
#include "KernelFiles.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "version/ProgramVersion.h"

namespace vorlex::testing {
namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind, with both texts read back as raw bytes so that comparisons
// are exact to the last newline. The exit codes the tests expect are 0 for success, 1 for an
// analysis error and 2 for wrong usage or an output that cannot be written; in a comparison of two
// dictionaries 1 means that they differ and 2 means trouble.
struct Result {
  // The exit code, or -1 when the shell started by std::system did not exit normally, a value no
  // test expects.
  int status;
  std::string out;
  std::string err;
};

// Gives each test its own directory for input files and captured output. A test writes images with
// Write, runs the tool through Dump and compares what Dump read back. Dump reuses the same two
// capture files, so a Result holds copies and stays valid after the next run.
class DumpToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart when several test processes run at once.
    // The path is later put into shell commands without quotes, so it must hold no spaces or other
    // characters the shell treats specially.
    dir_ = fs::temp_directory_path() /
           ("vorlex-dump-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs after a failed assertion too, so the images and captured outputs of a failing test are
  // gone as well; the assertion messages have to carry what is needed to understand the failure.
  void TearDown() override { fs::remove_all(dir_); }

  // Stores an image under the test's directory and returns its path. Calls that keep the default
  // name replace the previous file, which suits a loop over images, but two files needed at the
  // same time must be given different names.
  fs::path Write(const ByteImage& image, const std::string& name = "wdb.t9") {
    const fs::path path = dir_ / name;
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // tool started afterwards sees the whole file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    return path;
  }

  // Reads a whole file without translating line ends. A file that does not exist gives an empty
  // string, just like an empty file; Dump relies on this when the output went elsewhere.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the tool; `output` redirects its standard output elsewhere than the file read back.
  Result Dump(const std::string& arguments, const std::string& output = "") {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // Without this, a run whose output is redirected elsewhere would read back the text of the run
    // before it. The stderr file needs no such step, since the shell truncates it on every run.
    fs::remove(out);
    const std::string command = std::string("LANGUAGE= LANG=C.UTF-8 ") + VORLEX_DUMP + " " +
                                arguments + (output.empty() ? " >" + out.string() : " " + output) +
                                " 2>" + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }

  // Compares with tests/data/<name>.json; VORLEX_UPDATE_GOLDEN=1 writes it anew instead.
  static void ExpectGolden(const std::string& name, const std::string& actual) {
    const fs::path golden = fs::path(VORLEX_TEST_DATA) / (name + ".json");
    // The stream closes at the end of the statement, so the comparison below already reads the new
    // text and an update run passes. Any value of the variable, even an empty one, turns the
    // update on.
    if (std::getenv("VORLEX_UPDATE_GOLDEN") != nullptr) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, Slurp(golden)) << "golden file " << golden;
  }

  // Set in SetUp and removed with its contents in TearDown; paths returned by Write are valid for
  // the length of one test.
  fs::path dir_;
};

// A dictionary with words in its first and last block and nothing between. The record of block 10
// has the data bytes 0B 01: the first half gives the base digits 0 and B, the second half the
// indexes 0 and 1. Digit B is refused, which puts one decode-error line into the trace;
// TsvAndSummaryAgreeWithTheJson counts on that line.
ByteImage WorkedSplit() {
  return WdbBuilder()
      .Unknown1({0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01})
      .ActiveCount(3)
      .UnknownCount(1)
      .Bases(EvenBases())
      .Symbols(
          u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
          u"!#$%&()*+,-./:;<=>?@[]^_{|}~")
      .Block(1, {0xC0,
                 {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0x83, 0xCC, 0xDD, 0x01, 0x02, 0x03, 0x04,
                  0xC4, 0x10, 0x20, 0x05, 0x06}})
      .Block(10, {0xA0, {0x01, 0x00, 0x00, 0x0B, 0x01}})
      .Build();
}

// Four records without data, then one word. Its data 12 B3 23 04 splits into the base digits 1, 2,
// B, 3 and the indexes 2, 3, 0, 4. With the bases 0x01, 0x11 and 0x1B for digits 1, 2 and 3, the
// sums are 3, 20 and 31, which are "c", "t" and "4" in the symbol text; B is refused and adds no
// character. The word is "ct4".
ByteImage DecodeWorkedExample() {
  WdbBlock block2{0xC0, {0xC2, 0, 0, 0xC2, 0, 0, 0xC2, 0, 0, 0xC2, 0, 0}};
  block2.body.insert(block2.body.end(), {0x03, 0x5A, 0x7E, 0x12, 0xB3, 0x23, 0x04});
  return WdbBuilder()
      .Bases({0x00, 0x01, 0x11, 0x1B})
      .Symbols(u"-abcdefghijklmnopqrstuvwxyz0123456789")
      .Block(2, block2)
      .Build();
}

// The first record of block 4 decodes and the second starts with 0xC1, which gives no data length,
// so the analysis stops there. Two rows remain, block 4's header row and its first record, and
// block 5 has a valid record that must not show up. Several tests use this image for partial
// results.
ByteImage FailsInBlockFour() {
  return WdbBuilder()
      .Bases(EvenBases())
      .Symbols(u"xyz")
      .Block(4, {0xC0, {0x00, 0x00, 0x00, 0x01, 0xC1, 0x00, 0x00}})
      .Block(5, {0xC0, {0x00, 0x00, 0x00, 0x01}})
      .Build();
}

// The dictionaries of the golden files tests/data/<name>.json, but for the sorted one.
std::vector<std::pair<std::string, ByteImage>> GoldenCases() {
  // Each name is also the name of a golden file. A case added here is picked up both by the JSON
  // test and by the JSON lines test, so its golden file has to be written before either can pass.
  return {{"worked-split", WorkedSplit()},
          {"decode-worked-example", DecodeWorkedExample()},
          {"fails-in-block-four", FailsInBlockFour()}};
}

// Compares standard output byte for byte. The golden text cannot contain the path of the image,
// because the directory name changes with the process id.
TEST_F(DumpToolTest, GoldenJsonOutputs) {
  for (const auto& [name, image] : GoldenCases()) {
    const Result result = Dump("--json " + Write(image).string());
    ExpectGolden(name, result.out);
  }
  // Kept apart from the other cases because it needs a sort option. The words include "Alpha" and
  // "alpha", which differ in case alone. The JSON lines test encodes the same twelve words and
  // compares with this golden file, so the two lists have to change together.
  ExpectGolden(
      "sorted-by-decoded",
      Dump("--json --sort decoded " +
           Write(EncodeDictionary({u"Gamma", u"beta", u"Alpha", u"delta", u"alpha", u"epsilon",
                                   u"Zeta", u"eta", u"theta", u"iota", u"kappa", u"Lambda"}))
               .string())
          .out);
}

// The JSON strings of a line as written, escapes kept: `["a", "b\"c"]` gives a and b\"c.
std::vector<std::string> JsonStrings(std::string_view line) {
  // Jumps from one quoted string to the next, so brackets, commas, colons and an unquoted null
  // between them are ignored. A string must be closed on the line it starts on, because the scan
  // for the closing quote has no other end.
  std::vector<std::string> strings;
  for (std::size_t at = line.find('"'); at != std::string_view::npos;) {
    std::size_t end = at + 1;
    while (line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    // Leaves out both quotes: for a quote at 3 and its partner at 7 it takes three characters from
    // position 4.
    strings.emplace_back(line.substr(at + 1, end - at - 1));
    at = line.find('"', end + 1);
  }
  return strings;
}

// What --jsonl must print for the output of --json: the header line, a line per row with the
// captions as keys, and the error line after a failure.
std::string JsonLinesOf(const std::string& json) {
  // Works line by line and therefore depends on the layout of the JSON form: one row per line, and
  // each header field at the start of its own line. Rows are gathered separately from the header,
  // because the error belongs in the header line but may come after them in the input.
  std::istringstream lines(json);
  std::string header = "{\"header\": {", rows, error = "null";
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> strings = JsonStrings(line);
    // Calling rfind with position 0 tests whether the line starts with the text, without searching
    // the rest. Row lines are recognised by their indent and bracket; a line that matches none of
    // the branches is dropped.
    if (line.rfind("  [", 0) == 0) {
      // Strings are paired with captions by position and copied with their escapes untouched, so
      // the check also covers how each character is escaped. A row with more cells than there are
      // captions throws in at() instead of passing unnoticed.
      for (std::size_t column = 0; column < strings.size(); ++column)
        rows += std::string(column == 0 ? "{\"" : ", \"") + kColumnCaptions.at(column) + "\": \"" +
                strings[column] + "\"";
      rows += "}\n";
    } else if (line.rfind("\"error\": \"", 0) == 0) {
      // String 0 is the key and string 1 the message. A successful analysis has an unquoted null
      // here, which does not match the test above and leaves the initial value in place.
      error = "\"" + strings.at(1) + "\"";
    } else {
      // Each line can match one field at most, so the header keys come out in the order of the
      // JSON lines and not in the order of this list. Every field leaves a comma behind it, which
      // the error key appended after the loop needs.
      for (const char* field : {"info", "symbols", "unknown1", "unknown2"})
        if (line.rfind("\"" + std::string(field) + "\": ", 0) == 0)
          header += "\"" + std::string(field) + "\": \"" + strings.at(1) + "\", ";
    }
  }
  header += "\"error\": " + error + "}}\n";
  // A failure is told twice, in the header and again after the last row. For the dictionary that
  // fails in block 4 this gives a header line, two row lines and a line {"error": "Range check
  // error."}.
  return header + rows + (error == "null" ? "" : "{\"error\": " + error + "}\n");
}

// Takes the checked-in golden files as the reference rather than a fresh JSON run, so a change
// that breaks both forms alike still fails. The fresh run serves to compare exit status and
// stderr.
TEST_F(DumpToolTest, JsonLinesHoldTheRowsOfTheGoldenJson) {
  for (const auto& [name, image] : GoldenCases()) {
    const std::string file = Write(image).string();
    const Result lines = Dump("--jsonl " + file);
    const Result json = Dump("--json " + file);
    EXPECT_EQ(lines.out, JsonLinesOf(Slurp(fs::path(VORLEX_TEST_DATA) / (name + ".json")))) << name;
    EXPECT_EQ(lines.status, json.status) << name;
    EXPECT_EQ(lines.err, json.err) << name;
  }
  // Equal statuses alone would also hold if both forms wrongly returned 0, so the failing case is
  // pinned here.
  EXPECT_EQ(Dump("--jsonl " + Write(FailsInBlockFour()).string()).status, 1);

  const std::string sorted =
      Write(EncodeDictionary({u"Gamma", u"beta", u"Alpha", u"delta", u"alpha", u"epsilon", u"Zeta",
                              u"eta", u"theta", u"iota", u"kappa", u"Lambda"}))
          .string();
  EXPECT_EQ(Dump("--jsonl --sort decoded " + sorted).out,
            JsonLinesOf(Slurp(fs::path(VORLEX_TEST_DATA) / "sorted-by-decoded.json")));
}

TEST_F(DumpToolTest, LongJsonLinesKeepTheOrderOfTheTsv) {
  // 104,858 rows: formatted on two threads, their ids made a piece at a time when unsorted. The
  // trace of this block is too long for --json; its cells (lower-case words, hex, and the
  // \u0000 and \u0001 of the header row) are written alike in TSV and JSON.
  const std::string file = Write(LargeBlockDictionary(1 << 20)).string();
  // The empty entry leaves the list unsorted, the second names a column and the third gives a
  // column by its number. The TSV output of the same sort is the reference for the order.
  for (const char* sort : {"", "--sort decoded ", "--sort 0 "}) {
    const Result tsv = Dump(std::string("--tsv ") + sort + file);
    std::istringstream tsvLines(tsv.out);
    std::string line, expected;
    std::getline(tsvLines, line);  // captions
    // Rebuilds each JSON line from the TSV cells. Splitting with getline loses an empty cell at
    // the end of a line, so this works because the last column has text in every row.
    while (std::getline(tsvLines, line)) {
      std::istringstream cells(line);
      std::size_t column = 0;
      for (std::string cell; std::getline(cells, cell, '\t'); ++column)
        expected += std::string(column == 0 ? "{\"" : ", \"") + kColumnCaptions.at(column) +
                    "\": \"" + cell + "\"";
      expected += "}\n";
    }
    const Result lines = Dump(std::string("--jsonl ") + sort + file);
    EXPECT_EQ(lines.status, 0) << sort;
    // The rows start after the first newline; the header line before it is checked by its
    // beginning only.
    const std::size_t rows = lines.out.find('\n') + 1;
    EXPECT_EQ(lines.out.rfind("{\"header\": {\"info\": \"Active words count: ", 0), 0u) << sort;
    // Compares in place from the first row on. EXPECT_TRUE with compare keeps a mismatch from
    // printing two texts of many megabytes.
    EXPECT_TRUE(lines.out.compare(rows, std::string::npos, expected) == 0) << sort;
    // Guards the comparison itself: without the count, two outputs that were both cut short or
    // empty would agree.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 104858) << sort;
  }
}

TEST_F(DumpToolTest, JsonLinesEndQuietlyWhenThePipeCloses) {
  // 104,858 rows, some 13 MB of JSON lines: far more than a pipe holds.
  const std::string file = Write(LargeBlockDictionary(1 << 20)).string();
  const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
  // Runs the tool in front of head, which leaves after one line. Bash is named because PIPESTATUS
  // is needed to get the tool's status instead of that of head. The script stands in single
  // quotes, so the outer shell leaves its variables alone and `before` must not contain a single
  // quote; the tool, input, stderr file and output file follow as $0 to $3. Bash reports a command
  // ended by a signal as 128 plus the signal number.
  auto firstLine = [&](const std::string& before) {
    const std::string command = "bash -c '" + before +
                                "\"$0\" --jsonl \"$1\" 2>\"$2\" | head -1 >\"$3\"; "
                                "exit ${PIPESTATUS[0]}' " +
                                VORLEX_DUMP + " " + file + " " + err.string() + " " + out.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Ended by SIGPIPE, as any program writing into a closed pipe.
  EXPECT_EQ(firstLine(""), 128 + SIGPIPE);
  EXPECT_EQ(Slurp(err), "");
  // The one line that head passed on must be the start of a real header, which shows that the tool
  // was already writing when the pipe closed.
  EXPECT_EQ(Slurp(out).rfind("{\"header\": {\"info\": ", 0), 0u) << Slurp(out);
  // Where SIGPIPE is ignored, the failed write meets EPIPE and the tool still ends as by a
  // closed pipe, with no message.
  EXPECT_EQ(firstLine("trap \"\" PIPE; "), 128 + SIGPIPE);
  EXPECT_EQ(Slurp(err), "");
  EXPECT_EQ(Slurp(out).rfind("{\"header\": {\"info\": ", 0), 0u) << Slurp(out);
}

// Fixes the meaning of the exit statuses: 0 for a complete analysis, 1 for an analysis that
// stopped or a file that could not be opened, and 2 for wrong usage, where no analysis is
// attempted.
TEST_F(DumpToolTest, ExitStatusAndErrorMessage) {
  const Result ok = Dump(Write(WorkedSplit()).string());
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.err, "");

  const Result failed = Dump("--summary " + Write(FailsInBlockFour()).string());
  EXPECT_EQ(failed.status, 1);
  const fs::path failing = dir_ / "wdb.t9";
  EXPECT_EQ(failed.err, "vorlex-dump: " + failing.string() + ": Range check error.\n");
  const auto run = RunImage(FailsInBlockFour());
  // The trace counts come from an analysis of the same image inside the test, so they need no
  // update when the trace changes. The row count is written by hand: block 4's header row and its
  // first record.
  EXPECT_EQ(failed.out, "{\"log_lines\": " + std::to_string(run->out.log.LineCount()) +
                            ", \"log_chars\": " + std::to_string(run->out.log.TotalLength()) +
                            ", \"rows\": 2, \"error\": \"Range check error.\"}\n");

  // A file that is not there still yields a complete JSON object. Its error field is set and its
  // hex dump is that of zero bytes, a single address with nothing behind it, while stderr gets the
  // error followed by a second line with the reason.
  const Result missing = Dump("--json --hex " + (dir_ / "missing").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vorlex-dump: " + (dir_ / "missing").string() +
                             ": File not found.\nvorlex-dump: " + (dir_ / "missing").string() +
                             ": The folder \u201c" + dir_.string() +
                             "\u201d holds no file named \u201cmissing\u201d\n");
  EXPECT_NE(missing.out.find("\"error\": \"File not found.\""), std::string::npos);
  EXPECT_NE(missing.out.find("\"hex\": [\n  \"00000000:\"\n]"), std::string::npos);

  for (const char* usage :
       {"", "--json --tsv x", "--sort nine x", "--bogus x", "a b", "--summary --hex x"})
    EXPECT_EQ(Dump(usage).status, 2) << usage;
  EXPECT_EQ(Dump("--help").status, 0);
  EXPECT_EQ(Dump("--version").out, "vorlex-dump " VORLEX_VERSION "\n");
}

TEST_F(DumpToolTest, JsonEscapesKeepEveryCodeUnit) {
  // Symbols with U+0000, U+0001, a quote, a backslash, a lone high surrogate and a Cyrillic letter.
  const std::u16string symbols{u'\0', u'\x01', u'"', u'\\', char16_t{0xD800}, u'ж'};
  const Result result = Dump("--json " + Write(WdbBuilder().Symbols(symbols).Build()).string());
  EXPECT_EQ(result.status, 0);
  // In the raw string the backslashes are part of the expected text. The lone surrogate has no
  // valid UTF-8 form, so an escape is the way to keep it; the Cyrillic letter U+0436 is escaped as
  // well.
  EXPECT_NE(result.out.find(R"("symbols": "\u0000\u0001\"\\\ud800\u0436")"), std::string::npos)
      << result.out;
}

TEST_F(DumpToolTest, TsvAndSummaryAgreeWithTheJson) {
  const fs::path file = Write(WorkedSplit());
  const Result tsv = Dump("--tsv " + file.string());
  std::istringstream lines(tsv.out);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header, "#\tblk\t# in blk\tx\tlen\tunknown\tdecoded\tfull hex");
  // The first row is the header row of block 1, numbered 000 within the block. Its control
  // characters U+0000 and U+0001 must appear as written-out escapes, here a backslash followed by
  // u and four digits, so that a row stays plain text on one line.
  EXPECT_EQ(first,
            "00001\t01\t000\t\\u0000\t\\u0000\t--\t\\u0001------- Block 1 -------\\u0001\t--");
  const Result summary = Dump("--summary " + file.string());
  // Header 8, block 1: offset line and 3 records, block 10: a decode-error line, offset line
  // and 1 record.
  EXPECT_EQ(summary.out.rfind("{\"log_lines\": 19, ", 0), 0u) << summary.out;
}

// Checks the word list twice: unsorted against the rows of an analysis made inside the test, and
// sorted against the TSV output for the same arguments.
TEST_F(DumpToolTest, WordsFollowTheListOrderWithoutBlockHeaderRows) {
  const fs::path file =
      Write(EncodeDictionary({u"Gamma", u"beta", u"Alpha", u"delta", u"alpha", u"epsilon"}));
  const Result plain = Dump("--words " + file.string());
  EXPECT_EQ(plain.status, 0);
  const auto run =
      RunImage(EncodeDictionary({u"Gamma", u"beta", u"Alpha", u"delta", u"alpha", u"epsilon"}));
  std::string expected;
  for (std::size_t row = 0; row < run->out.rows.Size(); ++row)
    if (!run->out.rows.Row(row).blockHeader)
      expected += Utf16ToUtf8(run->out.rows.Cell(row, kColumnDecoded)) + "\n";
  EXPECT_EQ(plain.out, expected);
  // None of the words contains this text, so finding it would mean that a block header row had
  // slipped in.
  EXPECT_EQ(plain.out.find("Block"), std::string::npos);

  // Sorted: the decoded cells of the TSV rows in the same order, block header rows left out.
  for (const char* sort : {"decoded", "full-hex", "0"}) {
    const std::string arguments = std::string("--sort ") + sort + " " + file.string();
    std::istringstream tsv(Dump("--tsv " + arguments).out);
    std::string line, fromTsv;
    std::getline(tsv, line);  // captions
    while (std::getline(tsv, line)) {
      std::vector<std::string> cells;
      std::istringstream fields(line);
      for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
      // TSV has no flag for block header rows, but they carry 000 as the number within the block,
      // while records count from 001. The words consist of letters only, so TSV writes them
      // without escapes and the two outputs can be compared directly.
      if (cells.at(kColumnInBlock) != "000") fromTsv += cells.at(kColumnDecoded) + "\n";
    }
    EXPECT_EQ(Dump("--words " + arguments).out, fromTsv) << sort;
  }
}

TEST_F(DumpToolTest, TextFormShowsTheTraceOnlyWithLog) {
  const fs::path file = Write(WorkedSplit());
  const Result brief = Dump(file.string());
  // The trace sits between the head and the table. The head ends at the first blank line in both
  // outputs, so the comparison takes everything up to there from the front and the table from the
  // end.
  const Result full = Dump("--log " + file.string());
  EXPECT_EQ(brief.out.find("Symbols count: "), std::string::npos);
  EXPECT_NE(full.out.find("Symbols count: "), std::string::npos);
  // The same fields, info line and table around the trace.
  EXPECT_EQ(brief.out.substr(0, brief.out.find("\n\n") + 2),
            full.out.substr(0, full.out.find("\n\n") + 2));
  // Without the trace, the table is everything after the first blank line, which is why the brief
  // output supplies the text to look for at the end of the full one.
  const std::string table = brief.out.substr(brief.out.find("\n\n") + 2);
  EXPECT_EQ(table.rfind("#  ", 0), 0u) << brief.out;
  EXPECT_EQ(full.out.substr(full.out.size() - table.size()), table);
}

TEST_F(DumpToolTest, DashReadsStandardInputAsAFile) {
  const fs::path file = Write(WorkedSplit());
  const Result fromFile = Dump("--json " + file.string());
  // The redirection is part of the argument string and is carried out by the shell in Dump. The
  // whole JSON object must equal that of the named file.
  const Result fromPipe = Dump("--json - <" + file.string());
  EXPECT_EQ(fromPipe.status, 0);
  EXPECT_EQ(fromPipe.out, fromFile.out);

  // An empty input is an empty image: the first header read is out of range.
  const Result empty = Dump("--summary - </dev/null");
  EXPECT_EQ(empty.status, 1);
  // Messages name standard input by the dash it was asked for with.
  EXPECT_EQ(empty.err, "vorlex-dump: -: Range check error.\n");
  EXPECT_NE(empty.out.find("\"error\": \"Range check error.\""), std::string::npos);
}

// Each case pairs an argument string with a piece of the first stderr line. The file names in it,
// such as x, are not created by the test: if the tool looked for the file before it checked its
// options, the status would be 1 instead of 2.
TEST_F(DumpToolTest, UsageErrorsNameTheReasonAndWhereToReadMore) {
  // There are eleven columns numbered from 0, so 11 is the first number out of range. An empty
  // element between two commas is refused as an unknown name, and x followed by X counts as a
  // repetition because names ignore case; the message repeats the second spelling.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no file given"},
      {"--json --tsv x", "--json excludes --tsv"},
      {"--words --summary x", "excludes"},
      {"--sort nine x", "unknown column for --sort: nine"},
      {"--bogus x", "--bogus"},
      {"a b", "b"},
      {"--summary --hex x", "--hex goes with"},
      {"--words --log x", "--log goes with"},
      {"--jsonl --json x", "--json excludes --jsonl"},
      {"--jsonl --hex x", "--hex goes with"},
      {"--sort 11 x", "unknown column for --sort: 11"},
      {"--descending x", "--descending goes with --sort"},
      {"--tsv --across-blocks x", "--across-blocks goes with --sort"},
      {"--words --columns decoded x", "--columns goes with"},
      {"--tsv --columns decoded,nine x", "unknown column for --columns: nine"},
      {"--tsv --columns decoded,,x x", "unknown column for --columns: "},
      {"--tsv --columns x,X x", "column given twice in --columns: X"},
  };
  for (const auto& [arguments, reason] : cases) {
    const Result result = Dump(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.out, "") << arguments;
    std::istringstream lines(result.err);
    std::string first, usage, hint, more;
    std::getline(lines, first);
    std::getline(lines, usage);
    std::getline(lines, hint);
    EXPECT_EQ(first.rfind("vorlex-dump: ", 0), 0u) << result.err;
    EXPECT_NE(first.find(reason), std::string::npos) << result.err;
    EXPECT_EQ(usage.rfind("Usage: vorlex-dump [", 0), 0u) << result.err;
    EXPECT_EQ(hint, "Try 'vorlex-dump --help'.") << result.err;
    // The message has exactly three lines: the reason, the short usage and the hint. A fourth
    // would mean that the full help was printed.
    EXPECT_FALSE(std::getline(lines, more)) << result.err;
  }
  const Result help = Dump("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--words"), std::string::npos);
  // Options may follow the file, and "--" ends the options.
  const fs::path file = Write(WorkedSplit());
  EXPECT_EQ(Dump(file.string() + " --words").status, 0);
  EXPECT_EQ(Dump("--words -- " + file.string()).status, 0);
}

// --columns: the captions of the columns at rest, named one by one, give every form byte for
// byte as without the option; "all" adds letters, offset and bytes, whose captions, read back
// from the TSV header and given again, give the same output; any choice keeps the cells of its
// columns in its order.
TEST_F(DumpToolTest, ColumnsRoundTrip) {
  const ByteImage image = EncodeDictionary({u"Gamma", u"beta", u"Alpha", u"delta"});
  const fs::path file = Write(image);
  // The inner single quotes are for the shell. Without them the leading "#" would start a comment
  // and the spaces in "# in blk" would split the list.
  const std::string atRest = "'#,blk,# in blk,x,len,unknown,decoded,full-hex'";
  for (const char* form : {"--tsv", "--json", "--jsonl", "", "--sort decoded --tsv"}) {
    const std::string plain = Dump(std::string(form) + " " + file.string()).out;
    EXPECT_EQ(Dump(std::string(form) + " --columns " + atRest + " " + file.string()).out, plain)
        << form;
  }
  const Result all = Dump("--tsv --columns all " + file.string());
  ASSERT_EQ(all.status, 0) << all.err;
  std::istringstream lines(all.out);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "#\tblk\t# in blk\tx\tlen\tunknown\tdecoded\tfull hex\tletters\toffset\tbytes");
  std::string list = header;
  // Turns the header line into a column list. It holds "full hex" with a space where the list
  // above has a hyphen, so both spellings must be accepted.
  std::replace(list.begin(), list.end(), '\t', ',');
  EXPECT_EQ(Dump("--tsv --columns '" + list + "' " + file.string()).out, all.out);
  // Each line holds the cells the analysis makes, in the order asked for.
  const auto run = RunImage(image);
  // Must list the same columns, in the same order, as the option below, which mixes a plain name,
  // the number 8 for letters and a name in capitals.
  const std::vector<int> chosen{kColumnOffset, kColumnDecoded, kColumnLetters, kColumnBytes};
  const Result some = Dump("--tsv --columns offset,decoded,8,BYTES " + file.string());
  std::istringstream someLines(some.out);
  std::string line;
  std::getline(someLines, line);
  EXPECT_EQ(line, "offset\tdecoded\tletters\tbytes");
  for (std::size_t row = 0; row < run->out.rows.Size(); ++row) {
    std::string expected;
    for (const int column : chosen) {
      std::string cell = Utf16ToUtf8(run->out.rows.Cell(row, column));
      // The decoded cell of a block header row begins and ends with U+0001, one byte each in
      // UTF-8. TSV writes these as escapes, so the first and last byte are replaced and the text
      // between them is kept.
      if (column == kColumnDecoded && run->out.rows.Row(row).blockHeader)
        cell = "\\u0001" + cell.substr(1, cell.size() - 2) + "\\u0001";
      // A tab is added when something is already there, so the first chosen column must have text
      // in every row.
      expected += (expected.empty() ? "" : "\t") + cell;
    }
    ASSERT_TRUE(std::getline(someLines, line));
    EXPECT_EQ(line, expected) << row;
  }
  // JSON lines keep the keys in that order; the text table lines them up.
  const std::string jsonl = Dump("--jsonl --columns letters,# " + file.string()).out;
  EXPECT_NE(jsonl.find("\n{\"letters\": \"--\", \"#\": \"00001\"}\n"), std::string::npos) << jsonl;
  const std::string text = Dump("--columns bytes,decoded " + file.string()).out;
  // The column is as wide as its caption, five characters, and is followed by a gap of two, so
  // "--" gets five spaces. The text form shows U+0001 as the visible sign U+2401 instead of an
  // escape.
  EXPECT_NE(text.find("\nbytes  decoded\n--     \u2401"), std::string::npos) << text;
}

// --descending and --across-blocks give the menu's orders: letters by value, ties in list order.
TEST_F(DumpToolTest, SortsOfTheHeaderMenu) {
  const fs::path file =
      Write(EncodeDictionary({u"ab", u"abcd", u"a", u"abc", u"abcd", u"abcde", u"b"}));
  EXPECT_EQ(Dump("--words --sort letters --descending --across-blocks " + file.string()).out,
            "abcde\nabcd\nabcd\nabc\nab\na\nb\n");
  EXPECT_EQ(Dump("--words --sort letters --across-blocks " + file.string()).out,
            "a\nb\nab\nabc\nabcd\nabcd\nabcde\n");
}

// Walks the spans and the word rows side by side: every record span must name the block and record
// of the next word row and cover exactly the bytes of that row's hex cell.
TEST_F(DumpToolTest, MapSpansMatchTheBytesAndTheRows) {
  const ByteImage image = EncodeDictionary({u"one", u"two", u"three", u"four", u"five"});
  const Result map = Dump("--map " + Write(image).string());
  EXPECT_EQ(map.status, 0);
  EXPECT_EQ(map.err, "");
  const auto run = RunImage(image);
  std::vector<std::vector<std::string>> wordRows;
  for (const auto& row : run->Rows())
    if (row[2] != "000") wordRows.push_back(row);

  std::istringstream lines(map.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "offset\tlength\tkind\tblock\trecord");
  std::size_t records = 0, spans = 0;
  std::uint64_t end = 0;
  while (std::getline(lines, line)) {
    ++spans;
    std::istringstream fields(line);
    std::uint64_t offset, length;
    std::string kind;
    int block, record;
    // Every line must have a number for block and record, also where the span is not a record; an
    // empty field would make this read fail.
    ASSERT_TRUE(fields >> offset >> length >> kind >> block >> record) << line;
    EXPECT_GE(offset, end) << line;  // ascending, no overlap: this dictionary has no empty block
    end = offset + length;
    EXPECT_LE(end, image.size());
    // Spans of other kinds take part in the order and range checks above but have no word row to
    // compare with.
    if (kind != "record") continue;
    ASSERT_LT(records, wordRows.size());
    const std::vector<std::string>& row = wordRows[records++];
    EXPECT_EQ(std::stoi(row[1]), block) << line;
    EXPECT_EQ(std::stoi(row[2]), record) << line;
    // Takes the image bytes from the span's offset up to its end, which is one past the last byte,
    // and formats them like the last standard column, each byte followed by a space.
    const ByteImage bytes(image.begin() + static_cast<long>(offset),
                          image.begin() + static_cast<long>(end));
    EXPECT_EQ(AddSpaces(HexText(bytes)), row[7]) << line;
  }
  // Shows that no word row was left without a span; the loop alone would accept a list that ends
  // early.
  EXPECT_EQ(records, wordRows.size());
  // At least ten spans must be something other than a record.
  EXPECT_GT(spans, records + 9);

  const Result failed = Dump("--map " + Write(FailsInBlockFour()).string());
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.out.find("\tstop\t4\t2\n"), std::string::npos) << failed.out;
  const std::string failedFile = Write(FailsInBlockFour()).string();
  // The offset can be worked out from the image: three symbols from 58 to 63, three empty blocks
  // of two bytes up to 69, block 4's first byte at 70 and its first record from 71 to 74. The
  // refused byte is at 75, which is 0x4B.
  EXPECT_EQ(failed.err, "vorlex-dump: " + failedFile +
                            ": Range check error.\nvorlex-dump: " + failedFile +
                            ": Block 4, record 2 at offset 0x0000004B: the record header byte "
                            "0xC1 gives no data length\n");
  for (const char* usage : {"--map --json x", "--map --hex x", "--summary --map x"})
    EXPECT_EQ(Dump(usage).status, 2) << usage;
}

// The field list of a small dictionary, every line by hand: a symbol text with a tab (escaped),
// block 1 holding the record "a\t" and block 2 the record "c".
TEST_F(DumpToolTest, FieldsListTheHeaderFieldsAndTheBlocksAsValues) {
  // The symbols start at 58 and take six bytes, so the blocks start at 64 and offsets count from
  // there. Block 1 has seven bytes with its first and closing byte, which puts block 2 at 7; block
  // 2 has six, which puts block 3 at 13; each empty block adds two. The active count of 3 does not
  // match the two words on purpose of the listing: stored values are shown, not recounted.
  const ByteImage image = WdbBuilder()
                              .Unknown1({0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01})
                              .ActiveCount(3)
                              .UnknownCount(1)
                              .Unknown2({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
                              .Bases({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33})
                              .Symbols(u"a\tc")
                              .Block(1, {0xC0, {0x01, 0x00, 0x00, 0x00, 0x01}})
                              .Block(2, {0xA0, {0x00, 0x05, 0x00, 0x02}})
                              .Build();
  const Result fields = Dump("--fields " + Write(image).string());
  EXPECT_EQ(fields.status, 0);
  EXPECT_EQ(fields.err, "");
  // The value of a block is the number of its records, and the value of an offset shows the stored
  // number followed by the absolute position. In block 1 the data 00 01 gives base digits 0, 0 and
  // indexes 0, 1, thus "a" and the tab.
  EXPECT_EQ(fields.out,
            "offset\tlength\tfield\thex\tvalue\n"
            "2\t6\tunknown1\tDE AD BE EF 00 01\t222 173 190 239 0 1\n"
            "8\t2\tactive-count\t03 00\t3\n"
            "10\t2\tunknown-count\t01 00\t1\n"
            "12\t12\tunknown2\t01 02 03 04 05 06 07 08 09 0A 0B 0C\t1 2 3 4 5 6 7 8 9 10 11 12\n"
            "24\t2\tblock-offset-1\t00 00\t0 → 64\n"
            "26\t2\tblock-offset-2\t07 00\t7 → 71\n"
            "28\t2\tblock-offset-3\t0D 00\t13 → 77\n"
            "30\t2\tblock-offset-4\t0F 00\t15 → 79\n"
            "32\t2\tblock-offset-5\t11 00\t17 → 81\n"
            "34\t2\tblock-offset-6\t13 00\t19 → 83\n"
            "36\t2\tblock-offset-7\t15 00\t21 → 85\n"
            "38\t2\tblock-offset-8\t17 00\t23 → 87\n"
            "40\t2\tblock-offset-9\t19 00\t25 → 89\n"
            "42\t2\tblock-offset-10\t1B 00\t27 → 91\n"
            "44\t1\tsymbol-base-1\t00\t0\n"
            "45\t1\tsymbol-base-2\t03\t3\n"
            "46\t1\tsymbol-base-3\t06\t6\n"
            "47\t1\tsymbol-base-4\t09\t9\n"
            "48\t1\tsymbol-base-5\t0C\t12\n"
            "49\t1\tsymbol-base-6\t0F\t15\n"
            "50\t1\tsymbol-base-7\t12\t18\n"
            "51\t1\tsymbol-base-8\t15\t21\n"
            "52\t1\tsymbol-base-9\t18\t24\n"
            "53\t1\tsymbol-base-10\t1B\t27\n"
            "54\t1\tsymbol-base-11\t1E\t30\n"
            "55\t1\tsymbol-base-12\t21\t33\n"
            "56\t2\tsymbol-count\t03 00\t3\n"
            "58\t6\tsymbols\t61 00 09 00 63 00\ta\\tc\n"
            "64\t7\tblock-1\tC0 01 00 00 00 01 FF\t1\n"
            "71\t6\tblock-2\tA0 00 05 00 02 FF\t1\n"
            "77\t2\tblock-3\tC0 FF\t0\n"
            "79\t2\tblock-4\tC0 FF\t0\n"
            "81\t2\tblock-5\tC0 FF\t0\n"
            "83\t2\tblock-6\tC0 FF\t0\n"
            "85\t2\tblock-7\tC0 FF\t0\n"
            "87\t2\tblock-8\tC0 FF\t0\n"
            "89\t2\tblock-9\tC0 FF\t0\n"
            "91\t2\tblock-10\tC0 FF\t0\n");
  EXPECT_EQ(Dump("--fields --sort decoded x").status, 2);
}

// An unsupported header: the format byte instead of the symbol bases, the offsets counted from
// it, and block 1 starting on it, its body running over the rest of the header.
TEST_F(DumpToolTest, FieldsOfAnUnsupportedHeaderListTheFormatByteAndTheBlockOnIt) {
  // Offsets count from 44, where the format byte stands. The builder places its blocks from 62 on,
  // two bytes each, so block k + 1 is at 62 + 2k, which is 18 + 2k from the format byte: 20 for
  // block 2 and 36 for block 10. Block 1 alone is moved, to 0.
  std::array<std::uint16_t, 10> offsets{0, 20};
  for (int k = 2; k < 10; ++k) offsets[k] = static_cast<std::uint16_t>(18 + 2 * k);
  const Result fields =
      Dump("--fields " +
           Write(WdbBuilder().Bases({0xC0}).Symbols(u"ab").BlockOffsets(offsets).Build()).string());
  EXPECT_EQ(fields.status, 0);
  // Block 1 is listed after the symbols although it starts before them. It covers the format byte,
  // the 11 zero bytes behind it, the symbol count, both symbols and the two bytes C0 FF at 62, 20
  // bytes in all, and has no records.
  EXPECT_EQ(fields.out,
            "offset\tlength\tfield\thex\tvalue\n"
            "2\t6\tunknown1\t00 00 00 00 00 00\t0 0 0 0 0 0\n"
            "8\t2\tactive-count\t00 00\t0\n"
            "10\t2\tunknown-count\t00 00\t0\n"
            "12\t12\tunknown2\t00 00 00 00 00 00 00 00 00 00 00 00\t0 0 0 0 0 0 0 0 0 0 0 0\n"
            "24\t2\tblock-offset-1\t00 00\t0 → 44\n"
            "26\t2\tblock-offset-2\t14 00\t20 → 64\n"
            "28\t2\tblock-offset-3\t16 00\t22 → 66\n"
            "30\t2\tblock-offset-4\t18 00\t24 → 68\n"
            "32\t2\tblock-offset-5\t1A 00\t26 → 70\n"
            "34\t2\tblock-offset-6\t1C 00\t28 → 72\n"
            "36\t2\tblock-offset-7\t1E 00\t30 → 74\n"
            "38\t2\tblock-offset-8\t20 00\t32 → 76\n"
            "40\t2\tblock-offset-9\t22 00\t34 → 78\n"
            "42\t2\tblock-offset-10\t24 00\t36 → 80\n"
            "44\t1\tformat\tC0\t192\n"
            "56\t2\tsymbol-count\t02 00\t2\n"
            "58\t4\tsymbols\t61 00 62 00\tab\n"
            "44\t20\tblock-1\tC0 00 00 00 00 00 00 00 00 00 00 00 02 00 61 00 62 00 C0 FF\t0\n"
            "64\t2\tblock-2\tC0 FF\t0\n"
            "66\t2\tblock-3\tC0 FF\t0\n"
            "68\t2\tblock-4\tC0 FF\t0\n"
            "70\t2\tblock-5\tC0 FF\t0\n"
            "72\t2\tblock-6\tC0 FF\t0\n"
            "74\t2\tblock-7\tC0 FF\t0\n"
            "76\t2\tblock-8\tC0 FF\t0\n"
            "78\t2\tblock-9\tC0 FF\t0\n"
            "80\t2\tblock-10\tC0 FF\t0\n");
}

// After a failure: the fields read up to the stop, exit status 1, and where and why on stderr.
TEST_F(DumpToolTest, FieldsAfterAFailureEndAtTheStop) {
  ByteImage fewSymbols = WdbBuilder().ActiveCount(7).Symbols(u"xyz").Build();
  // Three symbols need the bytes 58 to 63. Cutting the image to 61 bytes leaves three of them, one
  // whole symbol and half of the next.
  fewSymbols.resize(61);  // the second symbol's second byte is missing
  const std::string header = "offset\tlength\tfield\thex\tvalue\n";
  const std::string zeros = "2\t6\tunknown1\t00 00 00 00 00 00\t0 0 0 0 0 0\n";
  // An empty `out` marks the case whose output is too long to repeat here; its beginning and end
  // are checked instead.
  struct Case {
    ByteImage image;
    std::string out;
    std::string details;
  };
  // With 57 bytes the symbol count at 56 is cut in half, and then not even the fields before it
  // are listed. When the symbols are cut, the fields up to the symbol count are listed, but not
  // the block offsets or the symbol bases.
  const Case cases[] = {
      {ByteImage(57, 0), header,
       "Symbol count at offset 0x00000038: needs 2 bytes, the file ends after 1 byte"},
      {fewSymbols,
       header + zeros +
           "8\t2\tactive-count\t07 00\t7\n"
           "10\t2\tunknown-count\t00 00\t0\n"
           "12\t12\tunknown2\t00 00 00 00 00 00 00 00 00 00 00 00\t0 0 0 0 0 0 0 0 0 0 0 0\n"
           "56\t2\tsymbol-count\t03 00\t3\n",
       "Symbols at offset 0x0000003A: needs 6 bytes, the file ends after 3 bytes"},
      {FailsInBlockFour(), "",
       "Block 4, record 2 at offset 0x0000004B: the record header byte 0xC1 gives no data "
       "length"},
  };
  for (const Case& c : cases) {
    const std::string file = Write(c.image).string();
    const Result fields = Dump("--fields " + file);
    EXPECT_EQ(fields.status, 1) << c.details;
    EXPECT_EQ(fields.err, "vorlex-dump: " + file + ": Range check error.\nvorlex-dump: " + file +
                              ": " + c.details + "\n");
    if (!c.out.empty()) {
      EXPECT_EQ(fields.out, c.out);
      continue;
    }
    // Block 4 was read whole before its second record failed; block 5 was never reached.
    EXPECT_TRUE(fields.out.starts_with(header + zeros)) << fields.out;
    // Block 4 is shown with all its nine bytes, the refused record included, while its value 1
    // counts the one record that was decoded.
    EXPECT_TRUE(
        fields.out.ends_with("56\t2\tsymbol-count\t03 00\t3\n"
                             "58\t6\tsymbols\t78 00 79 00 7A 00\txyz\n"
                             "64\t2\tblock-1\tC0 FF\t0\n"
                             "66\t2\tblock-2\tC0 FF\t0\n"
                             "68\t2\tblock-3\tC0 FF\t0\n"
                             "70\t9\tblock-4\tC0 00 00 00 01 C1 00 00 FF\t1\n"))
        << fields.out;
  }
}

TEST_F(DumpToolTest, AnOutputThatCannotBeWrittenIsTroubleInEveryForm) {
  // Both files are used in turn within one loop, so neither can have the default name.
  const std::string good = Write(WorkedSplit(), "good.t9").string();
  const std::string failing = Write(FailsInBlockFour(), "failing.t9").string();
  // On Linux every write to /dev/full fails as if the disk were full. The tool may hold output
  // back in a buffer, so the failure can come as late as the final flush and must still be
  // noticed.
  const std::string full = "vorlex-dump: cannot write the output: No space left on device\n";
  const char* const forms[] = {
      "",        "--log",     "--hex", "--json",  "--json --hex", "--tsv", "--tsv --sort decoded",
      "--words", "--summary", "--map", "--fields"};
  for (const char* form : forms) {
    const Result ok = Dump(std::string(form) + " " + good, ">/dev/full");
    EXPECT_EQ(ok.status, 2) << form;
    EXPECT_EQ(ok.err, full) << form;
    // The analysis' own error is told too, and the output's failure decides the status.
    const Result failed = Dump(std::string(form) + " " + failing, ">/dev/full");
    EXPECT_EQ(failed.status, 2) << form;
    EXPECT_EQ(failed.err.rfind("vorlex-dump: " + failing + ": Range check error.\n", 0), 0u)
        << failed.err;
    // The output error comes last on stderr, after the analysis error, and turns status 1 into 2.
    EXPECT_TRUE(failed.err.ends_with(full)) << form << ": " << failed.err;
  }
  for (const char* form : {"--help", "--version"}) {
    const Result result = Dump(form, ">/dev/full");
    EXPECT_EQ(result.status, 2) << form;
    EXPECT_EQ(result.err, full) << form;
  }
  // A closed standard output.
  const Result closed = Dump("--tsv " + good, ">&-");
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.err, "vorlex-dump: cannot write the output: Bad file descriptor\n");
}

// A file that could not be read was never analysed: stdout stays empty but for the JSON objects,
// which carry the error; stderr says what and why. An analysis that stopped keeps its partial
// results in every form.
TEST_F(DumpToolTest, AFileThatCouldNotBeReadLeavesStdoutEmptyButForTheJsonObjects) {
  const std::string dir = dir_.string();
  struct Input {
    std::string path;
    std::string message;
    std::string details;
  };
  // Three ways a path can fail: its folder is missing, the folder exists without the file, or the
  // path is itself a folder. The second needs a directory in which nothing has been written under
  // the default name, which is why the failing image below gets a name of its own.
  const Input unread[] = {
      {dir + "/phoneA/wdb.t9", "Invalid filename.",
       "The folder \u201c" + dir + "/phoneA\u201d does not exist"},
      {dir + "/wdb.t9", "File not found.",
       "The folder \u201c" + dir + "\u201d holds no file named \u201cwdb.t9\u201d"},
      {dir, "File access denied.", "\u201c" + dir + "\u201d is a folder, not a file"},
  };
  const std::string failing = Write(FailsInBlockFour(), "failing.t9").string();
  const char* const forms[] = {"",          "--log",  "--hex",        "--tsv",
                               "--words",   "--map",  "--fields",     "--jsonl",
                               "--summary", "--json", "--json --hex", "--tsv --sort decoded"};
  for (const char* form : forms) {
    const std::string f(form);
    // Picks the forms that print one JSON object. The space in the prefix keeps JSON lines out,
    // which must print nothing for a file that could not be read.
    const bool json = f.starts_with("--json ") || f == "--json" || f == "--summary";
    for (const Input& input : unread) {
      const Result result = Dump(f + " " + input.path);
      EXPECT_EQ(result.status, 1) << form << " " << input.path;
      EXPECT_EQ(result.err, "vorlex-dump: " + input.path + ": " + input.message +
                                "\nvorlex-dump: " + input.path + ": " + input.details + "\n")
          << form;
      if (json)
        EXPECT_NE(result.out.find("\"error\": \"" + input.message + "\""), std::string::npos)
            << form << ": " << result.out;
      else
        EXPECT_EQ(result.out, "") << form << " " << input.path;
    }
    const Result partial = Dump(f + " " + failing);
    EXPECT_EQ(partial.status, 1) << form;
    EXPECT_NE(partial.out, "") << form;
  }
}

// Runs `vorlex-dump --tsv file` into a pipe whose reader takes the first line and goes away.
// Returns the wait status; stderr goes to `err`.
int DumpIntoAPipeClosedAfterOneLine(const fs::path& file, const fs::path& err, bool ignoreSigpipe) {
  // Starts the tool with fork and exec instead of a shell, so the caller sees the raw wait status
  // and can tell a death by signal from an exit with 128 plus the signal number.
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 1);
    ::close(fds[1]);
    // From here on the child leaves by exec or _exit, so it never runs the exit handlers or
    // flushes the buffers it copied from the test process. Opening with "w" empties the file, so
    // each run starts with no old messages.
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(126);
    // A parent that ignores SIGPIPE hands that on: the tool then meets EPIPE instead.
    if (ignoreSigpipe) std::signal(SIGPIPE, SIG_IGN);
    ::execl(VORLEX_DUMP, "vorlex-dump", "--tsv", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  char c = 0;
  // Reads single bytes so that it stops right after the first newline. The read end is closed
  // next, and from then on every write by the tool fails; the wait comes after that, since a tool
  // blocked on a full pipe would otherwise never end.
  while (::read(fds[0], &c, 1) == 1 && c != '\n') {
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(DumpToolTest, AClosedPipeEndsTheToolQuietly) {
  // The output must exceed what a pipe can hold. A shorter one would fit into the pipe whole, and
  // the tool could finish before the reader went away.
  const fs::path file = Write(SyntheticDictionary(300000));  // megabytes of rows
  const fs::path err = dir_ / "stderr";
  for (bool ignoreSigpipe : {false, true}) {
    const int status = DumpIntoAPipeClosedAfterOneLine(file, err, ignoreSigpipe);
    // Demands a real death by SIGPIPE in both rounds. When the signal is ignored the tool first
    // sees a failed write, and must still end by the signal rather than by an exit status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE)
        << ignoreSigpipe << " status " << status;
    EXPECT_EQ(Slurp(err), "") << ignoreSigpipe;
  }
}

// A file whose read does not match its size is an analysis error, and in every form stderr says
// what was seen.
TEST_F(DumpToolTest, AFileThatChangesWhileItIsReadIsAnErrorWithItsDetails) {
  const fs::path growing = GrowingKernelFile();
  const fs::path shrinking = ShrinkingKernelFile();
  // An empty path means that the system offers no such file, and the behaviour cannot be tested
  // there.
  if (growing.empty() || shrinking.empty()) GTEST_SKIP() << "no kernel files";
  // Built from the size the system reports and the number of bytes that a read really delivers;
  // both are measured here, so the message is checked with its exact numbers.
  const std::string shrank =
      "vorlex-dump: " + shrinking.string() +
      ": The file changed while it was being read.\nvorlex-dump: " + shrinking.string() +
      ": The file shrank while it was read: it had " + std::to_string(fs::file_size(shrinking)) +
      " bytes when the read began, and " + std::to_string(BytesRead(shrinking)) + " arrived\n";
  for (const char* form : {"--tsv", "--summary", "--map"}) {
    const Result result = Dump(std::string(form) + " " + shrinking.string());
    EXPECT_EQ(result.status, 1) << form;
    EXPECT_EQ(result.err, shrank) << form;
  }
  EXPECT_EQ(Dump("--tsv " + shrinking.string()).out, "");  // nothing was read
  const Result grew = Dump("--words " + growing.string());
  EXPECT_EQ(grew.status, 1);
  EXPECT_EQ(grew.out, "");
  // Only the beginning is compared, because the number of bytes seen when the read stopped is not
  // fixed. A file that grew is reported as a range error, unlike the shrunken one above.
  EXPECT_EQ(grew.err.rfind("vorlex-dump: " + growing.string() +
                               ": Range check error.\nvorlex-dump: " + growing.string() +
                               ": The file grew while it was read: it had 0 bytes when the read "
                               "began, and at least ",
                           0),
            0u)
      << grew.err;
}

// --diff: the pairs of ComparePairs, each as TSV and JSON written out by hand. Rows of the base
// dictionary: 00002 apple, 00003 berry, 00005 cherry, 00006 date, 00007 fig (block 4), 00009
// grape, 00010 fig (block 5), 00012 kiwi; its block offsets 6 to 10 are $003E to $0046.
struct DiffCase {
  // Must equal the name of the pair at the same position in ComparePairs; the test checks this
  // before it compares anything.
  const char* name;
  // 0 when nothing differs, 1 when something does and 2 when one of the analyses stopped, even
  // though differences are printed then too.
  int status;
  // The lines after the header line, which the test puts in front.
  const char* tsv;
  const char* json;  // $A and $B stand for the files
};

const char kDiffTsvHeader[] = "change\tword\ta\tb\tdetail\n";

// The offset lines follow from record sizes. "lemon" takes eight bytes in block 5, so the blocks
// after it move by 8, from $003E to $0046. Removing the six-byte "fig" from block 4 moves blocks 5
// to 10 by 6, from $003E to $0038. Three bytes more in block 4 of the failing dictionary move them
// by 3. Order matters: other tests pick pairs by index, such as 1, 3 and the last.
const DiffCase kDiffCases[] = {
    {"identical", 0, "",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [],
"words": [],
"counts": {"removed": 0, "added": 0, "changed": 0, "same": 8}
}
)"},
    {"added-in-block-5", 1,
     "field\tblock-offset-6\t$003E\t$0046\t\n"
     "field\tblock-offset-7\t$0040\t$0048\t\n"
     "field\tblock-offset-8\t$0042\t$004A\t\n"
     "field\tblock-offset-9\t$0044\t$004C\t\n"
     "field\tblock-offset-10\t$0046\t$004E\t\n"
     "added\tlemon\t\t00011\t\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [
  {"field": "block-offset-6", "a": "$003E", "b": "$0046"},
  {"field": "block-offset-7", "a": "$0040", "b": "$0048"},
  {"field": "block-offset-8", "a": "$0042", "b": "$004A"},
  {"field": "block-offset-9", "a": "$0044", "b": "$004C"},
  {"field": "block-offset-10", "a": "$0046", "b": "$004E"}
],
"words": [
  {"change": "added", "word": "lemon", "differ": [], "a": null, "b": ["00011", "05", "003", "0", "4", "00 00 ", "lemon", "04 00 00 00 00 0B 4C ED "]}
],
"counts": {"removed": 0, "added": 1, "changed": 0, "same": 8}
}
)"},
    {"removed-in-block-5", 1,
     "field\tblock-offset-6\t$0046\t$003E\t\n"
     "field\tblock-offset-7\t$0048\t$0040\t\n"
     "field\tblock-offset-8\t$004A\t$0042\t\n"
     "field\tblock-offset-9\t$004C\t$0044\t\n"
     "field\tblock-offset-10\t$004E\t$0046\t\n"
     "removed\tlemon\t00011\t\t\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [
  {"field": "block-offset-6", "a": "$0046", "b": "$003E"},
  {"field": "block-offset-7", "a": "$0048", "b": "$0040"},
  {"field": "block-offset-8", "a": "$004A", "b": "$0042"},
  {"field": "block-offset-9", "a": "$004C", "b": "$0044"},
  {"field": "block-offset-10", "a": "$004E", "b": "$0046"}
],
"words": [
  {"change": "removed", "word": "lemon", "differ": [], "a": ["00011", "05", "003", "0", "4", "00 00 ", "lemon", "04 00 00 00 00 0B 4C ED "], "b": null}
],
"counts": {"removed": 1, "added": 0, "changed": 0, "same": 8}
}
)"},
    // Block 4's "fig" pairs with the only "fig" of B, in block 5; block 5's is the one removed.
    {"duplicate-removed-once", 1,
     "field\tblock-offset-5\t$002E\t$0028\t\n"
     "field\tblock-offset-6\t$003E\t$0038\t\n"
     "field\tblock-offset-7\t$0040\t$003A\t\n"
     "field\tblock-offset-8\t$0042\t$003C\t\n"
     "field\tblock-offset-9\t$0044\t$003E\t\n"
     "field\tblock-offset-10\t$0046\t$0040\t\n"
     "changed\tfig\t00007\t00009\tblk,unknown\n"
     "removed\tfig\t00010\t\t\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [
  {"field": "block-offset-5", "a": "$002E", "b": "$0028"},
  {"field": "block-offset-6", "a": "$003E", "b": "$0038"},
  {"field": "block-offset-7", "a": "$0040", "b": "$003A"},
  {"field": "block-offset-8", "a": "$0042", "b": "$003C"},
  {"field": "block-offset-9", "a": "$0044", "b": "$003E"},
  {"field": "block-offset-10", "a": "$0046", "b": "$0040"}
],
"words": [
  {"change": "changed", "word": "fig", "differ": ["blk", "unknown"], "a": ["00007", "04", "003", "0", "2", "05 00 ", "fig", "02 05 00 00 05 86 "], "b": ["00009", "05", "002", "0", "2", "07 00 ", "fig", "02 07 00 00 05 86 "]},
  {"change": "removed", "word": "fig", "differ": [], "a": ["00010", "05", "002", "0", "2", "07 00 ", "fig", "02 07 00 00 05 86 "], "b": null}
],
"counts": {"removed": 1, "added": 0, "changed": 1, "same": 6}
}
)"},
    {"unknown-changed", 1, "changed\tberry\t00003\t00003\tunknown\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [],
"words": [
  {"change": "changed", "word": "berry", "differ": ["unknown"], "a": ["00003", "01", "002", "0", "4", "02 00 ", "berry", "04 02 00 00 11 11 42 29 "], "b": ["00003", "01", "002", "0", "4", "02 EE ", "berry", "04 02 EE 00 11 11 42 29 "]}
],
"counts": {"removed": 0, "added": 0, "changed": 1, "same": 7}
}
)"},
    // Every record's data differs, no word does.
    {"symbols-reordered", 1,
     "field\tsymbols\tabcdefghijklmnopqrstuvwxyz\tzyxwvutsrqponmlkjihgfedcba\t\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": null},
"fields": [
  {"field": "symbols", "a": "abcdefghijklmnopqrstuvwxyz", "b": "zyxwvutsrqponmlkjihgfedcba", "removed": "", "added": ""}
],
"words": [],
"counts": {"removed": 0, "added": 0, "changed": 0, "same": 8}
}
)"},
    // B's records from the refused one on were never decoded.
    {"b-fails-in-block-4", 2,
     "field\tblock-offset-5\t$002E\t$0031\t\n"
     "field\tblock-offset-6\t$003E\t$0041\t\n"
     "field\tblock-offset-7\t$0040\t$0043\t\n"
     "field\tblock-offset-8\t$0042\t$0045\t\n"
     "field\tblock-offset-9\t$0044\t$0047\t\n"
     "field\tblock-offset-10\t$0046\t$0049\t\n"
     "removed\tdate\t00006\t\t\n"
     "removed\tfig\t00007\t\t\n"
     "removed\tgrape\t00009\t\t\n"
     "removed\tfig\t00010\t\t\n"
     "removed\tkiwi\t00012\t\t\n",
     R"({"a": {"file": "$A", "error": null},
"b": {"file": "$B", "error": "Range check error."},
"fields": [
  {"field": "block-offset-5", "a": "$002E", "b": "$0031"},
  {"field": "block-offset-6", "a": "$003E", "b": "$0041"},
  {"field": "block-offset-7", "a": "$0040", "b": "$0043"},
  {"field": "block-offset-8", "a": "$0042", "b": "$0045"},
  {"field": "block-offset-9", "a": "$0044", "b": "$0047"},
  {"field": "block-offset-10", "a": "$0046", "b": "$0049"}
],
"words": [
  {"change": "removed", "word": "date", "differ": [], "a": ["00006", "04", "002", "0", "3", "04 00 ", "date", "03 04 00 00 10 30 44 "], "b": null},
  {"change": "removed", "word": "fig", "differ": [], "a": ["00007", "04", "003", "0", "2", "05 00 ", "fig", "02 05 00 00 05 86 "], "b": null},
  {"change": "removed", "word": "grape", "differ": [], "a": ["00009", "05", "001", "0", "4", "06 00 ", "grape", "04 06 00 01 01 06 20 04 "], "b": null},
  {"change": "removed", "word": "fig", "differ": [], "a": ["00010", "05", "002", "0", "2", "07 00 ", "fig", "02 07 00 00 05 86 "], "b": null},
  {"change": "removed", "word": "kiwi", "differ": [], "a": ["00012", "10", "001", "0", "3", "08 00 ", "kiwi", "03 08 00 00 10 A8 78 "], "b": null}
],
"counts": {"removed": 5, "added": 0, "changed": 0, "same": 3}
}
)"},
};

// Replaces every occurrence and continues behind the inserted text, so a replacement that contains
// the searched text is not replaced again. The searched text must not be empty, since that would
// be found at every position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST_F(DumpToolTest, DiffOfEachPairAsTsvAndJson) {
  const std::vector<DictionaryPair> pairs = ComparePairs();
  // A fatal check, because the loop uses one index for both lists.
  ASSERT_EQ(pairs.size(), std::size(kDiffCases));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const DiffCase& expected = kDiffCases[i];
    ASSERT_EQ(pairs[i].name, expected.name);
    // Every round overwrites the same two files; they need different names because both are open
    // to the comparison at once.
    const std::string a = Write(pairs[i].a, "a.t9").string(),
                      b = Write(pairs[i].b, "b.t9").string();
    // The options stand after the two files here and before them in the JSON run, so both
    // positions are covered.
    const Result tsv = Dump("--diff " + a + " " + b + " --tsv");
    EXPECT_EQ(tsv.status, expected.status) << expected.name;
    EXPECT_EQ(tsv.out, kDiffTsvHeader + std::string(expected.tsv)) << expected.name;
    const Result json = Dump("--json --diff " + a + " " + b);
    EXPECT_EQ(json.status, expected.status) << expected.name;
    EXPECT_EQ(json.out, Replaced(Replaced(expected.json, "$A", a), "$B", b)) << expected.name;
    // For pairs without a failure this is empty, and an empty prefix matches whatever stderr
    // holds; the text is compared for the failing pair.
    const std::string failure =
        expected.status == 2 ? "vorlex-dump: " + b + ": Range check error.\n" : "";
    EXPECT_EQ(tsv.err.rfind(failure, 0), 0u) << tsv.err;
  }
}

TEST_F(DumpToolTest, DiffAsTextAndWithTheSamePairs) {
  const std::vector<DictionaryPair> pairs = ComparePairs();
  // The pair with both a changed and a removed word, so the text form shows two different marks.
  const DictionaryPair& pair = pairs[3];  // duplicate-removed-once
  const std::string a = Write(pair.a, "a.t9").string(), b = Write(pair.b, "b.t9").string();
  const std::string offsets =
      "block-offset-5: $002E \u2192 $0028\nblock-offset-6: $003E \u2192 $0038\n"
      "block-offset-7: $0040 \u2192 $003A\nblock-offset-8: $0042 \u2192 $003C\n"
      "block-offset-9: $0044 \u2192 $003E\nblock-offset-10: $0046 \u2192 $0040\n";
  const Result text = Dump("--diff " + a + " " + b);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out,
            offsets + "~ fig (blk, unknown)\n- fig\n1 removed, 0 added, 1 changed, 6 same\n");
  const Result all = Dump("--diff " + a + " " + b + " --all");
  // Words follow the order of the first dictionary: block 4's changed "fig" stands before "grape"
  // and block 5's removed one behind it. The counts in the last line do not depend on the option.
  EXPECT_EQ(all.out, offsets +
                         "= apple\n= berry\n= cherry\n= date\n~ fig (blk, unknown)\n= grape\n"
                         "- fig\n= kiwi\n1 removed, 0 added, 1 changed, 6 same\n");
  const Result allTsv = Dump("--diff " + a + " " + b + " --all --tsv");
  // An unchanged word gives both row numbers. "grape" moved from row 9 to row 8 because one row
  // before it is gone, and this alone does not make it a change.
  EXPECT_NE(allTsv.out.find("\nsame\tgrape\t00009\t00008\t\nremoved\tfig\t00010\t\t\n"),
            std::string::npos)
      << allTsv.out;

  // The symbols removed and added, and B read from standard input.
  const std::string symbols = Write(WdbBuilder().Symbols(u"abc").Build(), "symbols.t9").string();
  const Result fields =
      Dump("--diff " + symbols + " - <" + Write(WdbBuilder().Symbols(u"ab\td").Build()).string());
  EXPECT_EQ(fields.status, 1);
  // The longer symbol text moves every block by two bytes in the file, yet no offset line appears,
  // because stored offsets count from the start of the blocks. The tab is shown as the visible
  // sign U+2409.
  EXPECT_EQ(fields.out,
            "symbol-count: 3 \u2192 4\n"
            "symbols: abc \u2192 ab\u2409d (removed: c; added: \u2409d)\n"
            "0 removed, 0 added, 0 changed, 0 same\n");
}

// Trouble is exit status 2 with the file named. A file that cannot be compared leaves stdout
// empty; one whose analysis stopped has what it decoded compared, and stderr says where.
TEST_F(DumpToolTest, DiffTroubleNamesTheFile) {
  const std::string good = Write(BaseDictionary(), "good.t9").string();
  // An image of no bytes. The comparison refuses it with a message of its own, while a plain run
  // on empty input reports a range error.
  const std::string empty = Write({}, "empty.t9").string();
  const fs::path huge = dir_ / "huge.t9";
  std::ofstream(huge).close();
  // One byte more than the largest size that can be read, 2147483647. The addition is done in 64
  // bits, since it would overflow a 32-bit int.
  fs::resize_file(huge, std::uint64_t{0x7FFFFFFF} + 1);  // sparse: takes no room
  const std::string dir = dir_.string();
  struct Trouble {
    std::string arguments;
    std::string err;
  };
  // Each case names the file at fault, whether it is given first or second. The last one spells
  // the path of the same file differently, so comparing the two arguments as text would not catch
  // it.
  const Trouble troubles[] = {
      {good + " " + dir + "/missing.t9", "vorlex-dump: " + dir +
                                             "/missing.t9: File not found.\nvorlex-dump: " + dir +
                                             "/missing.t9: The folder \u201c" + dir +
                                             "\u201d holds no file named \u201cmissing.t9\u201d\n"},
      {dir + " " + good, "vorlex-dump: " + dir + ": File access denied.\nvorlex-dump: " + dir +
                             ": \u201c" + dir + "\u201d is a folder, not a file\n"},
      {good + " " + empty, "vorlex-dump: " + empty + ": The file is empty.\n"},
      {huge.string() + " " + good,
       "vorlex-dump: " + huge.string() + ": Range check error.\nvorlex-dump: " + huge.string() +
           ": The file has 2147483648 bytes; at most 2147483647 bytes can be read\n"},
      {good + " " + dir + "/./good.t9", "vorlex-dump: " + dir + "/./good.t9: The same file as " +
                                            good + ": there is nothing to compare.\n"},
  };
  for (const Trouble& trouble : troubles)
    for (const char* form : {"", " --tsv", " --json"}) {
      const Result result = Dump("--diff " + trouble.arguments + form);
      EXPECT_EQ(result.status, 2) << trouble.arguments << form;
      // Holds for JSON as well: unlike a run on one unreadable file, a comparison that cannot take
      // place prints no object.
      EXPECT_EQ(result.out, "") << trouble.arguments << form;
      EXPECT_EQ(result.err, trouble.err) << trouble.arguments << form;
    }

  const std::vector<DictionaryPair> pairs = ComparePairs();
  // This pair's second dictionary is now given first, so the five words that counted as removed in
  // the table above become added, and the three decoded before the stop stay the same.
  const std::string failing = Write(pairs.back().b, "failing.t9").string();
  const Result partial = Dump("--diff " + failing + " " + good);
  EXPECT_EQ(partial.status, 2);
  EXPECT_NE(partial.out.find("+ kiwi\n0 removed, 5 added, 0 changed, 3 same\n"), std::string::npos)
      << partial.out;
  EXPECT_EQ(partial.err.rfind("vorlex-dump: " + failing + ": Range check error.\nvorlex-dump: " +
                                  failing + ": Block 4, record 2",
                              0),
            0u)
      << partial.err;

  // Differences that cannot be written are trouble too.
  const std::string other = Write(pairs[1].b, "other.t9").string();
  for (const char* form : {"", " --tsv", " --json"}) {
    const Result full = Dump("--diff " + good + " " + other + form, ">/dev/full");
    EXPECT_EQ(full.status, 2) << form;
    EXPECT_EQ(full.err, "vorlex-dump: cannot write the output: No space left on device\n") << form;
  }

  const std::string usage = "Usage: vorlex-dump ";
  // Standard input for both files, one file, three files, options that do not go with a
  // comparison, and --all without one.
  for (const std::string& arguments : std::vector<std::string>{
           "--diff - -", "--diff " + good, "--diff " + good + " " + good + " " + good,
           "--diff a b --words", "--diff a b --sort x", "--diff a b --hex", "--all " + good})
    EXPECT_EQ(Dump(arguments).status, 2) << arguments;
  EXPECT_EQ(Dump("--diff - -")
                .err.rfind("vorlex-dump: --diff reads standard input for one file "
                           "only\n" +
                               usage,
                           0),
            0u);
}

}  // namespace
}  // namespace vorlex::testing
