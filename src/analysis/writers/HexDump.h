#pragma once
// The hex dump of a byte image: 15 bytes a line, each line labelled with the offset of its
// first byte as eight hex digits: "0000000F: 0F".

#include <cstddef>
#include <string>
#include <vector>

#include "format/ByteImage.h"

namespace vorlex {

inline constexpr std::size_t kHexDumpBytesPerLine = 15;

// One line for every started group of 15 bytes; an empty image still gives one line.
std::size_t HexDumpLineCount(std::size_t imageSize);

// Line `line` of the dump (0-based).
std::string HexDumpLine(const ByteImage& image, std::size_t line);

// All lines of the dump.
std::vector<std::string> HexDump(const ByteImage& image);

}  // namespace vorlex
