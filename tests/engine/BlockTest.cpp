// The block scan: start byte, extent, body, the record split by the length rule, the block
// trace and the block header row, and what each failure leaves behind.

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using Lines = std::vector<std::string>;
using Row = std::vector<std::string>;

// Number of log lines the header report takes when the format is supported. An unsupported header
// gives seven, so that test indexes the log itself instead of calling BlockLines().
constexpr int kHeaderLines = 8;
// A string of length one that holds a NUL. Built from the literal "\0" it would be empty and would
// not match the cells of a block header row.
const std::string kNul(1, '\0');

// 200 symbols, so that every symbol index the bases can reach exists.
std::u16string ManySymbols() {
  // The symbol at index i is 'A' + i. The highest index a pair of digits can reach with the even
  // bases is 165 + 15 = 180, which is below 200.
  std::u16string symbols;
  for (char16_t c = u'A'; symbols.size() < 200; ++c) symbols.push_back(c);
  return symbols;
}

WdbBuilder WithBlock(int number, WdbBlock block) {
  return WdbBuilder().Bases(EvenBases()).Symbols(ManySymbols()).Block(number, std::move(block));
}

Lines BlockLines(const AnalysisRun& run) {
  const Lines log = run.Log();
  // A run that fails early may log fewer than eight lines. The minimum keeps the start iterator
  // within the log, and the result is then empty.
  return Lines(log.begin() + std::min<std::size_t>(kHeaderLines, log.size()), log.end());
}

std::string OffsetLine(int block, std::uint32_t start) {
  return "Block " + std::to_string(block) + " offset: " + HexNumber(start, 8);
}

// The expected cells of a block's title row. It has record number 000, and its title shows the
// block without the leading zero, hence the round trip through stoi: "01" becomes "Block 1".
Row BlockHeaderRow(const std::string& number, const std::string& block) {
  return {number,
          block,
          "000",
          kNul,
          kNul,
          "--",
          "\x01------- Block " + std::to_string(std::stoi(block)) + " -------\x01",
          "--"};
}

TEST(LengthRule, WorkedRows) {
  // The high nibble x selects the formula and len is the low nibble. For x up to 7 the length is
  // the byte plus one: 0x2A gives 43. For x 8 to 11 it is 8 * (x - 8) + floor(len / 2) + 3: 0x96
  // gives 8 + 3 + 3 = 14. From x 12 on it is len - 2: 0xC5 gives 3.
  const std::pair<std::uint8_t, std::uint32_t> cases[] = {
      {0x05, 6},  {0x2A, 43}, {0x7F, 128}, {0x80, 3}, {0x81, 3},  {0x83, 4},
      {0x96, 14}, {0xBF, 34}, {0xC2, 0},   {0xC5, 3}, {0xEF, 13}, {0x00, 1},
  };
  for (const auto& [first, length] : cases)
    EXPECT_EQ(RecordDataLength(first), length) << int{first};
  // A by len nibble for x nibble 8 to 11: floor(len / 2) + 3, with len 0 like len 1.
  for (int len = 0; len < 16; ++len)
    EXPECT_EQ(RecordDataLength(static_cast<std::uint8_t>(0xA0 | len)),
              16u + std::max(len, 1) / 2 + 3);
  // With x from 12 on, len - 2 would be negative for a len of 0 or 1, so these bytes are refused.
  // 0xC2 is the smallest such byte that passes, with no data at all.
  for (std::uint8_t first : {0xC0, 0xC1, 0xD0, 0xE1, 0xF0, 0xF1})
    EXPECT_THROW(RecordDataLength(first), RangeError) << int{first};
}

TEST(BlockScan, SplitsTheWorkedBodyIntoRecords) {
  // A record is its first byte, two unknown bytes and the data. 0x02 takes 3 data bytes, 0x83
  // takes 4 and 0xC4 takes 2, so the 18 bytes split into 6, 7 and 5. Each left line shows what
  // remains after its record.
  const WdbBuilder builder = WithBlock(1, {0xC0,
                                           {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0x83, 0xCC, 0xDD,
                                            0x01, 0x02, 0x03, 0x04, 0xC4, 0x10, 0x20, 0x05, 0x06}});
  const auto run = RunImage(builder.Build());
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(BlockLines(*run),
            (Lines{OffsetLine(1, builder.BlocksBase()), "   word: 41 42 43 ",
                   "  left: 83 CC DD 01 02 03 04 C4 10 20 05 06 ", "   word: 01 02 03 04 ",
                   "  left: C4 10 20 05 06 ", "   word: 05 06 ", "  left: "}));
  const std::vector<Row> rows = run->Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], BlockHeaderRow("00001", "01"));
  // 41 42 43: base digits 4, 1, 4 and offset digits 2, 4, 3 over bases 0, 15, 30, ...
  EXPECT_EQ(
      rows[1],
      (Row{"00002", "01", "001", "0", "2", "AA BB ",
           Utf16ToUtf8(std::u16string{ManySymbols()[62], ManySymbols()[19], ManySymbols()[63]}),
           "02 AA BB 41 42 43 "}));
  EXPECT_EQ(rows[2], (Row{"00003", "01", "002", "8", "3", "CC DD ", "", "83 CC DD 01 02 03 04 "}));
  EXPECT_EQ(rows[3][0], "00004");
  EXPECT_EQ(rows[3][3], "C");
  EXPECT_EQ(rows[3][5], "10 20 ");
  EXPECT_EQ(rows[3][7], "C4 10 20 05 06 ");
  // The counter holds the next number to give out: the title row and three records used 1 to 4.
  EXPECT_EQ(run->analysis.RowCounter(), 5);
}

TEST(BlockScan, ATruncatedLastRecordTakesWhatIsLeft) {
  const auto run = RunImage(
      WithBlock(1, {0xC0, {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0x05, 0x11, 0x22}}).Build());
  ASSERT_EQ(run->error, "");
  const Lines lines = BlockLines(*run);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "   word: ");
  EXPECT_EQ(lines[4], "  left: ");
  EXPECT_EQ(run->Rows()[2][7], "05 11 22 ");
  EXPECT_EQ(run->Rows()[2][6], "");

  // One or two bytes left: a full record of those bytes and no data.
  for (const auto& [body, unknown, full] :
       {std::tuple{std::vector<std::uint8_t>{0x05}, "", "05 "},
        std::tuple{std::vector<std::uint8_t>{0x05, 0xAA}, "AA ", "05 AA "}}) {
    const auto shortRun = RunImage(WithBlock(1, {0xC0, body}).Build());
    // Row 0 is the block's title, so the shortened record is row 1.
    const Row row = shortRun->Rows().at(1);
    EXPECT_EQ(row[3], "0");
    EXPECT_EQ(row[4], "5");
    EXPECT_EQ(row[5], unknown);
    EXPECT_EQ(row[7], full);
    EXPECT_EQ(BlockLines(*shortRun).at(1), "   word: ");
  }
}

TEST(BlockScan, EmptyBodiesGiveNoLineNoRowAndNoNumber) {
  // Block 1 holds a lone 0xC0 and no terminator, so that its offset can be moved onto block 2's
  // start (extent 0) or onto that 0xC0 one byte before it (extent 1). Every other block is a
  // start byte followed at once by 0xFF.
  const ByteImage image = WithBlock(1, {0xC0, {0xC0}, false}).Build();
  // The table of block offsets begins at byte 24 with two bytes per block, low byte first. Block
  // 2's entry is therefore at 26, and the patch below writes block 1's entry to bytes 24 and 25 in
  // the same order.
  const std::uint16_t block2 = GetWord(image, 24 + 2);
  for (const std::uint16_t block1 : {block2, static_cast<std::uint16_t>(block2 - 1)}) {
    ByteImage patched = image;
    patched[24] = static_cast<std::uint8_t>(block1 & 0xFF);
    patched[25] = static_cast<std::uint8_t>(block1 >> 8);
    const auto run = RunImage(patched);
    EXPECT_EQ(run->error, "");
    EXPECT_TRUE(BlockLines(*run).empty());
    // The counter still stands at its first value: an empty block uses up no number, not even for
    // a title row.
    EXPECT_EQ(run->analysis.RowCounter(), 1);
  }
}

TEST(BlockScan, StartByteA0IsTheSameAsC0) {
  const std::vector<std::uint8_t> body{0x00, 0x01, 0x02, 0x00};
  const auto c0 = RunImage(WithBlock(3, {0xC0, body}).Build());
  const auto a0 = RunImage(WithBlock(3, {0xA0, body}).Build());
  EXPECT_EQ(c0->Log(), a0->Log());
  EXPECT_EQ(c0->Rows(), a0->Rows());
}

TEST(BlockScan, ABodyWithoutTerminatorEndsBeforeTheNextStartByte) {
  const auto run = RunImage(WithBlock(1, {0xC0, {0xC2, 0x00, 0x00}, false}).Build());
  // The first block starts after the 58 header bytes and 200 symbols of two bytes each. 0xC2 has
  // no data, so its record is three bytes long and fills the body up to block 2.
  EXPECT_EQ(BlockLines(*run), (Lines{OffsetLine(1, 58 + 400), "   word: ", "  left: "}));
}

TEST(BlockScan, BlockTenNeverTakesTheFilesLastByte) {
  const auto run =
      RunImage(WithBlock(10, {0xC0, {0x01, 0xAA, 0xBB, 0x41, 0x42}, false}).Tail({0x99}).Build());
  ASSERT_EQ(run->error, "");
  const Lines lines = BlockLines(*run);
  ASSERT_EQ(lines.size(), 3u);
  // 0x01 asks for two data bytes and gets 41 42. The empty left line after it shows that the
  // closing 0x99 was not taken into the body.
  EXPECT_EQ(lines[1], "   word: 41 42 ");
  EXPECT_EQ(lines[2], "  left: ");
}

TEST(BlockScan, UnsupportedHeaderGivesOnlyOffsetLinesAndHeaderRows) {
  std::array<std::uint8_t, 12> unsupported{};
  // The first of the twelve base bytes is the format selector, and any value but 0 is unsupported.
  // The 0xBB bytes in block 2 would log decode errors if its records were decoded.
  unsupported[0] = 1;
  const WdbBuilder builder = WdbBuilder()
                                 .Bases(unsupported)
                                 .Block(2, {0xC0, {0x02, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}})
                                 .Block(5, {0xC0, {0xC2}});
  const auto run = RunImage(builder.Build());
  ASSERT_EQ(run->error, "");
  const Lines log = run->Log();
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[7], OffsetLine(2, 58 + 2));
  // Without symbols the blocks start at 58. Block 1 takes 2 bytes, block 2 takes 8 (start byte,
  // six body bytes, 0xFF), and blocks 3 and 4 take 2 each, which puts block 5 at 72.
  EXPECT_EQ(log[8], OffsetLine(5, 58 + 2 + 8 + 2 + 2));
  EXPECT_EQ(run->Rows(),
            (std::vector<Row>{BlockHeaderRow("00001", "02"), BlockHeaderRow("00002", "05")}));
}

TEST(BlockScan, DecodeErrorLinesStandAboveTheirBlocksTrace) {
  // Base digits B and C are refused: two lines, then block 2's offset line.
  const auto run = RunImage(
      WithBlock(2, {0xC0, {0x00, 0x00, 0x00, 0x11, 0x01, 0x00, 0x00, 0xBC, 0x00}}).Build());
  ASSERT_EQ(run->error, "");
  const Lines lines = BlockLines(*run);
  // Two error lines, the offset line and a word and left line for each of the two records. The
  // errors belong to the second record yet come first, so the block is decoded before its trace is
  // written.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Decode error - char index is invalid, skipping char");
  EXPECT_EQ(lines[1], "Decode error - char index is invalid, skipping char");
  EXPECT_EQ(lines[2].rfind("Block 2 offset: ", 0), 0u);
  EXPECT_EQ(run->Rows()[2][6], "");
}

// Each failure of a block scan: its message, and what the failing block leaves behind.
struct BlockFailure {
  const char* name;
  ByteImage image;
  const char* message;
  // Empty where the failing block is the first one with any content, as nothing of a block is
  // logged when its extent or start byte is refused.
  Lines blockLines;  // the log lines after the header report
  // Counts title rows as well as records, so one good record before the failure makes 2.
  std::size_t rows;
};

void PrintTo(const BlockFailure& failure, std::ostream* os) {
  *os << failure.name;
}

std::vector<BlockFailure> BlockFailures() {
  std::vector<BlockFailure> cases;
  {
    WdbBuilder b = WithBlock(1, {0xC0, {0x00, 0x00, 0x00, 0x01}}).Block(2, {0x00, {0x01}});
    cases.push_back({"InvalidStartByte",
                     b.Build(),
                     "Invalid block start",
                     {OffsetLine(1, b.BlocksBase()), "   word: 01 ", "  left: "},
                     2});
  }
  {
    // Block 2's offset lies before block 1's, so block 1 would have a negative extent. The scan
    // stops there with no row written.
    std::array<std::uint16_t, 10> offsets{2, 0, 4, 6, 8, 10, 12, 14, 16, 18};
    cases.push_back({"NextOffsetSmaller",
                     WithBlock(1, {}).BlockOffsets(offsets).Build(),
                     "Range check error",
                     {},
                     0});
  }
  {
    std::array<std::uint16_t, 10> offsets{};
    // Block 1 stays at offset 0 with an empty body that 0xFF ends at once, so it passes without
    // output. Block 2 then starts at 0xFFF0, far beyond this small image.
    offsets.fill(0xFFF0);
    offsets[0] = 0;
    cases.push_back({"StartOutsideTheImage",
                     WithBlock(2, {}).BlockOffsets(offsets).Build(),
                     "Range check error",
                     {},
                     0});
  }
  {
    // Block 9 runs into block 10 and on past the end of the file without meeting 0xFF.
    WdbBuilder b = WithBlock(9, {0xC0, {0x01, 0x02}, false}).Block(10, {0xC0, {}, false}).Tail({});
    ByteImage image = b.Build();
    image[24 + 18] = 0xFF;  // block 10's offset far beyond the file
    image[24 + 19] = 0xFF;
    cases.push_back({"BodyBeyondTheImage", image, "Range check error", {}, 0});
  }
  {
    // With neither body nor tail, block 10's start byte is the last byte of the file, and the last
    // byte is not available to block 10.
    WdbBuilder b = WithBlock(10, {0xC0, {}, false}).Tail({});
    cases.push_back({"BlockTenStartsAtTheLastByte", b.Build(), "Range check error", {}, 0});
  }
  {
    // The first record is good, and 0xC1 after it is refused by the length rule. Three empty
    // blocks of two bytes stand before block 4, hence the 6. The trace and row of the first record
    // stay, and block 5 is not reached.
    WdbBuilder b = WithBlock(4, {0xC0, {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0xC1, 0x00, 0x00}})
                       .Block(5, {0xC0, {0x00, 0x00, 0x00, 0x00}});
    cases.push_back({"LenNibbleOneWithXNibbleTwelve",
                     b.Build(),
                     "Range check error",
                     {OffsetLine(4, b.BlocksBase() + 6), "   word: 41 42 43 ", "  left: C1 00 00 "},
                     2});
  }
  return cases;
}

class BlockFailureTest : public ::testing::TestWithParam<BlockFailure> {};

TEST_P(BlockFailureTest, EndsTheAnalysisAndKeepsWhatCameBefore) {
  const BlockFailure& c = GetParam();
  const auto run = RunImage(c.image);
  EXPECT_EQ(run->error, c.message);
  EXPECT_EQ(BlockLines(*run), c.blockLines);
  EXPECT_EQ(run->out.rows.Size(), c.rows);
  // The next number follows directly on the rows kept, so a failed record or block uses up no
  // number.
  EXPECT_EQ(run->analysis.RowCounter(), static_cast<std::int32_t>(c.rows) + 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, BlockFailureTest, ::testing::ValuesIn(BlockFailures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockScan, NumbersPastFiveAndThreeDigitsAreShownInFull) {
  // Block 10 can hold these 300,000 bytes because no later block needs an offset behind them; the
  // 16-bit offsets end at 65,535.
  WdbBlock block{0xC0, {}};
  for (int i = 0; i < 100000; ++i) block.body.insert(block.body.end(), {0xC2, 0x00, 0x00});
  const auto run = RunImage(WithBlock(10, std::move(block)).Build());
  ASSERT_EQ(run->error, "");
  ASSERT_EQ(run->out.rows.Size(), 100001u);
  EXPECT_EQ(run->out.rows.Cell(100000, 0), u"100001");
  EXPECT_EQ(run->out.rows.Cell(100000, 2), u"100000");
  EXPECT_EQ(run->out.rows.Cell(1000, 2), u"1000");
  // The last left line is empty; the first one holds the rest of the body.
  EXPECT_EQ(run->out.log.Length(run->out.log.LineCount() - 1), 8u);
  // The prefix "  left: " has 8 characters and each byte is shown with 3. After the first record
  // 99,999 records of 3 bytes remain. The line stands third in the block's trace, after the offset
  // and word lines.
  EXPECT_EQ(run->out.log.Length(kHeaderLines + 2), 8u + 3u * 3u * 99999u);
}

}  // namespace
}  // namespace vorlex::testing
