// The fields as values: the field list of a dictionary (names, offsets, lengths, values, the
// hex of a long field), what a failure leaves of it, a block whose start lies on the header, the
// parts of one record and the data inspector's values in both byte orders.

#include <gtest/gtest.h>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "fields/DataInspector.h"
#include "fields/FieldList.h"
#include "fields/RecordParts.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

struct Line {
  std::uint32_t offset;
  std::uint32_t length;
  std::string name;
  std::string value;
  bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* os) {
  *os << line.offset << " " << line.length << " " << line.name << " " << line.value;
}

std::vector<Line> LinesOf(std::span<const Field> fields) {
  std::vector<Line> lines;
  for (const Field& field : fields)
    lines.push_back({field.offset, field.length, FieldName(field), Utf16ToUtf8(field.value)});
  return lines;
}

FieldList FieldsOf(const AnalysisRun& run) {
  return FieldList(run.analysis.FileData(), run.analysis.Map());
}

TEST(FieldList, NamesEveryFieldWithItsValueAndEachBlockWithItsRecords) {
  // 40 symbols: the symbols' hex stops after 64 bytes.
  std::u16string symbols;
  for (char16_t c = u'A'; symbols.size() < 40; ++c) symbols.push_back(c);
  const WdbBuilder builder = WdbBuilder()
                                 .ActiveCount(258)
                                 .Bases({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 255})
                                 .Symbols(symbols)
                                 .Block(2, {0xC0, {0x01, 0x00, 0x00, 0x00, 0x01}});
  const auto run = RunImage(builder.Build());
  ASSERT_EQ(run->error, "");
  const FieldList fields = FieldsOf(*run);
  ASSERT_EQ(fields.HeaderFields().size(), 4u + 10u + 12u + 2u);
  const std::vector<Line> header = LinesOf(fields.HeaderFields());
  EXPECT_EQ(header[1], (Line{8, 2, "active-count", "258"}));
  // Blocks base 58 + 80 = 138; block 1 is empty, block 2 follows it.
  EXPECT_EQ(header[4], (Line{24, 2, "block-offset-1", "0 → 138"}));
  EXPECT_EQ(header[5], (Line{26, 2, "block-offset-2", "2 → 140"}));
  EXPECT_EQ(header[14], (Line{44, 1, "symbol-base-1", "0"}));
  EXPECT_EQ(header[25], (Line{55, 1, "symbol-base-12", "255"}));
  EXPECT_EQ(header[27], (Line{58, 80, "symbols", Utf16ToUtf8(symbols)}));
  const Field& symbolsField = fields.HeaderFields()[27];
  const std::string hex = Utf16ToUtf8(FieldHex(run->analysis.FileData(), symbolsField));
  EXPECT_TRUE(hex.starts_with("41 00 42 00 ")) << hex;
  EXPECT_TRUE(hex.ends_with(" 60 00 …")) << hex;  // symbol 32, then the ellipsis
  EXPECT_EQ(hex.size(), 64 * 3 - 1 + 4);

  EXPECT_EQ(LinesOf(fields.Blocks()).at(0), (Line{138, 2, "block-1", "0"}));
  EXPECT_EQ(LinesOf(fields.Blocks()).at(1), (Line{140, 7, "block-2", "1"}));
  EXPECT_EQ(fields.Blocks().size(), 10u);
  EXPECT_EQ(Utf16ToUtf8(FieldCaption(fields.HeaderFields()[6])), "block offset 3");
  EXPECT_EQ(Utf16ToUtf8(FieldCaption(*fields.BlockField(2))), "block 2");
  EXPECT_EQ(Utf16ToUtf8(FieldCaption(fields.HeaderFields()[0])), "unknown 1");

  // Bytes 0 and 1 are no field; every other header byte is one.
  EXPECT_EQ(fields.HeaderFieldAt(1), nullptr);
  EXPECT_EQ(FieldName(*fields.HeaderFieldAt(27)), "block-offset-2");
  EXPECT_EQ(FieldName(*fields.HeaderFieldAt(137)), "symbols");
  EXPECT_EQ(fields.HeaderFieldAt(138), nullptr);
}

TEST(FieldList, AfterAFailureHoldsWhatWasReadUpToTheStop) {
  ByteImage fewSymbols = WdbBuilder().Symbols(u"xyz").Build();
  fewSymbols.resize(61);
  const auto truncated = RunImage(fewSymbols);
  ASSERT_NE(truncated->error, "");
  EXPECT_EQ(LinesOf(FieldsOf(*truncated).Fields()),
            (std::vector<Line>{{2, 6, "unknown1", "0 0 0 0 0 0"},
                               {8, 2, "active-count", "0"},
                               {10, 2, "unknown-count", "0"},
                               {12, 12, "unknown2", "0 0 0 0 0 0 0 0 0 0 0 0"},
                               {56, 2, "symbol-count", "3"}}));

  const auto tooShort = RunImage(ByteImage(57, 0));
  EXPECT_TRUE(FieldsOf(*tooShort).Fields().empty());

  // Block 3's start byte is wrong: blocks 1 and 2 stay, nothing of block 3 on.
  const auto badStart =
      RunImage(WdbBuilder().Symbols(u"xyz").Block(3, {0x41, {0x00, 0, 0, 1}}).Build());
  const FieldList fields = FieldsOf(*badStart);
  EXPECT_EQ(fields.HeaderFields().size(), 28u);
  EXPECT_EQ(LinesOf(fields.Blocks()),
            (std::vector<Line>{{64, 2, "block-1", "0"}, {66, 2, "block-2", "0"}}));
}

TEST(FieldList, ABlockOnTheHeaderOfAnUnsupportedFormatIsListedBesideIt) {
  // The format byte C0 is also block 1's start byte; block 1's body runs over the symbol bases,
  // the symbol count and the symbols to the first 0xFF.
  std::array<std::uint16_t, 10> offsets{0, 20};
  for (int k = 2; k < 10; ++k) offsets[k] = static_cast<std::uint16_t>(18 + 2 * k);
  const auto run =
      RunImage(WdbBuilder().Bases({0xC0}).Symbols(u"ab").BlockOffsets(offsets).Build());
  ASSERT_EQ(run->error, "");
  const FieldList fields = FieldsOf(*run);
  const std::vector<Line> header = LinesOf(fields.HeaderFields());
  ASSERT_EQ(header.size(), 4u + 10u + 3u);
  EXPECT_EQ(header[4], (Line{24, 2, "block-offset-1", "0 → 44"}));
  EXPECT_EQ(header[14], (Line{44, 1, "format", "192"}));
  EXPECT_EQ(header[16], (Line{58, 4, "symbols", "ab"}));
  EXPECT_EQ(LinesOf(fields.Blocks()).front(), (Line{44, 20, "block-1", "0"}));
  EXPECT_EQ(FieldName(*fields.HeaderFieldAt(44)), "format");
}

TEST(RecordParts, GiveTheHeaderNibblesTheLengthsAndEachSymbol) {
  // x 0, len 3: four data bytes, eight digits; base digits 0, 1, 0xB, 0; offset digits 2, 0, 5, 1.
  // The record ends one byte short: the body's end cuts it.
  const auto run = RunImage(WdbBuilder()
                                .Bases({0, 3})
                                .Symbols(u"abcdef")
                                .Block(1, {0xC0, {0x03, 0xAA, 0x07, 0x01, 0xB0, 0x20}})
                                .Build());
  ASSERT_EQ(run->error, "");
  std::vector<std::string> parts;
  for (const RecordPart& part : RecordParts(run->out.rows, 1))
    parts.push_back(Utf16ToUtf8(part.caption) + "@" + std::to_string(part.offset) + "+" +
                    std::to_string(part.length) + "=" + Utf16ToUtf8(part.value));
  // Three data bytes: positions read base digits 0, 1, 0xB and offset digits 0, 2, 0.
  EXPECT_EQ(parts, (std::vector<std::string>{"header byte@71+1=3", "x@71+1=0", "len@71+1=3",
                                             "data length@74+3=4 (the record holds 3)",
                                             "unknown bytes@72+2=170 7", "symbol 1@74+1=1 → a",
                                             "symbol 2@74+1=6 → f",
                                             "symbol 3@75+1=base digit 11: no character"}));
}

TEST(DataInspector, ReadsTheBytesInBothByteOrdersAndLeavesOutWhatDoesNotFit) {
  const std::uint8_t bytes[] = {0x81, 0x00, 0x42, 0x02};
  const auto valuesOf = [](std::span<const std::uint8_t> at, const std::u16string& symbols) {
    std::vector<std::string> values;
    for (const InspectedValue& v : InspectBytes(at, symbols))
      values.push_back(std::string(v.type) + "=" + Utf16ToUtf8(v.value));
    return values;
  };
  // Byte 0x81 is no symbol of three; U+0081, a control character, shows by its code alone.
  EXPECT_EQ(valuesOf(bytes, u"abc"),
            (std::vector<std::string>{"u8=129", "i8=-127", "u16, little-endian=129",
                                      "u16, big-endian=33024", "u32, little-endian=37879937",
                                      "u32, big-endian=2164277762", "UTF-16LE character=U+0081"}));
  // Two bytes: no u32; byte 0x42 is beyond the symbols.
  EXPECT_EQ(
      valuesOf(std::span(bytes).subspan(2), u"abc"),
      (std::vector<std::string>{"u8=66", "i8=66", "u16, little-endian=578", "u16, big-endian=16898",
                                "UTF-16LE character=\u0242 U+0242"}));
  // The last byte of a file: byte 2 is the second symbol, shown by its code alone when it is a
  // control character.
  EXPECT_EQ(valuesOf(std::span(bytes).subspan(3), u"abc"),
            (std::vector<std::string>{"u8=2", "i8=2", "symbol=b U+0062"}));
  EXPECT_EQ(valuesOf(std::span(bytes).subspan(3), u"a\tc"),
            (std::vector<std::string>{"u8=2", "i8=2", "symbol=U+0009"}));
  EXPECT_TRUE(valuesOf({}, u"abc").empty());
}

}  // namespace
}  // namespace vorlex::testing
