// The structure map: the spans the analysis read, span by span for small built dictionaries,
// the stop span and its details after a failure, and the map's promises over every truncation
// of a dictionary (ascending, inside the file, no overlaps, records equal to their rows).

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "structure/StructureMap.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using K = SpanKind;

struct Expected {
  std::uint32_t offset;
  std::uint32_t length;
  SpanKind kind;
  int block;
  int record;
};

void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.offset << " " << e.length << " " << SpanKindOf(e.kind).name << " " << e.block << " "
      << e.record;
}

std::vector<Expected> MapOf(const AnalysisRun& run) {
  std::vector<Expected> spans;
  for (const Span& s : run.analysis.Map().Spans(run.out.rows))
    spans.push_back({s.offset, s.length, s.kind, s.block, s.record});
  return spans;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.offset == b.offset && a.length == b.length && a.kind == b.kind && a.block == b.block &&
         a.record == b.record;
}

// The header spans of a supported header with `symbols` symbols.
std::vector<Expected> SupportedHeader(std::uint32_t symbols) {
  std::vector<Expected> spans = {{2, 6, K::kUnknown1, 0, 0},       {8, 2, K::kActiveCount, 0, 0},
                                 {10, 2, K::kUnknownCount, 0, 0},  {12, 12, K::kUnknown2, 0, 0},
                                 {24, 20, K::kBlockOffsets, 0, 0}, {44, 12, K::kSymbolBases, 0, 0},
                                 {56, 2, K::kSymbolCount, 0, 0}};
  if (symbols > 0) spans.push_back({58, 2 * symbols, K::kSymbols, 0, 0});
  return spans;
}

// 200 symbols, so that every symbol index the bases can reach exists.
std::u16string ManySymbols() {
  std::u16string symbols;
  for (char16_t c = u'A'; symbols.size() < 200; ++c) symbols.push_back(c);
  return symbols;
}

// Block n of the builder's layout: unless given, a start byte and an 0xFF.
void EmptyBlock(std::vector<Expected>& spans, std::uint32_t& at, int block) {
  spans.push_back({at, 1, K::kBlockStart, block, 0});
  spans.push_back({at + 1, 1, K::kBodyEnd, block, 0});
  at += 2;
}

TEST(StructureMap, ListsEverySpanOfASmallDictionary) {
  // Block 1: a record of three data bytes, then a truncated one (05 asks for six) and 0xFF.
  // Block 2: the worked split's three records, without 0xFF: the next start byte ends it.
  const WdbBuilder builder =
      WdbBuilder()
          .Bases(EvenBases())
          .Symbols(ManySymbols())
          .Block(1, {0xC0, {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0x05, 0x11, 0x22}})
          .Block(2, {0xA0,
                     {0x02, 0xAA, 0xBB, 0x41, 0x42, 0x43, 0x83, 0xCC, 0xDD, 0x01, 0x02, 0x03, 0x04,
                      0xC4, 0x10, 0x20, 0x05, 0x06},
                     false});
  const auto run = RunImage(builder.Build());
  ASSERT_EQ(run->error, "");
  std::vector<Expected> expected = SupportedHeader(200);
  const std::uint32_t b = builder.BlocksBase();
  ASSERT_EQ(b, 458u);
  expected.insert(expected.end(), {{b, 1, K::kBlockStart, 1, 0},
                                   {b + 1, 6, K::kRecord, 1, 1},
                                   {b + 7, 3, K::kRecord, 1, 2},
                                   {b + 10, 1, K::kBodyEnd, 1, 0},
                                   {b + 11, 1, K::kBlockStart, 2, 0},
                                   {b + 12, 6, K::kRecord, 2, 1},
                                   {b + 18, 7, K::kRecord, 2, 2},
                                   {b + 25, 5, K::kRecord, 2, 3}});
  std::uint32_t at = b + 30;
  for (int block = 3; block <= 10; ++block) EmptyBlock(expected, at, block);
  EXPECT_EQ(MapOf(*run), expected);
  EXPECT_FALSE(run->analysis.Map().HasStop());

  // A record span's row is the record's word row; the block start's row its block header row.
  const StructureMap& map = run->analysis.Map();
  const std::optional<Span> record = map.SpanAt(run->out.rows, b + 20);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->offset, b + 18);
  EXPECT_EQ(run->Rows()[record->row][7], "83 CC DD 01 02 03 04 ");
  const std::optional<Span> start = map.SpanAt(run->out.rows, b + 11);
  ASSERT_TRUE(start);
  EXPECT_EQ(run->Rows()[start->row][1], "02");
  EXPECT_EQ(run->Rows()[start->row][2], "000");
  EXPECT_FALSE(map.SpanAt(run->out.rows, 0));  // the magic bytes are unclaimed
  EXPECT_FALSE(map.SpanAt(run->out.rows, static_cast<std::uint32_t>(at)));  // the tail
}

TEST(StructureMap, UnsupportedHeaderListsTheFormatByteAndBlockStartsOffTheHeader) {
  std::array<std::uint8_t, 12> unsupported{};
  unsupported[0] = 1;
  const WdbBuilder builder =
      WdbBuilder().Bases(unsupported).Symbols(u"xyz").Block(1, {0xC0, {0x02, 0xAA, 0xBB, 0x41}});
  const auto run = RunImage(builder.Build());
  ASSERT_EQ(run->error, "");
  std::vector<Expected> expected = {{2, 6, K::kUnknown1, 0, 0},       {8, 2, K::kActiveCount, 0, 0},
                                    {10, 2, K::kUnknownCount, 0, 0},  {12, 12, K::kUnknown2, 0, 0},
                                    {24, 20, K::kBlockOffsets, 0, 0}, {44, 1, K::kFormat, 0, 0},
                                    {56, 2, K::kSymbolCount, 0, 0},   {58, 6, K::kSymbols, 0, 0},
                                    {64, 1, K::kBlockStart, 1, 0},    {69, 1, K::kBodyEnd, 1, 0}};
  std::uint32_t at = 70;
  for (int block = 2; block <= 10; ++block) EmptyBlock(expected, at, block);
  EXPECT_EQ(MapOf(*run), expected);  // no records: an unsupported header is not split
}

struct FailureCase {
  const char* name;
  ByteImage image;
  std::vector<Expected> tail;  // the last spans of the map, the stop span included
  std::string details;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class StructureMapFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StructureMapFailure, KeepsWhatWasReadAndAddsTheStop) {
  const FailureCase& c = GetParam();
  const auto run = RunImage(c.image);
  ASSERT_NE(run->error, "");
  const std::vector<Expected> map = MapOf(*run);
  ASSERT_GE(map.size(), c.tail.size());
  EXPECT_EQ(
      std::vector<Expected>(map.end() - static_cast<std::ptrdiff_t>(c.tail.size()), map.end()),
      c.tail);
  EXPECT_EQ(
      std::count_if(map.begin(), map.end(), [](const Expected& e) { return e.kind == K::kStop; }),
      1);
  EXPECT_EQ(Utf16ToUtf8(run->analysis.Map().StopDetails()), c.details);
}

std::vector<FailureCase> FailureCases() {
  const auto middle = [] {
    // Block 4's second record starts with C1: no data length. Blocks 1 to 3 are whole.
    return WdbBuilder()
        .Bases(EvenBases())
        .Symbols(u"xyz")
        .Block(4, {0xC0, {0x00, 0x00, 0x00, 0x01, 0xC1, 0x00, 0x00}})
        .Build();
  };
  const auto badStart = [] {
    return WdbBuilder()
        .Bases(EvenBases())
        .Symbols(u"xyz")
        .Block(3, {0x41, {0x00, 0, 0, 1}})
        .Build();
  };
  ByteImage fewSymbols = WdbBuilder().Bases(EvenBases()).Symbols(u"xyz").Build();
  fewSymbols.resize(61);  // the second symbol's second byte is missing
  // Block 10's start byte is the file's last byte: the byte after it is read all the same.
  const ByteImage runsOff =
      WdbBuilder().Bases(EvenBases()).Block(10, {0xC0, {}, false}).Tail({}).Build();
  return {
      {"ShorterThanTheHeader",
       ByteImage(30, 0),
       {{30, 0, K::kStop, 0, 0}},
       "Symbol count at offset 0x00000038: needs 2 bytes, the file ends after 0 bytes"},
      {"TruncatedSymbols",
       fewSymbols,
       {{56, 2, K::kSymbolCount, 0, 0}, {60, 0, K::kStop, 0, 0}},
       "Symbols at offset 0x0000003A: needs 6 bytes, the file ends after 3 bytes"},
      {"MiddleBlockRecord",
       middle(),
       {{68, 1, K::kBlockStart, 3, 0},
        {69, 1, K::kBodyEnd, 3, 0},
        {70, 1, K::kBlockStart, 4, 0},
        {71, 4, K::kRecord, 4, 1},
        {75, 0, K::kStop, 4, 2},
        {78, 1, K::kBodyEnd, 4, 0}},  // the body was read whole before it was split
       "Block 4, record 2 at offset 0x0000004B: the record header byte 0xC1 gives no data length"},
      {"InvalidBlockStart",
       badStart(),
       {{67, 1, K::kBodyEnd, 2, 0}, {68, 0, K::kStop, 3, 0}},
       "Block 3 at offset 0x00000044: start byte 0x41 is neither 0xC0 nor 0xA0"},
      {"BodyRunsPastTheEnd",
       runsOff,
       {{76, 1, K::kBlockStart, 10, 0}, {77, 0, K::kStop, 10, 0}},
       "Block 10 at offset 0x0000004C: needs 2 bytes, the file ends after 1 byte"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, StructureMapFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a dictionary, so that the analysis stops at every kind of place.
TEST(StructureMap, EveryTruncationGivesAnOrderedMapInsideTheFile) {
  const ByteImage whole = EncodeDictionary({u"alpha", u"beta", u"gamma", u"delta", u"epsilon",
                                            u"zeta", u"eta", u"theta", u"iota", u"kappa"});
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    SCOPED_TRACE(size);
    const auto run = RunImage(ByteImage(whole.begin(), whole.begin() + static_cast<long>(size)));
    const StructureMap& map = run->analysis.Map();
    const std::vector<Span> spans = map.Spans(run->out.rows);
    EXPECT_EQ(map.HasStop(), !run->error.empty());
    std::uint32_t claimedTo = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const Span& s = spans[i];
      EXPECT_LE(s.End(), size);
      const bool sharedStart = i > 0 && s.kind == K::kBlockStart &&
                               spans[i - 1].kind == K::kBlockStart &&
                               spans[i - 1].offset == s.offset;
      if (!sharedStart) {
        EXPECT_GE(s.offset, claimedTo) << SpanKindOf(s.kind).name;
      }
      claimedTo = std::max(claimedTo, s.End());
      if (s.kind == K::kRecord) {
        const ByteImage bytes(whole.begin() + s.offset, whole.begin() + s.End());
        EXPECT_EQ(AddSpaces(HexText(bytes)), run->Rows()[s.row][7]);
      }
      for (std::uint32_t b = s.offset; b < s.End(); ++b) {
        const std::optional<Span> at = map.SpanAt(run->out.rows, b);
        ASSERT_TRUE(at);
        if (!sharedStart) {
          EXPECT_EQ(*at, s);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorlex::testing
