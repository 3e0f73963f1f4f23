#pragma once
// Composes wdb.t9 byte images for tests from a description: header values, symbols, symbol
// bases and the bodies of the ten blocks. Offsets and counts are worked out unless overridden,
// so a test can also describe broken files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/ByteImage.h"

namespace vorlex::testing {

struct WdbBlock {
  std::uint8_t startByte = 0xC0;
  std::vector<std::uint8_t> body;  // the records, without start byte and terminator
  bool terminated = true;          // an 0xFF byte follows the body
};

class WdbBuilder {
 public:
  WdbBuilder();

  WdbBuilder& Magic(std::array<std::uint8_t, 2> bytes);
  WdbBuilder& Unknown1(std::array<std::uint8_t, 6> bytes);
  WdbBuilder& ActiveCount(std::uint16_t count);
  WdbBuilder& UnknownCount(std::uint16_t count);
  WdbBuilder& Unknown2(std::array<std::uint8_t, 12> bytes);
  // The twelve symbol bases; the first one is the format selector (0 for a supported header).
  WdbBuilder& Bases(std::array<std::uint8_t, 12> bases);
  WdbBuilder& Symbols(std::u16string symbols);
  // Writes this symbol count instead of the length of the symbol text.
  WdbBuilder& SymbolCount(std::uint16_t count);
  // Block 1 to 10. Blocks not given are empty: a start byte and the terminator.
  WdbBuilder& Block(int number, WdbBlock block);
  // Writes these block offsets instead of the ones worked out from the block layout.
  WdbBuilder& BlockOffsets(std::array<std::uint16_t, 10> offsets);
  // Bytes after the last block (the file's last byte never belongs to block 10).
  WdbBuilder& Tail(std::vector<std::uint8_t> bytes);

  // The file offset at which the blocks begin.
  std::uint32_t BlocksBase() const;
  ByteImage Build() const;

 private:
  std::array<std::uint8_t, 2> magic_{};
  std::array<std::uint8_t, 6> unknown1_{};
  std::uint16_t activeCount_ = 0;
  std::uint16_t unknownCount_ = 0;
  std::array<std::uint8_t, 12> unknown2_{};
  std::array<std::uint8_t, 12> bases_{};
  std::u16string symbols_;
  std::optional<std::uint16_t> symbolCount_;
  std::array<WdbBlock, 10> blocks_;
  std::optional<std::array<std::uint16_t, 10>> offsets_;
  std::vector<std::uint8_t> tail_{0xFF};
};

// The record of one word: a header whose first byte asks for one data byte per character, two
// header bytes of the caller's choice, then the base digits and the offset digits. Every
// character must be in symbols within reach of the bases with an offset of at most 14, so that
// the record holds no 0xFF byte. Throws std::invalid_argument.
std::vector<std::uint8_t> EncodeWord(std::u16string_view word, std::u16string_view symbols,
                                     const std::array<std::uint8_t, 12>& bases,
                                     std::uint8_t header2 = 0, std::uint8_t header3 = 0);

// Symbol bases 0, 15, 30, ... that reach the first 165 symbols with base digits 0 to 10.
std::array<std::uint8_t, 12> EvenBases();

}  // namespace vorlex::testing
