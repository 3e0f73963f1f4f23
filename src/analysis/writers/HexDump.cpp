/*
 * Formats each line from its number alone, so one line can be made without those before it; the
 * whole dump just joins them.
 */
#include "writers/HexDump.h"

#include "text/TextFormat.h"

namespace vorlex {

std::size_t HexDumpLineCount(std::size_t imageSize) {
  // Rounds up: 16 bytes give (16 + 14) / 15 = 2 lines.
  return imageSize == 0 ? 1 : (imageSize + kHexDumpBytesPerLine - 1) / kHexDumpBytesPerLine;
}

std::string HexDumpLine(const ByteImage& image, std::size_t line) {
  const std::size_t first = line * kHexDumpBytesPerLine;
  const std::size_t last = std::min(image.size(), first + kHexDumpBytesPerLine);
  // Nine characters for label and colon, three a byte: a full line has 54, an empty image's only
  // line just the label.
  std::string text(9 + 3 * (last > first ? last - first : 0), ' ');
  std::size_t label = first;
  // Filled from the lowest digit back; offset bits above 32 are dropped.
  for (int digit = 7; digit >= 0; --digit, label >>= 4) text[digit] = kHexDigits[label & 0x0F];
  text[8] = ':';
  char* p = text.data() + 9;
  for (std::size_t i = first; i < last; ++i) {
    ++p;  // the blank before each entry
    *p++ = kHexDigits[image[i] >> 4];
    *p++ = kHexDigits[image[i] & 0x0F];
  }
  return text;
}

std::vector<std::string> HexDump(const ByteImage& image) {
  std::vector<std::string> lines;
  const std::size_t count = HexDumpLineCount(image.size());
  lines.reserve(count);
  for (std::size_t line = 0; line < count; ++line) lines.push_back(HexDumpLine(image, line));
  return lines;
}

}  // namespace vorlex
