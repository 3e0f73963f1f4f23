#pragma once
// The fixed layout of a wdb.t9 file, in one place: where the header keeps its fields, how many
// blocks and symbol bases it has, the bytes that start and end a block, and how a word record's
// first byte and its data are read. Every part of the program takes these numbers from here.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlex {

// A 16-bit value or a symbol: two bytes, the low byte first.
inline constexpr std::uint32_t kWordLength = 2;

// The header, by file offset. Bytes 0 and 1 are not read.
inline constexpr std::uint32_t kUnknown1Offset = 2;  // "Unknown 1": shown, not interpreted
inline constexpr std::uint32_t kUnknown1Length = 6;
inline constexpr std::uint32_t kActiveCountOffset = 8;    // 16-bit: the active words count
inline constexpr std::uint32_t kUnknownCountOffset = 10;  // 16-bit: the unknown words count
inline constexpr std::uint32_t kUnknown2Offset = 12;      // "Unknown 2": shown, not interpreted
inline constexpr std::uint32_t kUnknown2Length = 12;
// The blocks' offsets, 16-bit each in block order, relative to the blocks base.
inline constexpr std::uint32_t kBlockOffsetsOffset = 24;
inline constexpr int kBlockCount = 10;
// The format byte: the header is supported only when it holds kSupportedFormat.
inline constexpr std::uint32_t kFormatOffset = 44;
inline constexpr std::uint32_t kFormatLength = 1;
inline constexpr std::uint8_t kSupportedFormat = 0;
// The symbol bases of base digits 0 to 11, one byte each; the first is the format byte itself.
inline constexpr std::uint32_t kSymbolBasesOffset = kFormatOffset;
inline constexpr int kSymbolBaseCount = 12;
inline constexpr std::uint32_t kSymbolCountOffset = 56;  // 16-bit: the number of symbols
// The symbols, one UTF-16 code unit each; after them (in a supported file) the blocks base.
inline constexpr std::uint32_t kSymbolsOffset = 58;

// The file offset that the block offsets are relative to: the first byte after the symbols of a
// supported header, the format byte's offset of any other.
constexpr std::uint32_t BlocksBase(bool supported, std::uint32_t symbolCount) {
  return supported ? kSymbolsOffset + kWordLength * symbolCount : kFormatOffset;
}

// A block starts with one of two start bytes, which mean the same; an end byte cuts its body.
inline constexpr std::uint8_t kBlockStartByte = 0xC0;
inline constexpr std::uint8_t kOtherBlockStartByte = 0xA0;
inline constexpr std::uint8_t kBodyEndByte = 0xFF;

// A word record: a record header of three bytes, then as many data bytes as the length rule
// gives for the header's first byte.
inline constexpr std::uint32_t kRecordHeaderSize = 3;

// The x nibble and the len nibble of a record header's first byte.
constexpr std::uint8_t XNibble(std::uint8_t first) {
  return static_cast<std::uint8_t>(first >> 4);
}
constexpr std::uint8_t LenNibble(std::uint8_t first) {
  return static_cast<std::uint8_t>(first & 0x0F);
}

// The length rule: how many data bytes follow a record header whose first byte is `first`.
// Throws RangeError for x nibble 12 to 15 with len nibble 0 or 1.
std::uint32_t RecordDataLength(std::uint8_t first);

// Whether the data of a record with this x nibble spells a word: x nibble 8 to 11 never does.
constexpr bool DecodesWord(std::uint8_t xNibble) {
  return xNibble < 8 || xNibble > 11;
}

// Digit `digit` (from 0) of record data read as hex digits: the high nibble of a byte first.
inline unsigned DataNibble(std::span<const std::uint8_t> data, std::size_t digit) {
  return (data[digit / 2] >> (digit % 2 == 0 ? 4 : 0)) & 0x0Fu;
}

// A base digit up to this one selects a symbol base; a higher one marks no character, so the
// last of the symbol bases is never used for decoding.
inline constexpr unsigned kHighestBaseDigit = 10;

}  // namespace vorlex
