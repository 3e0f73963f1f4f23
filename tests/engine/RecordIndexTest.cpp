// The record index: every row and trace line is derived from one start offset per record and its
// block. Empty blocks, a body cut at an 0xFF byte or at the next block's start, a truncated last
// record and a failure in a middle block must give the same rows, bytes and lines as before.

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using Lines = std::vector<std::string>;

// What a row is derived from: caption, block, record number, and its bytes as "full hex".
struct RowFacts {
  std::int32_t number;
  int block;
  std::int32_t record;
  std::string fullHex;  // "--" for a block header row
  bool operator==(const RowFacts&) const = default;
};

void PrintTo(const RowFacts& r, std::ostream* os) {
  *os << r.number << " blk " << r.block << " rec " << r.record << " [" << r.fullHex << "]";
}

std::vector<RowFacts> Facts(const AnalysisRun& run) {
  std::vector<RowFacts> facts;
  for (std::size_t i = 0; i < run.out.rows.Size(); ++i) {
    const WordRow row = run.out.rows.Row(i);
    facts.push_back({row.number, row.block, row.recordNumber,
                     Utf16ToUtf8(run.out.rows.Cell(i, kColumnFullHex))});
    // The caption and the number cells agree with the derived row.
    EXPECT_EQ(Utf16ToUtf8(run.out.rows.Cell(i, kColumnNumber)), PaddedDecimal(row.number, 5));
    EXPECT_EQ(Utf16ToUtf8(run.out.rows.Cell(i, kColumnInBlock)),
              PaddedDecimal(row.recordNumber, 3));
    EXPECT_EQ(row.blockHeader, row.recordNumber == 0);
    const RowStore::ByteRange bytes = run.out.rows.Bytes(i);
    EXPECT_EQ(bytes.start, row.start);
    EXPECT_EQ(bytes.end, row.end);
    if (row.blockHeader) {
      EXPECT_EQ(bytes.end, bytes.start + 1);
      EXPECT_EQ(run.analysis.Map().BlockStart(row.block), bytes.start);
    }
  }
  return facts;
}

// The lines after the header report (eight lines for a supported header).
Lines BlockLines(const AnalysisRun& run) {
  const Lines log = run.Log();
  return Lines(log.begin() + std::min<std::size_t>(8, log.size()), log.end());
}

std::string OffsetLine(const AnalysisRun& run, int block) {
  return "Block " + std::to_string(block) +
         " offset: " + HexNumber(*run.analysis.Map().BlockStart(block), 8);
}

WdbBuilder Dictionary() {
  return WdbBuilder().Bases(EvenBases()).Symbols(u"abcdefghijklmnopqrstuvwxyz");
}

TEST(RecordIndex, EmptyBlocksBodyEndsAndATruncatedLastRecord) {
  // Block 1 and 4 have empty bodies; block 2's body ends at its 0xFF byte, one before its
  // extent ends; block 3 has no terminator and ends at block 4's start byte; block 5's last record
  // is cut after two of its header bytes; block 6 is one record cut inside its data.
  auto image = Dictionary()
                   .Block(1, {0xC0, {}})
                   .Block(2, {0xC0, {0xC2, 0x01, 0x02, 0xC3, 0x03, 0x04, 0x05}})
                   .Block(3, {0xA0, {0xC2, 0x06, 0x07}, false})
                   .Block(4, {0xC0, {}, false})
                   .Block(5, {0xC0, {0xC2, 0x0A, 0x0B, 0xC2, 0x08}})
                   .Block(6, {0xC0, {0x05, 0x11, 0x22, 0x01}})
                   .Build();
  const auto run = RunImage(image);
  ASSERT_EQ(run->error, "");
  const std::vector<RowFacts> expected = {
      {1, 2, 0, "--"},           {2, 2, 1, "C2 01 02 "},
      {3, 2, 2, "C3 03 04 05 "}, {4, 3, 0, "--"},
      {5, 3, 1, "C2 06 07 "},    {6, 5, 0, "--"},
      {7, 5, 1, "C2 0A 0B "},    {8, 5, 2, "C2 08 "},
      {9, 6, 0, "--"},           {10, 6, 1, "05 11 22 01 "},
  };
  EXPECT_EQ(Facts(*run), expected);
  EXPECT_EQ(run->analysis.RowCounter(), 11);

  const Lines expectedLines = {
      OffsetLine(*run, 2), "   word: ",         "  left: C3 03 04 05 ",
      "   word: 05 ",      "  left: ",          OffsetLine(*run, 3),
      "   word: ",         "  left: ",          OffsetLine(*run, 5),
      "   word: ",         "  left: C2 08 ",    "   word: ",
      "  left: ",          OffsetLine(*run, 6), "   word: 01 ",
      "  left: ",
  };
  EXPECT_EQ(BlockLines(*run), expectedLines);
}

TEST(RecordIndex, AFailureInAMiddleBlockKeepsTheRowsAndLinesBeforeIt) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> failing;  // the third record of block 2
    bool traced;                        // the failing record's lines reach the trace
  };
  const Case cases[] = {
      // x nibble 12 with len nibble 1: the length rule fails before the record is traced.
      {"no data length", {0xC1, 0x00, 0x00}, false},
      // A symbol index beyond the symbol text: the record is traced but gets no row.
      {"symbol index", {0x00, 0x00, 0x00, 0x0F}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> body = {0xC2, 0x01, 0x02, 0xC2, 0x03, 0x04};
    body.insert(body.end(), c.failing.begin(), c.failing.end());
    body.insert(body.end(), {0xC2, 0x05, 0x06});
    const auto run = RunImage(WdbBuilder()
                                  .Bases({})
                                  .Symbols(u"abc")
                                  .Block(1, {0xC0, {0xC2, 0x0A, 0x0B}})
                                  .Block(2, {0xC0, body})
                                  .Block(3, {0xC0, {0xC2, 0x0C, 0x0D}})
                                  .Build());
    EXPECT_EQ(run->error, "Range check error");
    const std::vector<RowFacts> expected = {
        {1, 1, 0, "--"},        {2, 1, 1, "C2 0A 0B "}, {3, 2, 0, "--"},
        {4, 2, 1, "C2 01 02 "}, {5, 2, 2, "C2 03 04 "},
    };
    EXPECT_EQ(Facts(*run), expected);
    EXPECT_EQ(run->analysis.RowCounter(), 6);

    const std::string failingHex = AddSpaces(HexText(c.failing));
    Lines expectedLines = {
        OffsetLine(*run, 1), "   word: ",
        "  left: ",          OffsetLine(*run, 2),
        "   word: ",         "  left: C2 03 04 " + failingHex + "C2 05 06 ",
        "   word: ",         "  left: " + failingHex + "C2 05 06 ",
    };
    if (c.traced) expectedLines.insert(expectedLines.end(), {"   word: 0F ", "  left: C2 05 06 "});
    EXPECT_EQ(BlockLines(*run), expectedLines);
    // The map's record spans are the rows' bytes; the stop lies on the failing record.
    ASSERT_TRUE(run->analysis.Map().HasStop());
    EXPECT_EQ(run->analysis.Map().Stop()->offset, run->out.rows.Bytes(4).end);
  }
}

}  // namespace
}  // namespace vorlex::testing
