// Word decoding: the symbol index rule, refused base digits, the word row's cells and the
// range error of an index beyond the symbol text.

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "rows/RowSource.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using Row = std::vector<std::string>;
const char* const kDecodeError = "Decode error - char index is invalid, skipping char";

std::vector<std::uint8_t> Records(std::initializer_list<std::vector<std::uint8_t>> records) {
  std::vector<std::uint8_t> body;
  for (const auto& record : records) body.insert(body.end(), record.begin(), record.end());
  return body;
}

TEST(DecodeWord, WorkedExample) {
  // 35 empty records in block 1 put the fifth record of block 2 at row 42.
  WdbBlock block1{0xC0, {}};
  for (int i = 0; i < 35; ++i) block1.body.insert(block1.body.end(), {0xC2, 0x00, 0x00});
  WdbBlock block2{0xC0, {}};
  for (int i = 0; i < 4; ++i) block2.body.insert(block2.body.end(), {0xC2, 0x00, 0x00});
  block2.body.insert(block2.body.end(), {0x03, 0x5A, 0x7E, 0x12, 0xB3, 0x23, 0x04});
  const auto run = RunImage(WdbBuilder()
                                .Bases({0x00, 0x01, 0x11, 0x1B})
                                .Symbols(u"-abcdefghijklmnopqrstuvwxyz0123456789")
                                .Block(1, block1)
                                .Block(2, block2)
                                .Build());
  ASSERT_EQ(run->error, "");
  const std::vector<Row> rows = run->Rows();
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_EQ(rows[41],
            (Row{"00042", "02", "005", "0", "3", "5A 7E ", "ct4", "03 5A 7E 12 B3 23 04 "}));
  EXPECT_EQ(run->analysis.RowCounter(), 43);
  // One refused position; its line stands right above block 2's trace.
  const std::vector<std::string> log = run->Log();
  const auto error = std::find(log.begin(), log.end(), kDecodeError);
  ASSERT_NE(error, log.end());
  EXPECT_EQ(std::count(log.begin(), log.end(), kDecodeError), 1);
  EXPECT_EQ((error + 1)->rfind("Block 2 offset: ", 0), 0u);
}

// A record decoded over the symbols "abc" and the given bases: its decoded text, the number of
// decode-error lines, and the failure, if any.
struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> record;
  std::array<std::uint8_t, 12> bases;
  std::u16string symbols;
  std::string decoded;
  int errorLines;
  std::string failure;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeCaseTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCaseTest, DecodesOrRefuses) {
  const DecodeCase& c = GetParam();
  // A first record that always decodes shows that rows before a failure stay.
  const auto run = RunImage(WdbBuilder()
                                .Bases(c.bases)
                                .Symbols(c.symbols)
                                .Block(1, {0xC0, Records({{0xC2, 0, 0}, c.record})})
                                .Build());
  EXPECT_EQ(run->error, c.failure);
  const std::vector<std::string> log = run->Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), kDecodeError), c.errorLines);
  if (c.failure.empty()) {
    ASSERT_EQ(run->out.rows.Size(), 3u);
    EXPECT_EQ(Utf16ToUtf8(run->out.rows.Cell(2, 6)), c.decoded);
    // The comparison reads the same word through the table of code units, two positions a byte.
    const RowSource& source = run->out.rows.Source(2);
    const WordRow row = run->out.rows.Row(2);
    EXPECT_EQ(Utf16ToUtf8(source.Decode(source.WordData(row.start, row.end), [] {})), c.decoded);
    EXPECT_TRUE(source.DecodesTo(row, Utf8ToUtf16(c.decoded)));
    EXPECT_FALSE(source.DecodesTo(row, Utf8ToUtf16(c.decoded + "a")));
  } else {
    // No row for the failing record, and RowCounter not advanced for it.
    EXPECT_EQ(run->out.rows.Size(), 2u);
    EXPECT_EQ(run->analysis.RowCounter(), 3);
    EXPECT_EQ(log.back(), "  left: ");  // its trace lines still reached the log
  }
}

const std::array<std::uint8_t, 12> kZeroBases{};
const std::array<std::uint8_t, 12> kTenAndEleven{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeCaseTest,
    ::testing::Values(
        DecodeCase{"LastSymbol", {0x00, 0, 0, 0x02}, kZeroBases, u"abc", "c", 0, ""},
        DecodeCase{"OnePastTheLastSymbol",
                   {0x00, 0, 0, 0x03},
                   kZeroBases,
                   u"abc",
                   "",
                   0,
                   "Range check error"},
        DecodeCase{
            "EmptySymbolText", {0x00, 0, 0, 0x00}, kZeroBases, u"", "", 0, "Range check error"},
        DecodeCase{
            "BaseDigitTenUsesEntryTen", {0x00, 0, 0, 0xA0}, kTenAndEleven, u"abc", "b", 0, ""},
        DecodeCase{
            "BaseDigitElevenIsRefused", {0x00, 0, 0, 0xB0}, kTenAndEleven, u"abc", "", 1, ""},
        DecodeCase{"RefusedPositionsDoNotShiftLaterOnes",
                   {0x01, 0, 0, 0xF0, 0x01},
                   kZeroBases,
                   u"abc",
                   "b",
                   1,
                   ""},
        DecodeCase{"OnlyRefusedDigits",
                   {0x03, 0, 0, 0xBC, 0xDE, 0x00, 0x00},
                   kZeroBases,
                   u"abc",
                   "",
                   4,
                   ""},
        DecodeCase{"XNibbleEightToElevenIsNeverDecoded",
                   {0x80, 0, 0, 0xBB, 0xBB, 0xBB},
                   kZeroBases,
                   u"",
                   "",
                   0,
                   ""},
        DecodeCase{"EmptyData", {0xC2, 0, 0}, kZeroBases, u"", "", 0, ""},
        DecodeCase{"NulSymbolIsUsedLikeAnyOther",
                   {0x01, 0, 0, 0x00, 0x02},
                   kZeroBases,
                   std::u16string(u"a\0b", 3),
                   std::string("ab"),
                   0,
                   ""},
        // An odd number of data bytes: the middle byte is split between the halves.
        DecodeCase{
            "OddDataLength", {0x02, 0, 0, 0x00, 0x00, 0x12}, kZeroBases, u"abc", "abc", 0, ""},
        DecodeCase{"OddDataLengthWithARefusedPosition",
                   {0x02, 0, 0, 0x0B, 0x00, 0x21},
                   kZeroBases,
                   u"abc",
                   "ab",
                   1,
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlex::testing
