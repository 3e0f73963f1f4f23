// The compare rule of the word list and the order that a click on a column header gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "rows/RowOrder.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(CompareCells, EmptyMarkedAndTextRules) {
  const TextCollator collator("");
  struct Case {
    std::u16string a, b;
    int column, sign;
  };
  const Case cases[] = {
      {u"", u"", 1, +1},  // two empty cells never compare equal
      {u"", u"x", 6, +1},
      {u"x", u"", 6, -1},
      {u"\x01z", u"a", 6, -1},
      {u"a", u"\x01z", 6, +1},
      {u"\x01"
       u"a",
       u"\x01"
       u"b",
       6, -1},
      {u"Straße", u"STRASSE", 6, Sign(collator.Compare(u"straße", u"strasse"))},
      {u"Abc", u"abc", 6, 0},  // case is ignored
      {u"e", u"é", 6, -1},     // accents are not
      {u"", u"", 0, 0},        // captions: only the text comparison
      {u"100000", u"20000", 0, -1},
      {u"1000", u"101", 2, -1},
      {std::u16string(1, u'\0'), u"0", 3, -1},  // the block header row's x cell is not empty
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sign(CompareCells(c.a, c.b, c.column, collator)), c.sign)
        << Utf16ToUtf8(c.a) << " vs " << Utf16ToUtf8(c.b) << " in column " << c.column;
}

TEST(TextCollator, CAndPosixLocalesUseTheRootCollationAndStillIgnoreCase) {
  for (const char* name : {"", "C", "POSIX", "C.UTF-8"}) {
    const TextCollator collator(name);
    EXPECT_EQ(collator.Compare(u"ABC", u"abc"), 0) << name;
    EXPECT_LT(collator.Compare(u"apple", u"Banana"), 0) << name;
  }
  // A named locale collates by its own rules: in Swedish "ä" follows "z".
  EXPECT_GT(TextCollator("sv_SE.UTF-8").Compare(u"ä", u"z"), 0);
  EXPECT_LT(TextCollator("de_DE").Compare(u"ä", u"z"), 0);
}

// Two blocks of words; one record of block 1 has x nibble 8 and so no decoded text.
class ColumnClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::u16string symbols = u"ABGabdeghlmpt";
    const auto bases = EvenBases();
    auto body = [&](std::initializer_list<const char16_t*> words, bool withUndecoded) {
      std::vector<std::uint8_t> bytes;
      std::uint8_t tag = 0x10;
      for (const char16_t* word : words) {
        const auto record = EncodeWord(word, symbols, bases, tag++, 0x20);
        bytes.insert(bytes.end(), record.begin(), record.end());
        if (withUndecoded && tag == 0x12) bytes.insert(bytes.end(), {0x80, 0x01, 0x02, 7, 7, 7});
      }
      return bytes;
    };
    run_ = RunImage(WdbBuilder()
                        .Bases(bases)
                        .Symbols(symbols)
                        .Block(1, {0xC0, body({u"Beta", u"alpha", u"Gamma"}, true)})
                        .Block(3, {0xC0, body({u"delta", u"Alpha"}, false)})
                        .Build());
    ASSERT_EQ(run_->error, "");
  }

  // The decoded column (block header rows by their caption) after one click on `column`.
  std::vector<std::string> Click(int column) {
    std::vector<std::uint32_t> order(run_->out.rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    RowOrder rowOrder(collator_);
    rowOrder.ColumnClick(
        order, [&](std::uint32_t row, int c) { return run_->out.rows.Cell(row, c); }, column);
    EXPECT_EQ(rowOrder.SortColumn(), 1);
    std::vector<std::string> decoded;
    for (std::uint32_t row : order) {
      const std::u16string cell = run_->out.rows.Cell(row, 6);
      decoded.push_back(run_->out.rows.Row(row).blockHeader
                            ? "[" + Utf16ToUtf8(run_->out.rows.Cell(row, 1)) + "]"
                            : Utf16ToUtf8(cell));
    }
    return decoded;
  }

  const TextCollator collator_{""};
  std::unique_ptr<AnalysisRun> run_;
};

TEST_F(ColumnClickTest, OrdersByBlockAndWithinEachBlockByTheClickedColumn) {
  using Order = std::vector<std::string>;
  const Order analysis{"[01]", "Beta", "alpha", "", "Gamma", "[03]", "delta", "Alpha"};
  EXPECT_EQ(Click(0), analysis);
  EXPECT_EQ(Click(2), analysis);
  EXPECT_EQ(Click(1), analysis);  // every row of a block compares equal
  EXPECT_EQ(Click(6), (Order{"[01]", "alpha", "Beta", "Gamma", "", "[03]", "Alpha", "delta"}));
  // By full hex: the block header row's "--" comes before hex digits; the record with x
  // nibble 8 (80 01 02 ...) comes after the 0x records.
  EXPECT_EQ(Click(7), (Order{"[01]", "Beta", "alpha", "Gamma", "", "[03]", "delta", "Alpha"}));
  // By len: the block header row's U+0000 cell first, then the len digits 1 < 3 < 4 (alpha,
  // Gamma have 5 letters: len 4; Beta 3; the x = 8 record has len 0).
  EXPECT_EQ(Click(4), (Order{"[01]", "", "Beta", "alpha", "Gamma", "[03]", "delta", "Alpha"}));
}

TEST(ColumnClick, AnEmptyListStaysEmptyAndSortColumnEndsAtOne) {
  const TextCollator collator("");
  RowOrder rowOrder(collator);
  EXPECT_EQ(rowOrder.SortColumn(), 0);
  std::vector<std::uint32_t> order;
  rowOrder.ColumnClick(
      order, [](std::uint32_t, int) { return std::u16string(); }, 5);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(rowOrder.SortColumn(), 1);
}

TEST(ColumnClick, EmptyCellsGoLastAndKeepTheirOrder) {
  const TextCollator collator("");
  RowOrder rowOrder(collator);
  const std::vector<std::u16string> cells{u"", u"b", u"", u"A", u"\x01z", u""};
  std::vector<std::uint32_t> order{0, 1, 2, 3, 4, 5};
  rowOrder.ColumnClick(
      order, [&](std::uint32_t row, int column) { return column == 1 ? u"01" : cells[row]; }, 5);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 3, 1, 0, 2, 5}));
}

// What two plain stable sorts by the compare rule give: the first by `column`, then by "blk".
template <typename Cell>
std::vector<std::uint32_t> TwoStableSorts(std::vector<std::uint32_t> order, const Cell& cell,
                                          int column, const TextCollator& collator) {
  for (const int pass : {column, 1})
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareCells(cell(a, pass), cell(b, pass), pass, collator) < 0;
    });
  return order;
}

// A long list (made on two threads) in a shuffled display order gives exactly what two plain
// stable sorts by the compare rule give: many different words with case and accent variants,
// empty and marked cells, and a column of few different values.
TEST(ColumnClick, ALongListSortsAsTwoStableSortsByTheCompareRule) {
  const TextCollator collator("");
  std::mt19937 random(7);
  const std::vector<std::u16string> stems{u"apple",  u"Apple",  u"äpple", u"zebra", u"Zebra",
                                          u"éclair", u"eclair", u"mango", u"\x01z", u""};
  constexpr std::uint32_t kRows = 70000;
  std::vector<std::u16string> words(kRows), nibbles(kRows), blocks(kRows);
  for (std::uint32_t row = 0; row < kRows; ++row) {
    words[row] = stems[random() % stems.size()];
    if (!words[row].empty() && random() % 2 == 0)
      words[row] += Widen(std::to_string(random() % 5000));
    nibbles[row] = std::u16string(1, u"0123456789ABCDEF"[random() % 16]);
    blocks[row] = Widen(PaddedDecimal(1 + random() % 10, 2));
  }
  auto cell = [&](std::uint32_t row, int column) {
    return column == 1 ? blocks[row] : column == 3 ? nibbles[row] : words[row];
  };
  for (const int column : {3, 6}) {
    std::vector<std::uint32_t> order(kRows);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), random);
    const std::vector<std::uint32_t> expected = TwoStableSorts(order, cell, column, collator);
    RowOrder rowOrder(collator);
    rowOrder.ColumnClick(order, cell, column);
    EXPECT_EQ(order, expected) << "column " << column;
  }
}

// Cells whose collation keys agree far beyond their first bytes are ordered by their whole keys
// (equal ones, differing only in case, keep their order); a column that turns from few to many
// different texts late in the list, or only in the half of it made on the other thread, is
// ordered like any other; and a display order that lists some rows twice is sorted as it
// stands.
TEST(ColumnClick, LongSharedKeyBeginningsAndLateVarietySortAsTwoStableSorts) {
  const TextCollator collator("");
  std::mt19937 random(11);
  constexpr std::uint32_t kRows = 60000;
  std::vector<std::u16string> words(kRows), late(kRows), blocks(kRows);
  for (std::uint32_t row = 0; row < kRows; ++row) {
    std::u16string tail = Widen(std::to_string(random() % 3000));
    if (random() % 3 == 0) tail += u"B";
    if (random() % 3 == 0) tail += u"b";
    words[row] = (random() % 2 == 0 ? u"Interchangeability" : u"interchangeabilitY") + tail;
    if (random() % 50 == 0) words[row] = u"interchange";
    late[row] = row < kRows * 3 / 4 ? u"same" : Widen(std::to_string(random() % 400));
    blocks[row] = Widen(PaddedDecimal(1 + random() % 10, 2));
  }
  auto cell = [&](std::uint32_t row, int column) {
    return column == 1 ? blocks[row] : column == 5 ? late[row] : words[row];
  };
  std::vector<std::uint32_t> shuffled(kRows);
  std::iota(shuffled.begin(), shuffled.end(), 0u);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  std::vector<std::uint32_t> repeating(shuffled.begin(), shuffled.begin() + kRows / 2);
  repeating.insert(repeating.end(), shuffled.begin(), shuffled.begin() + kRows / 2);
  for (const int column : {5, 6}) {
    for (const auto& start : {shuffled, repeating}) {
      std::vector<std::uint32_t> order = start;
      RowOrder rowOrder(collator);
      rowOrder.ColumnClick(order, cell, column);
      EXPECT_EQ(order, TwoStableSorts(start, cell, column, collator))
          << "column " << column << ", " << start.size() << " rows shown";
    }
  }
}

}  // namespace
}  // namespace vorlex::testing
