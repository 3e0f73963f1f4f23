// The field readers, the display form of hex text, the message-box form of a failure's message
// and the hex dump lines.

#include <gtest/gtest.h>

#include "format/AnalysisError.h"
#include "format/ByteImage.h"
#include "text/TextFormat.h"
#include "writers/HexDump.h"

namespace vorlex {
namespace {

TEST(FieldReaders, ReadInsideAndFailOutsideTheImage) {
  const ByteImage data{0x41, 0x00, 0xFE};
  EXPECT_EQ(GetByte(data, 2), 0xFE);  // the last position
  EXPECT_EQ(GetWord(data, 0), 0x0041);
  EXPECT_EQ(GetWideChar(data, 0), u'A');
  EXPECT_EQ(GetWord(data, 1), 0xFE00);  // low byte first
  EXPECT_EQ(GetWideChar(data, 1), char16_t{0xFE00});

  // The last byte is at position 2, so the byte read fails one past the end. A word or wide
  // character at position 2 also needs position 3 and fails although its first byte exists.
  EXPECT_THROW(GetByte(data, 3), RangeError);
  EXPECT_THROW(GetWord(data, 2), RangeError);
  EXPECT_THROW(GetWideChar(data, 2), RangeError);
  // A position that is negative as a signed number is far outside.
  EXPECT_THROW(GetByte(data, 0xFFFFFFFFu), RangeError);
  // The second byte's position, 0xFFFFFFFF + 1, wraps to 0 in 32 bits, so a bounds check on that
  // sum alone would accept this read.
  EXPECT_THROW(GetWord(data, 0xFFFFFFFFu), RangeError);
  EXPECT_THROW(GetWideChar(data, 0xFFFFFFFFu), RangeError);
  // Every read of an empty image fails.
  EXPECT_THROW(GetByte(ByteImage{}, 0), RangeError);
}

// Caught as the base type AnalysisError, so this also pins that a range error can be handled as a
// general analysis failure with its text intact.
TEST(FieldReaders, RangeErrorCarriesThePlatformMessage) {
  try {
    GetByte(ByteImage{}, 0);
    FAIL() << "no range error";
  } catch (const AnalysisError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
}

// A complete last pair gets its blank too, so text of even length ends in a blank and text of odd
// length does not.
TEST(AddSpaces, PutsABlankAfterEverySecondCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"A", "A"},           {"AB", "AB "},           {"ABC", "AB C"},
      {"ABCD", "AB CD "}, {"ABCDE", "AB CD E"}, {"0102AB", "01 02 AB "},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(AddSpaces(in), expected) << in;
}

// Only the last character decides, by its code compared with "." (0x2E): "!" (0x21) and ")" (0x29)
// lie below it and add nothing, while "ч" (0x447) lies above.
TEST(MessageBoxText, AppendsAFullStopAfterCharactersAbovePeriod) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Range check error", u"Range check error."},
      {u"I/O error 21", u"I/O error 21."},  // digits come after "."
      {u"Done.", u"Done."},
      {u"Warning!", u"Warning!"},
      {u"(x)", u"(x)"},
      {u"a-", u"a-"},  // "-" comes before "."
      {u"", u""},
      {u"ключ", u"ключ."},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(MessageBoxText(in), expected);
}

TEST(HexDump, FifteenBytesALineWithOffsetLabels) {
  auto image = [](std::size_t n) {
    ByteImage data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i);
    return data;
  };
  // An empty image still gives one line, the bare label without a trailing blank.
  EXPECT_EQ(HexDump(image(0)), std::vector<std::string>{"00000000:"});
  EXPECT_EQ(HexDump(image(15)),
            std::vector<std::string>{"00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E"});
  EXPECT_EQ(HexDump(image(16)),
            (std::vector<std::string>{"00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E",
                                      "0000000F: 0F"}));
  // Two exactly full lines: no empty third line follows.
  const std::vector<std::string> thirty = HexDump(image(30));
  ASSERT_EQ(thirty.size(), 2u);
  EXPECT_EQ(thirty[1], "0000000F: 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D");
  // Nine characters of label and colon, then 15 times a blank and two digits: 9 + 45 = 54.
  EXPECT_EQ(thirty[0].size(), 54u);
  EXPECT_EQ(HexDumpLine(image(300), 19).substr(0, 12), "0000011D: 1D");
}

}  // namespace
}  // namespace vorlex

namespace vorlex {
namespace {

// The width is a minimum: longer numbers keep all their digits.
TEST(NumberFormats, ZeroPaddedDecimalAndHex) {
  EXPECT_EQ(PaddedDecimal(7, 5), "00007");
  EXPECT_EQ(PaddedDecimal(123456, 5), "123456");
  EXPECT_EQ(PaddedDecimal(0, 3), "000");
  // The sign is not counted in the width: five digits follow it.
  EXPECT_EQ(PaddedDecimal(-42, 5), "-00042");
  EXPECT_EQ(HexNumber(0x1F4, 8), "000001F4");
  EXPECT_EQ(HexNumber(0x20038, 2), "20038");
}

}  // namespace
}  // namespace vorlex
