// The compare rule of the word list and the order that a click on a column header gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <random>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "rows/RowOrder.h"
#include "rows/RowStore.h"
#include "rows/SortPreparation.h"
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

  // The decoded column (block header rows by their caption) after one click on `column`,
  // the words read by their symbol indexes when `bySymbols`.
  std::vector<std::string> Click(int column, bool bySymbols = false) {
    std::vector<std::uint32_t> order(run_->out.rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    RowOrder rowOrder(collator_);
    if (bySymbols) rowOrder.SetDecodedSymbols(DecodedSymbolsOf(run_->out.rows));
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

// Read by their symbol indexes, the words of an analysis sort as their cells: the block header
// rows by their captions, the record without a decoded word as an empty cell.
TEST_F(ColumnClickTest, DecodedWordsReadBySymbolsSortAsTheirCells) {
  ASSERT_TRUE(DecodedSymbolsOf(run_->out.rows).has_value());
  EXPECT_EQ(Click(6, true), (std::vector<std::string>{"[01]", "alpha", "Beta", "Gamma", "", "[03]",
                                                      "Alpha", "delta"}));
}

// The columns shown on request: the word's letters (0 for a record without a decoded word), the
// record's offset in the file as the hex view writes it, and its bytes with the header; a block
// header row has its block's start byte as offset and no letters or bytes.
TEST_F(ColumnClickTest, LettersOffsetAndBytesOfEachRow) {
  const std::uint32_t base = WdbBuilder().Symbols(u"ABGabdeghlmpt").BlocksBase();
  auto hex = [](std::uint32_t offset) { return HexNumber(offset, 8); };
  struct Expected {
    std::string letters, offset, bytes;
  };
  // Block 1: its start byte, Beta (3 + 4 bytes), alpha (3 + 5), the x = 8 record (6), Gamma
  // (3 + 5), the terminator; block 2: start byte and terminator; block 3: delta, Alpha.
  const std::vector<Expected> expected{{"--", hex(base), "--"},    {"4", hex(base + 1), "7"},
                                       {"5", hex(base + 8), "8"},  {"0", hex(base + 16), "6"},
                                       {"5", hex(base + 22), "8"}, {"--", hex(base + 33), "--"},
                                       {"5", hex(base + 34), "8"}, {"5", hex(base + 42), "8"}};
  const RowStore& rows = run_->out.rows;
  ASSERT_EQ(rows.Size(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(Utf16ToUtf8(rows.Cell(row, kColumnLetters)), expected[row].letters) << row;
    EXPECT_EQ(Utf16ToUtf8(rows.Cell(row, kColumnOffset)), expected[row].offset) << row;
    EXPECT_EQ(Utf16ToUtf8(rows.Cell(row, kColumnBytes)), expected[row].bytes) << row;
  }
}

// The menu's orders of the small dictionary: "letters" by value across the blocks; descending
// by "decoded" with the blocks together, each block's own row staying on top.
TEST_F(ColumnClickTest, MenuSortsByValueAndKeepsBlockRowsOnTop) {
  auto sorted = [&](SortChoice choice) {
    std::vector<std::uint32_t> order(run_->out.rows.Size());
    std::iota(order.begin(), order.end(), 0u);
    RowOrder rowOrder(collator_);
    rowOrder.SortFromMenu(
        order, [&](std::uint32_t row, int c) { return run_->out.rows.Cell(row, c); }, choice);
    return order;
  };
  using Order = std::vector<std::uint32_t>;
  // Letters: -- -- 0 4 5 5 5 5, ties in list order.
  EXPECT_EQ(sorted({kColumnLetters, SortDirection::kAscending, false}),
            (Order{0, 5, 3, 1, 2, 4, 6, 7}));
  EXPECT_EQ(sorted({kColumnLetters, SortDirection::kDescending, false}),
            (Order{2, 4, 6, 7, 1, 3, 0, 5}));
  // Decoded, descending, blocks together: the mirror image of the click within each block (the
  // empty cell first, then Gamma, Beta, alpha), each block's own row still on top.
  EXPECT_EQ(sorted({kColumnDecoded, SortDirection::kDescending, true}),
            (Order{0, 3, 4, 1, 2, 5, 6, 7}));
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

// What plain stable sorts give for a sort from the menu: by the column's value (number columns;
// no number lowest) or the compare rule, greater-than for descending; then, with the blocks
// together, by block with each block's own row ("# in blk" 000) first.
template <typename Cell>
std::vector<std::uint32_t> PlainMenuSort(std::vector<std::uint32_t> order, const Cell& cell,
                                         SortChoice choice, const TextCollator& collator) {
  const std::size_t rows = order.empty() ? 0 : *std::max_element(order.begin(), order.end()) + 1;
  std::vector<std::optional<std::uint64_t>> numbers(rows);
  std::vector<std::pair<int, bool>> blocks(rows);
  for (const std::uint32_t row : order) {
    const std::string text = Utf16ToUtf8(cell(row, choice.column));
    const bool hex = choice.column == kColumnOffset;
    if (IsNumberColumn(choice.column) && !text.empty() &&
        text.find_first_not_of(hex ? "0123456789ABCDEF" : "0123456789") == std::string::npos)
      numbers[row] = std::stoull(text, nullptr, hex ? 16 : 10);
    blocks[row] = {std::stoi(Utf16ToUtf8(cell(row, kColumnBlock))),
                   cell(row, kColumnInBlock) != u"000"};
  }
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    if (IsNumberColumn(choice.column)) return numbers[a] < numbers[b];  // nullopt is lowest
    return CompareCells(cell(a, choice.column), cell(b, choice.column), choice.column, collator) <
           0;
  };
  if (choice.direction == SortDirection::kAscending)
    std::stable_sort(order.begin(), order.end(), less);
  else
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return less(b, a); });
  if (choice.blocksTogether)
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return blocks[a] < blocks[b]; });
  return order;
}

// A dictionary of `records` records in two blocks, the first 1000 in block 2 and the rest in block
// 10. Its records share long beginnings of their bytes and words, repeat whole records, and
// include records without a decoded word and with refused positions, so that ties reach every
// stage of a sort.
ByteImage TiedRecordsDictionary(const std::u16string& symbols, int records) {
  const auto bases = EvenBases();
  std::mt19937 random(5);
  std::vector<std::uint8_t> longBody, shortBody;
  // Two symbols with a refused position (base digit 15) between them or before them, and a
  // record of refused positions alone.
  const std::vector<std::uint8_t> refused[] = {{0x02, 0x10, 0x20, 0x0F, 0x03, 0x04},
                                               {0x02, 0x10, 0x20, 0xF0, 0x00, 0x34},
                                               {0x02, 0x10, 0x20, 0xBC, 0xD0, 0x00}};
  for (int k = 0; k < records; ++k) {
    std::u16string word = k % 3 == 0   ? u"Gambledate"
                          : k % 5 == 1 ? std::u16string(20, u'\u00AD')
                                       : u"";
    const int letters = static_cast<int>(random() % 5) + (word.empty() ? 1 : 0);
    for (int n = 0; n < letters; ++n) word += symbols[random() % symbols.size()];
    std::vector<std::uint8_t> record =
        k % 97 == 0   ? std::vector<std::uint8_t>{0x80, 0x01, 0x02, 7, 7, 7}  // no decoded word
        : k % 89 == 0 ? refused[k / 89 % 3]
                      : EncodeWord(word, symbols, bases, k % 4 == 0 ? 0x10 : random() % 0xFF,
                                   k % 2 == 0 ? 0x20 : random() % 0xFF);
    std::vector<std::uint8_t>& body = k < 1000 ? shortBody : longBody;
    body.insert(body.end(), record.begin(), record.end());
  }
  return WdbBuilder()
      .Bases(bases)
      .Symbols(symbols)
      .Block(2, {0xC0, shortBody})
      .Block(10, {0xC0, longBody})
      .Build();
}

// That dictionary analysed, with its rows read directly (the words by their symbols, the byte
// columns by their bytes, the blocks by where they begin): every column's click, from a shuffled
// order and from record order (where the words' keys are made from their records' bytes in one
// pass), and the menu's sorts of the byte columns, give what plain stable sorts of the cells give.
void ExpectRowsReadDirectlySortAsTheirCells(const std::u16string& symbols, int records) {
  std::mt19937 random(5);
  const std::unique_ptr<AnalysisRun> run = RunImage(TiedRecordsDictionary(symbols, records));
  ASSERT_EQ(run->error, "");
  const RowStore& rows = run->out.rows;
  ASSERT_GT(rows.Size(), static_cast<std::size_t>(records));
  std::vector<RowStore::RowCells> cells(rows.Size());
  std::vector<std::array<std::u16string, 3>> shownOnRequest(rows.Size());
  for (std::uint32_t row = 0; row < rows.Size(); ++row) {
    cells[row] = rows.Cells(row);
    for (int column = kColumnCount; column < kAllColumnCount; ++column)
      shownOnRequest[row][column - kColumnCount] = rows.Cell(row, column);
  }
  auto cell = [&](std::uint32_t row, int column) {
    return column < kColumnCount ? cells[row][column] : shownOnRequest[row][column - kColumnCount];
  };
  std::vector<std::uint32_t> inRecordOrder(rows.Size());
  std::iota(inRecordOrder.begin(), inRecordOrder.end(), 0u);
  std::vector<std::uint32_t> shuffled = inRecordOrder;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  const std::vector<std::uint32_t> half(shuffled.begin(), shuffled.begin() + shuffled.size() / 2);
  for (const char* locale : {"", "ru"}) {
    const TextCollator collator(locale);
    RowOrder rowOrder(collator);
    ReadRowsDirectly(rowOrder, rows);
    for (const std::vector<std::uint32_t>* start : {&shuffled, &inRecordOrder})
      for (int column = 0; column < kAllColumnCount; ++column) {
        std::vector<std::uint32_t> order = *start;
        rowOrder.ColumnClick(order, cell, column);
        EXPECT_EQ(order, TwoStableSorts(*start, cell, column, collator))
            << "locale '" << locale << "', column " << column
            << (start == &shuffled ? ", shuffled" : ", in record order");
      }
    for (const SortChoice choice : {SortChoice{kColumnUnknown, SortDirection::kDescending, false},
                                    SortChoice{kColumnFullHex, SortDirection::kDescending, false},
                                    SortChoice{kColumnDecoded, SortDirection::kDescending, true}}) {
      std::vector<std::uint32_t> order = half;  // a filtered list
      rowOrder.SortFromMenu(order, cell, choice);
      EXPECT_EQ(order, PlainMenuSort(half, cell, choice, collator))
          << "locale '" << locale << "', column " << choice.column << " down"
          << (choice.blocksTogether ? " in blocks" : " across blocks");
    }
  }
}

// Long enough to be sorted on two threads; and a shorter one with the symbol U+0001, which marks
// the words it begins. The soft hyphen has no weight at all: a word that begins with many of them
// takes more than its first units.
TEST(ColumnClick, RowsReadDirectlySortAsTheirCells) {
  const std::u16string letters = u"ABGabdeghlmpt\u00AD";
  ExpectRowsReadDirectlySortAsTheirCells(letters, 34000);
  ExpectRowsReadDirectlySortAsTheirCells(u"\x01" + letters, 3000);
}

// An analysis whose rows a SortPreparation of `locale` is told of as the scan finds them, and what
// it prepared.
struct PreparedRun {
  std::unique_ptr<AnalysisRun> run = std::make_unique<AnalysisRun>();
  SortPreparation::Prepared prepared;
  int rowsScanned = 0;  // the reports from within a block's scan
};

PreparedRun RunPrepared(ByteImage image, const std::string& locale) {
  PreparedRun result;
  SortPreparation preparation(true, locale);
  result.run->out.onRows = [&](const BlockRows& rows, bool whole) {
    result.rowsScanned += whole ? 0 : 1;
    preparation.Add(rows, whole);
  };
  RunAgain(*result.run, std::move(image));
  result.run->out.onRows = nullptr;
  result.prepared = preparation.Finish(result.run->out.rows);
  return result;
}

// A click on "decoded" that takes the entries made while the rows were scanned gives the order
// that making them at the click gives, with the symbol U+0001 (whose words are keyed at the click)
// and without, in two locales; from a shuffled order, which they do not fit, it makes its own. The
// second block's words are ranked after the first's.
TEST(ColumnClick, EntriesMadeWhileTheRowsAreScannedGiveTheClicksOrder) {
  const std::u16string letters = u"ABGabdeghlmpt\u00AD";
  for (const std::u16string& symbols : {letters, u"\x01" + letters})
    for (const char* locale : {"", "ru"}) {
      SCOPED_TRACE(::testing::Message()
                   << "locale '" << locale << "'" << (symbols[0] == 1 ? ", U+0001" : ""));
      // A long block's body of more than a megabyte is reported as it is scanned.
      const ByteImage image = TiedRecordsDictionary(symbols, 150000);
      for (const bool shuffled : {false, true}) {
        PreparedRun prepared = RunPrepared(image, locale);
        ASSERT_EQ(prepared.run->error, "");
        EXPECT_GT(prepared.rowsScanned, 0);
        ASSERT_TRUE(prepared.prepared.entries.has_value());
        const RowStore& rows = prepared.run->out.rows;
        std::vector<std::uint32_t> start(rows.Size());
        std::iota(start.begin(), start.end(), 0u);
        if (shuffled) std::shuffle(start.begin(), start.end(), std::mt19937(3));
        const RowOrder::CellText cell = [&](std::uint32_t row, int column) {
          return rows.Cell(row, column);
        };
        RowOrder withEntries(*prepared.prepared.collator);
        ReadRowsDirectly(withEntries, rows);
        withEntries.SetPreparedEntries(std::move(*prepared.prepared.entries));
        std::vector<std::uint32_t> order = start;
        withEntries.ColumnClick(order, cell, kColumnDecoded);
        const TextCollator collator(locale);
        RowOrder plain(collator);
        ReadRowsDirectly(plain, rows);
        std::vector<std::uint32_t> expected = start;
        plain.ColumnClick(expected, cell, kColumnDecoded);
        EXPECT_EQ(order, expected) << (shuffled ? "shuffled" : "in record order");
      }
    }
}

// Entries are handed over only for the rows they were made for: not for another analysis's.
TEST(SortPreparation, GivesNoEntriesForRowsItWasNotToldOf) {
  const std::u16string letters = u"ABGabdeghlmpt\u00AD";
  PreparedRun prepared = RunPrepared(TiedRecordsDictionary(letters, 3000), "");
  ASSERT_TRUE(prepared.prepared.entries.has_value());
  const std::unique_ptr<AnalysisRun> other = RunImage(TiedRecordsDictionary(letters, 3000));
  SortPreparation preparation(true, "");
  preparation.Add(prepared.run->out.rows.Blocks()[1], true);
  const SortPreparation::Prepared ofOther = preparation.Finish(other->out.rows);
  EXPECT_NE(ofOther.collator, nullptr);
  EXPECT_FALSE(ofOther.entries.has_value());
}

// A long list (made on two threads) in a shuffled display order, with block header rows, empty
// and marked cells, ties and numbers of different lengths: the click and every order of the
// menu give exactly what plain stable sorts give, for a column of few texts, one of many texts
// and the number columns, decimal and hex.
TEST(MenuSort, EveryOrderOfEveryColumnKindIsAPlainStableSort) {
  const TextCollator collator("");
  std::mt19937 random(23);
  constexpr std::uint32_t kRows = 50000;
  const std::vector<std::u16string> stems{u"apple",  u"Apple",  u"äpple", u"zebra",
                                          u"éclair", u"eclair", u"mango", u""};
  std::vector<std::array<std::u16string, kAllColumnCount>> cells(kRows);
  for (std::uint32_t row = 0; row < kRows; ++row) {
    auto& c = cells[row];
    const bool header = random() % 100 == 0;
    c[kColumnNumber] = Widen(PaddedDecimal(row + 1, 5));
    c[kColumnBlock] = Widen(PaddedDecimal(1 + random() % 10, 2));
    c[kColumnInBlock] = Widen(PaddedDecimal(header ? 0 : 1 + random() % 1200, 3));
    c[kColumnX] =
        header ? std::u16string(1, u'\0') : std::u16string(1, u"0123456789ABCDEF"[random() % 16]);
    std::u16string word = stems[random() % stems.size()];
    if (!word.empty() && random() % 2 == 0) word += Widen(std::to_string(random() % 3000));
    c[kColumnDecoded] = header ? u"\x01------- Block \x01" : word;
    c[kColumnLetters] = header ? u"--" : Widen(std::to_string(word.size()));
    c[kColumnOffset] = Widen(HexNumber(random() % 0x30000, 8));
    c[kColumnBytes] = header ? u"--" : Widen(std::to_string(3 + word.size()));
  }
  auto cell = [&](std::uint32_t row, int column) { return cells[row][column]; };
  std::vector<std::uint32_t> shuffled(kRows);
  std::iota(shuffled.begin(), shuffled.end(), 0u);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  const SortChoice choices[] = {{0, SortDirection::kDescending, true},
                                {0, SortDirection::kAscending, false},
                                {0, SortDirection::kDescending, false}};
  for (const int column :
       {kColumnNumber, kColumnInBlock, kColumnX, kColumnDecoded, kColumnLetters, kColumnOffset}) {
    std::vector<std::uint32_t> order = shuffled;
    RowOrder(collator).ColumnClick(order, cell, column);
    EXPECT_EQ(order, TwoStableSorts(shuffled, cell, column, collator)) << "click " << column;
    for (SortChoice choice : choices) {
      choice.column = column;
      order = shuffled;
      RowOrder rowOrder(collator);
      rowOrder.SortFromMenu(order, cell, choice);
      EXPECT_EQ(order, PlainMenuSort(shuffled, cell, choice, collator))
          << "column " << column
          << (choice.direction == SortDirection::kDescending ? " down" : " up")
          << (choice.blocksTogether ? " in blocks" : " across blocks");
      EXPECT_EQ(rowOrder.SortColumn(), choice.blocksTogether ? 1 : column);
    }
  }
}

// Sorts by "decoded" that read the words by their symbol indexes give exactly what plain stable
// sorts of the cells give, on two threads and in a shuffled display order (some rows listed
// twice): words sharing long beginnings, case variants, empty words and block header rows read
// as cells; under a collator whose weights combine (the root, Russian reordering Cyrillic before
// Latin) and one that joins "c" and "h", and with a symbol U+0001 that marks the words it begins.
TEST(MenuSort, DecodedWordsReadBySymbolsSortAsTheirCells) {
  struct Case {
    const char* locale;
    std::u16string symbols;
    bool everyStart;  // also the orders with rows twice and in record order
  };
  const std::u16string latin = u"aAbcChHeéÉoOsSz";
  const Case cases[] = {{"", latin, true},
                        {"ru", latin + u"абвЖжЯя", true},
                        {"cs", latin, false},
                        {"", u"\x01" + latin, false}};
  std::mt19937 random(29);
  constexpr std::uint32_t kRows = 40000;
  for (const Case& c : cases) {
    const TextCollator collator(c.locale);
    const auto symbolCount = static_cast<std::uint16_t>(c.symbols.size());
    std::vector<std::vector<std::uint16_t>> indexes(kRows);
    std::vector<std::array<std::u16string, kAllColumnCount>> cells(kRows);
    std::vector<bool> header(kRows);
    std::vector<std::uint16_t> stem;
    for (std::uint32_t row = 0; row < kRows; ++row) {
      header[row] = random() % 200 == 0;
      if (random() % 20 == 0) {  // a new long beginning shared by the next words
        stem.resize(random() % 12);
        for (auto& index : stem) index = static_cast<std::uint16_t>(1 + random() % symbolCount);
      }
      if (!header[row] && random() % 30 != 0) {
        indexes[row] = stem;
        for (std::size_t k = random() % 4; k > 0; --k)
          indexes[row].push_back(static_cast<std::uint16_t>(1 + random() % symbolCount));
      }
      auto& cell = cells[row];
      cell[kColumnBlock] = Widen(PaddedDecimal(1 + random() % 10, 2));
      cell[kColumnInBlock] = Widen(PaddedDecimal(header[row] ? 0 : 1 + random() % 900, 3));
      if (header[row]) {
        cell[kColumnDecoded] = u"\x01------- Block " + cell[kColumnBlock] + u" -------\x01";
      } else {
        for (const auto index : indexes[row]) cell[kColumnDecoded] += c.symbols[index - 1];
      }
    }
    auto cell = [&](std::uint32_t row, int column) { return cells[row][column]; };
    const RowOrder::DecodedSymbols words{c.symbols,
                                         [&](std::uint32_t row, std::vector<std::uint16_t>& out) {
                                           out = indexes[row];
                                           return !header[row];
                                         },
                                         {}};
    std::vector<std::uint32_t> shuffled(kRows);
    std::iota(shuffled.begin(), shuffled.end(), 0u);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::vector<std::uint32_t> repeating(shuffled.begin(), shuffled.begin() + kRows / 2);
    repeating.insert(repeating.end(), shuffled.begin(), shuffled.begin() + kRows / 2);
    std::vector<std::uint32_t> inRecordOrder(kRows);
    std::iota(inRecordOrder.begin(), inRecordOrder.end(), 0u);
    for (const std::vector<std::uint32_t>* startOrder : {&shuffled, &repeating, &inRecordOrder}) {
      if (startOrder != &shuffled && !c.everyStart) break;
      const std::vector<std::uint32_t>& start = *startOrder;
      const std::string where = std::string(c.locale) + " " + Utf16ToUtf8(c.symbols) + ", " +
                                (startOrder == &shuffled    ? "shuffled"
                                 : startOrder == &repeating ? "half of it twice"
                                                            : "in record order");
      std::vector<std::uint32_t> order = start;
      RowOrder rowOrder(collator);
      rowOrder.SetDecodedSymbols(words);
      rowOrder.ColumnClick(order, cell, kColumnDecoded);
      EXPECT_EQ(order, TwoStableSorts(start, cell, kColumnDecoded, collator)) << where;
      for (const SortChoice choice :
           {SortChoice{kColumnDecoded, SortDirection::kDescending, false},
            SortChoice{kColumnDecoded, SortDirection::kDescending, true},
            SortChoice{kColumnDecoded, SortDirection::kAscending, false}}) {
        if (startOrder != &shuffled && choice.blocksTogether) break;  // the first one is enough
        order = start;
        rowOrder.SortFromMenu(order, cell, choice);
        EXPECT_EQ(order, PlainMenuSort(start, cell, choice, collator))
            << where << (choice.direction == SortDirection::kDescending ? " down" : " up")
            << (choice.blocksTogether ? " in blocks" : " across blocks");
      }
    }
  }
}

}  // namespace
}  // namespace vorlex::testing
