// The header report: log lines, info line, the three fields and the header values, and what a
// short file leaves behind.

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using Lines = std::vector<std::string>;

// The offsets logged for an image built without words: ten values, two bytes apart.
const char* const kEmptyBlockOffsets =
    "Block offsets: $0000 $0002 $0004 $0006 $0008 $000A $000C $000E $0010 $0012";

// Returns the builder rather than the bytes, so a test can alter a field before Build(). The count
// 258 is $0102: its two bytes differ, so swapping them would give 513 and be noticed.
WdbBuilder WorkedHeader() {
  return WdbBuilder()
      .Unknown1({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB})
      .ActiveCount(258)
      .UnknownCount(7)
      .Unknown2({0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0xFF})
      .Symbols(u"abc");
}

TEST(Header, ReportsTheWorkedExample) {
  const auto run = RunImage(WorkedHeader().Build());
  EXPECT_EQ(run->error, "");
  // The blocks start after the 58 fixed bytes and two bytes per symbol: 58 + 2 * 3 = 64, or $40.
  EXPECT_EQ(run->Log(), (Lines{"Symbols count: 3", "Active words count: 258",
                               "Unknown words count: 7", "Symbols: abc", kEmptyBlockOffsets,
                               "Symbol bases:  $00 $00 $00 $00 $00 $00 $00 $00 $00 $00 $00 $00",
                               "Symbol bases:  0 0 0 0 0 0 0 0 0 0 0 0", "Blocks base: $40"}));
  EXPECT_EQ(run->out.info, u"Active words count: 258; Unknown words count: 7");
  EXPECT_EQ(run->out.symbols, u"abc");
  EXPECT_EQ(run->out.unknown1, u"01 23 45 67 89 AB ");
  EXPECT_EQ(run->out.unknown2, u"F0 01 02 03 04 05 06 07 08 09 0A FF ");
  EXPECT_EQ(run->analysis.SymbolCount(), 3);
  EXPECT_FALSE(run->analysis.UnsupportedFormat());
  EXPECT_TRUE(run->out.rows.Size() == 0);
}

TEST(Header, SymbolBasesAndBlocksBase) {
  std::array<std::uint8_t, 12> bases{};
  // Twelve distinct values that still fit a byte: the last is 11 * 23 = 253. A base shown in the
  // wrong place or cut short would therefore be seen.
  for (std::size_t i = 0; i < bases.size(); ++i) bases[i] = static_cast<std::uint8_t>(i * 23);
  const auto run = RunImage(WdbBuilder().Bases(bases).Build());  // no symbols: base 58
  const Lines log = run->Log();
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[3], "Symbols: ");
  EXPECT_EQ(log[5], "Symbol bases:  $00 $17 $2E $45 $5C $73 $8A $A1 $B8 $CF $E6 $FD");
  EXPECT_EQ(log[6], "Symbol bases:  0 23 46 69 92 115 138 161 184 207 230 253");
  EXPECT_EQ(log[7], "Blocks base: $3A");
  EXPECT_EQ(run->analysis.SymbolBases(), bases);
}

// Both images go through the same analysis, since the point is what survives from the first. The
// single warning replaces the two lines of symbol bases, so the log has seven lines instead of
// eight.
TEST(Header, UnsupportedFormatWarnsAndKeepsThePreviousSymbolBases) {
  const std::array<std::uint8_t, 12> bases = EvenBases();
  const auto run = RunImage(WdbBuilder().Bases(bases).Symbols(u"xy").Build());
  std::array<std::uint8_t, 12> unsupported{};
  unsupported[0] = 0x07;
  RunAgain(*run, WdbBuilder().Bases(unsupported).Symbols(u"xyz").Build());
  EXPECT_EQ(run->error, "");
  const Lines log = run->Log();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[5], "Warning! Unsupported format!");
  EXPECT_EQ(log[6], "Blocks base: $2C");  // whatever the symbol count
  EXPECT_TRUE(run->analysis.UnsupportedFormat());
  EXPECT_EQ(run->analysis.SymbolBases(), bases);
}

// 58 + 2 * 65535 = 131128, or $20038, which no longer fits 16 bits; the base must be computed and
// printed in a wider type.
TEST(Header, LargestSymbolCountGivesAFiveDigitBlocksBase) {
  std::u16string symbols(65535, u'q');
  const auto run = RunImage(WdbBuilder().Symbols(symbols).Build());
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(run->Log()[7], "Blocks base: $20038");
  EXPECT_EQ(run->out.symbols.size(), 65535u);
}

TEST(Header, ANulSymbolDoesNotCutTheSymbolText) {
  // The length is given explicitly because a string made from the bare literal would end at the
  // NUL. The log line below has 12 units: 9 for the label and its space, 3 for the symbols.
  const auto run = RunImage(WdbBuilder().Symbols(std::u16string(u"a\0b", 3)).Build());
  EXPECT_EQ(run->out.symbols, std::u16string(u"a\0b", 3));
  EXPECT_EQ(run->out.log.Text(3), std::u16string(u"Symbols: a\0b", 12));
}

TEST(Header, FileShorterThanTheCountFailsBeforeAnyLine) {
  // The first, complete run fills the info line, the fields and the symbol count, so that the
  // checks below can tell what was cleared from what was kept.
  const auto run = RunImage(WorkedHeader().Build());
  ByteImage image = WorkedHeader().Build();
  // One byte less than the 58 that come before the symbols.
  image.resize(57);
  RunAgain(*run, image);
  EXPECT_EQ(run->error, "Range check error");
  EXPECT_TRUE(run->Log().empty());
  // A confirmed Open empties the info line and the fields, so nothing of the last file stays.
  EXPECT_EQ(run->out.info, u"");
  EXPECT_EQ(run->out.symbols, u"");
  EXPECT_EQ(run->out.unknown1, u"");
  EXPECT_EQ(run->analysis.SymbolCount(), 3);  // the previous file's value
}

TEST(Header, FileEndingInsideTheSymbolsKeepsTheCountLines) {
  // The count claims five symbols, but the image is cut to hold four, so reading fails at the
  // fifth. The lines and fields reported before that stay, the symbol field remains empty rather
  // than showing a partial text, and the new count is already stored.
  ByteImage image = WorkedHeader().SymbolCount(5).Build();
  image.resize(58 + 2 * 4);
  const auto run = RunImage(image);
  EXPECT_EQ(run->error, "Range check error");
  EXPECT_EQ(run->Log(),
            (Lines{"Symbols count: 5", "Active words count: 258", "Unknown words count: 7"}));
  EXPECT_EQ(run->out.info, u"Active words count: 258; Unknown words count: 7");
  EXPECT_EQ(run->out.unknown1, u"01 23 45 67 89 AB ");
  EXPECT_EQ(run->out.symbols, u"");
  EXPECT_EQ(run->analysis.SymbolCount(), 5);
}

TEST(Header, FileOfExactly58BytesReportsTheHeaderThenFailsInBlockOne) {
  ByteImage image = WdbBuilder().Build();
  // Without symbols the blocks would start at 58, exactly the end of the file. All eight header
  // lines are logged before the first block finds no bytes to read.
  image.resize(58);
  const auto run = RunImage(image);
  EXPECT_EQ(run->error, "Range check error");
  EXPECT_EQ(run->Log().size(), 8u);
  EXPECT_EQ(run->Log()[7], "Blocks base: $3A");
}

}  // namespace
}  // namespace vorlex::testing
