// The rows as words, TSV, CSV, JSON and JSON lines, and what the find text matches.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>

#include "AnalysisRun.h"
#include "WdbDictionary.h"
#include "rows/RowMatcher.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "writers/RowsWriter.h"

namespace vorlex::testing {
namespace {

// Words with a quote, a comma and a Cyrillic letter: the cells that CSV must quote.
std::unique_ptr<AnalysisRun> QuotingRun() {
  return RunImage(EncodeDictionary({u"say\"hi\"", u"a,b", u"plain", u"ключ"}));
}

// `rowIdOrderAbove`: the length above which an order out of record order is formatted in row id
// order.
std::string Written(const AnalysisRun& run, RowsFormat format, std::span<const std::uint32_t> order,
                    std::size_t rowIdOrderAbove = RowsWriter::kRowIdOrderAbove) {
  std::string text;
  Utf8Output out(text);
  RowsWriter writer(out, run.out.rows, order);
  writer.FormatInRowIdOrderAbove(rowIdOrderAbove);
  writer.Write(format);
  out.Flush();
  return text;
}

std::string Written(const AnalysisRun& run, RowsFormat format) {
  std::vector<std::uint32_t> order(run.out.rows.Size());
  std::iota(order.begin(), order.end(), 0u);
  return Written(run, format, order);
}

// A long list is formatted on two threads: whatever the format and the order, and whether its
// pieces are formatted as they come or in row id order, its bytes are those of its rows written a
// few at a time (short lists are written on one thread), in that order.
TEST(RowsWriter, ALongListGivesTheBytesOfItsRowsAFewAtATime) {
  const auto run = RunImage(EncodeDictionary(SyntheticWords(40000, 5)));
  std::vector<std::uint32_t> order(run->out.rows.Size());
  std::iota(order.begin(), order.end(), 0u);
  std::shuffle(order.begin(), order.end(), std::mt19937(3));
  // Each format's output for some rows, with what comes before the first and after the last row
  // and between the rows of two outputs.
  struct Form {
    RowsFormat format;
    std::string head, between, tail;
  };
  const Form forms[] = {
      {RowsFormat::kWords, "", "", ""},
      {RowsFormat::kTsv, "#\tblk\t# in blk\tx\tlen\tunknown\tdecoded\tfull hex\n", "", ""},
      {RowsFormat::kCsv, "#,blk,# in blk,x,len,unknown,decoded,full hex\r\n", "", ""},
      {RowsFormat::kJson, "{\"rows\": [\n  ", ",\n  ", "\n]}\n"},
  };
  constexpr std::size_t kFew = 1000;
  for (const Form& form : forms) {
    std::string expected = form.head;
    for (std::size_t first = 0; first < order.size(); first += kFew) {
      const std::size_t count = std::min(kFew, order.size() - first);
      const std::string some = Written(*run, form.format, std::span(order).subspan(first, count));
      ASSERT_EQ(some.rfind(form.head, 0), 0u);
      ASSERT_GE(some.size(), form.head.size() + form.tail.size());
      if (first > 0) expected += form.between;
      expected += some.substr(form.head.size(), some.size() - form.head.size() - form.tail.size());
    }
    expected += form.tail;
    EXPECT_TRUE(Written(*run, form.format, order) == expected)
        << "format " << static_cast<int>(form.format);
    EXPECT_TRUE(Written(*run, form.format, order, 0) == expected)
        << "format " << static_cast<int>(form.format) << " in row id order";
  }
}

// Every row in record order, with its ids made as it goes, gives the bytes of the order 0, 1, 2, …
// in every format, JSON lines too, on one thread and on two.
TEST(RowsWriter, TheRecordOrderNeedsNoListOfIds) {
  for (const std::size_t words : {std::size_t{5}, std::size_t{40000}}) {
    const auto run = RunImage(EncodeDictionary(SyntheticWords(words, 5)));
    std::vector<std::uint32_t> order(run->out.rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    auto written = [&](auto write) {
      std::string inOrder, inRecordOrder;
      Utf8Output outInOrder(inOrder), outInRecordOrder(inRecordOrder);
      RowsWriter writer(outInOrder, run->out.rows, order);
      RowsWriter recordOrderWriter(outInRecordOrder, run->out.rows);
      write(writer);
      write(recordOrderWriter);
      outInOrder.Flush();
      outInRecordOrder.Flush();
      EXPECT_FALSE(inOrder.empty());
      EXPECT_TRUE(inOrder == inRecordOrder) << words << " words";
    };
    for (RowsFormat format :
         {RowsFormat::kWords, RowsFormat::kTsv, RowsFormat::kCsv, RowsFormat::kJson})
      written([format](RowsWriter& writer) { writer.Write(format); });
    written([](RowsWriter& writer) { writer.JsonLines(); });
  }
}

TEST(RowsWriter, JsonLinesKeyEachCellByItsCaptionAsWritten) {
  const auto run = QuotingRun();
  std::string lines;
  Utf8Output out(lines);
  RowsWriter(out, run->out.rows).JsonLines();
  out.Flush();
  std::istringstream rows(lines);
  std::string first, second;
  std::getline(rows, first);
  std::getline(rows, second);
  EXPECT_EQ(first,
            "{\"#\": \"00001\", \"blk\": \"01\", \"# in blk\": \"000\", \"x\": \"\\u0000\", "
            "\"len\": \"\\u0000\", \"unknown\": \"--\", "
            "\"decoded\": \"\\u0001------- Block 1 -------\\u0001\", \"full hex\": \"--\"}");
  EXPECT_EQ(second.rfind("{\"#\": \"00002\", \"blk\": \"01\", \"# in blk\": \"001\", ", 0), 0u);
  EXPECT_NE(second.find(", \"decoded\": \"say\\\"hi\\\"\", \"full hex\": \""), std::string::npos)
      << second;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), static_cast<long>(run->out.rows.Size()));
}

TEST(RowsWriter, CsvQuotesFieldsWithQuotesCommasAndLineBreaksOnly) {
  const auto run = QuotingRun();
  const std::string csv = Written(*run, RowsFormat::kCsv);
  EXPECT_EQ(csv.rfind("#,blk,# in blk,x,len,unknown,decoded,full hex\r\n", 0), 0u);
  EXPECT_NE(csv.find(",\"say\"\"hi\"\"\","), std::string::npos) << csv;
  EXPECT_NE(csv.find(",\"a,b\","), std::string::npos) << csv;
  EXPECT_NE(csv.find(",plain,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",ключ,"), std::string::npos) << csv;
  // One line per row plus the captions, each ended by CRLF.
  std::size_t lines = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, run->out.rows.Size() + 1);
}

TEST(RowsWriter, WordsLeaveOutBlockHeaderRowsAndJsonHoldsEveryRow) {
  const auto run = QuotingRun();
  std::string expected;
  for (std::size_t row = 0; row < run->out.rows.Size(); ++row)
    if (!run->out.rows.Row(row).blockHeader) expected += run->Rows()[row][kColumnDecoded] + "\n";
  EXPECT_EQ(Written(*run, RowsFormat::kWords), expected);
  const std::string json = Written(*run, RowsFormat::kJson);
  EXPECT_EQ(json.rfind("{\"rows\": [\n  [\"00001\", ", 0), 0u) << json;
  EXPECT_NE(json.find("\"say\\\"hi\\\"\""), std::string::npos) << json;
  EXPECT_EQ(json.substr(json.size() - 4), "\n]}\n");
}

TEST(RowMatcher, HexTexts) {
  struct Case {
    std::u16string text;
    std::optional<std::u16string> hex;
  };
  const Case cases[] = {
      {u"5A 7E", u"5A 7E"}, {u"5a7e", u"5A 7E"},      {u" 5a 7e ", u"5A 7E"},
      {u"5a7", u"5A 7"},    {u"5 a7e", std::nullopt}, {u"abc", u"AB C"},
      {u"cafe", u"CA FE"},  {u"", std::nullopt},      {u"xyz", std::nullopt},
      {u" ", std::nullopt}, {u"5a 7", u"5A 7"},       {u"5a7 ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RowMatcher::SpacedHex(c.text), c.hex);
}

// The decoded words of the rows a text matches in a mode, sorted.
std::vector<std::string> MatchingWords(const AnalysisRun& run, std::u16string_view text,
                                       FindMode mode) {
  std::vector<std::string> words;
  const std::vector<bool> matches = RowMatcher(text, mode).MatchAll(run.out.rows);
  for (std::size_t row = 0; row < run.out.rows.Size(); ++row)
    if (matches[row]) words.push_back(run.Rows()[row][kColumnDecoded]);
  std::sort(words.begin(), words.end());
  return words;
}

TEST(RowMatcher, WordsModeSearchesOnlyTheWords) {
  const auto run = QuotingRun();
  using Words = std::vector<std::string>;
  EXPECT_EQ(MatchingWords(*run, u"HI", FindMode::kWords), Words{"say\"hi\""});
  EXPECT_EQ(MatchingWords(*run, u"КЛ", FindMode::kWords), Words{"ключ"});
  EXPECT_TRUE(MatchingWords(*run, u"Block", FindMode::kWords).empty());  // block header rows
  EXPECT_TRUE(MatchingWords(*run, u"", FindMode::kWords).empty());
  // Hex digits are letters like any other: "a" finds the words with an "a", not the records
  // with a byte such as "A0".
  EXPECT_EQ(MatchingWords(*run, u"a", FindMode::kWords), (Words{"a,b", "plain", "say\"hi\""}));
}

TEST(RowMatcher, BytesModeSearchesTheRecordsBytes) {
  const auto run = QuotingRun();
  const RowStore& rows = run->out.rows;
  // Every word row against its own full hex: the whole record, two bytes of it, a byte and a
  // half byte; each matches its row, and the bytes are found wherever the full hex holds them at
  // a byte's start.
  for (std::uint32_t row = 0; row < rows.Size(); ++row) {
    if (rows.Row(row).blockHeader) continue;
    const std::u16string full = rows.Cell(row, kColumnFullHex);  // "XX YY ZZ ..."
    ASSERT_GE(full.size(), 9u);
    for (const std::u16string& typed : {full, full.substr(3, 5), full.substr(3, 4)}) {
      const RowMatcher matcher(typed, FindMode::kBytes);
      EXPECT_TRUE(matcher.Matches(rows, row)) << row;
      for (std::uint32_t other = 0; other < rows.Size(); ++other) {
        const std::u16string otherHex = rows.Cell(other, kColumnFullHex) + u" ";
        const std::u16string needle = *RowMatcher::SpacedHex(typed);
        bool found = false;
        for (std::size_t at = otherHex.find(needle); at != std::u16string::npos;
             at = otherHex.find(needle, at + 1))
          found = found || at % 3 == 0;
        EXPECT_EQ(matcher.Matches(rows, other), found && !rows.Row(other).blockHeader)
            << row << " " << other;
      }
    }
  }
  // A text that is not hex bytes matches nothing, and a word is not searched as bytes.
  EXPECT_TRUE(RowMatcher(u"plain", FindMode::kBytes).Empty());
  EXPECT_TRUE(MatchingWords(*run, u"plain", FindMode::kBytes).empty());
}

// A longer text searches only the rows the shorter one matched, and finds what a whole search
// finds; a text that does not contain the last one, or another mode, searches everything again.
TEST(RowMatcher, NarrowingFindsWhatAWholeSearchFinds) {
  const auto run = RunImage(SyntheticDictionary(20000));
  const RowStore& rows = run->out.rows;
  const std::u16string hex = rows.Cell(5, kColumnFullHex);  // "XX YY ZZ ..."
  constexpr FindMode kWords = FindMode::kWords;
  constexpr FindMode kBytes = FindMode::kBytes;
  struct Step {
    std::u16string before;
    FindMode beforeMode;
    std::u16string after;
    FindMode afterMode;
    bool narrows;
  };
  const Step steps[] = {
      {u"a", kWords, u"ab", kWords, true},
      {u"b", kWords, u"ab", kWords, true},
      {u"A", kWords, u"xaY", kWords, true},
      {u"ab", kWords, u"a", kWords, false},
      {u"", kWords, u"a", kWords, false},
      {u"ab", kWords, u"ab", kBytes, false},
      {hex.substr(0, 1), kBytes, hex.substr(0, 2), kBytes, true},
      {hex.substr(0, 2), kBytes, hex.substr(0, 4), kBytes, true},
      {hex.substr(3, 1), kBytes, hex.substr(0, 5), kBytes, true},
      {hex.substr(1, 1), kBytes, hex.substr(0, 2), kBytes, false},
      {hex.substr(0, 5), kBytes, hex.substr(0, 2), kBytes, false},
  };
  for (const Step& step : steps) {
    const RowMatcher before(step.before, step.beforeMode);
    const RowMatcher after(step.after, step.afterMode);
    const std::string what = Utf16ToUtf8(step.before) + " -> " + Utf16ToUtf8(step.after);
    EXPECT_EQ(after.Narrows(before), step.narrows) << what;
    if (!step.narrows) continue;
    const std::vector<bool> whole = after.MatchAll(rows);
    EXPECT_EQ(after.MatchAmong(rows, before.MatchAll(rows)), whole) << what;
    EXPECT_GT(std::count(whole.begin(), whole.end(), true), 0) << what;
  }
}

// A whole search walks the blocks' record indexes, on two threads for a long list, with each
// symbol folded once: it flags exactly the rows that one row's match alone finds, in every
// block and on both sides of the split between the threads.
TEST(RowMatcher, AWholeSearchAgreesWithEachRowsMatch) {
  const auto run = RunImage(SyntheticDictionary(1 << 20));
  const RowStore& rows = run->out.rows;
  ASSERT_GT(rows.Size(), 100'000u);  // long enough for two threads
  const std::u16string word = rows.Cell(rows.Size() / 2, kColumnDecoded);
  const std::u16string hex = rows.Cell(rows.Size() / 2, kColumnFullHex);
  struct Search {
    std::u16string text;
    FindMode mode;
  };
  const Search searches[] = {
      {u"a", FindMode::kWords},
      {u"Q", FindMode::kWords},
      {word.substr(1, 3), FindMode::kWords},
      {RowMatcher::Folded(word), FindMode::kWords},
      {hex.substr(0, 1), FindMode::kBytes},
      {hex.substr(3, 5), FindMode::kBytes},
  };
  for (const Search& search : searches) {
    const RowMatcher matcher(search.text, search.mode);
    const std::vector<bool> whole = matcher.MatchAll(rows);
    ASSERT_EQ(whole.size(), rows.Size());
    std::size_t found = 0;
    for (std::uint32_t row = 0; row < rows.Size(); ++row) {
      ASSERT_EQ(whole[row], matcher.Matches(rows, row)) << Utf16ToUtf8(search.text) << " " << row;
      found += whole[row] ? 1 : 0;
    }
    EXPECT_GT(found, 0u) << Utf16ToUtf8(search.text);
    // A search that may be stopped walks the rows in runs between its questions: the same flags
    // while it goes on, none once it is stopped at once.
    EXPECT_EQ(matcher.MatchAll(rows, [] { return false; }), whole) << Utf16ToUtf8(search.text);
    EXPECT_EQ(matcher.MatchAmong(rows, whole, [] { return false; }), whole);
    EXPECT_EQ(matcher.MatchAll(rows, [] { return true; }), std::vector<bool>(rows.Size(), false));
  }
}

}  // namespace
}  // namespace vorlex::testing
