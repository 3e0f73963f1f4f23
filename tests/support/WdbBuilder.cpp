/*
 * Lays out a dictionary image from collected values: a 58-byte header, the symbol table, ten
 * blocks and the tail. The setters only store their value, so their order doesn't matter and Build
 * can run repeatedly on the same state. Overrides replace the written field alone; the layout
 * keeps following the real symbols and blocks. EncodeWord makes records for the block bodies and
 * needs the same symbols and bases that the builder gets.
 */
#include "WdbBuilder.h"

#include <stdexcept>

namespace vorlex::testing {

namespace {
// Offsets stop at 14 so that no two offset digits make an 0xFF byte, which would end the block.
constexpr unsigned kMaxOffset = 14;

// Low byte first: 0x1234 is stored as 34 12.
void PutWord(ByteImage& out, std::size_t offset, std::uint16_t value) {
  out[offset] = static_cast<std::uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
}  // namespace

WdbBuilder::WdbBuilder() = default;

WdbBuilder& WdbBuilder::Magic(std::array<std::uint8_t, 2> bytes) {
  magic_ = bytes;
  return *this;
}
WdbBuilder& WdbBuilder::Unknown1(std::array<std::uint8_t, 6> bytes) {
  unknown1_ = bytes;
  return *this;
}
WdbBuilder& WdbBuilder::ActiveCount(std::uint16_t count) {
  activeCount_ = count;
  return *this;
}
WdbBuilder& WdbBuilder::UnknownCount(std::uint16_t count) {
  unknownCount_ = count;
  return *this;
}
WdbBuilder& WdbBuilder::Unknown2(std::array<std::uint8_t, 12> bytes) {
  unknown2_ = bytes;
  return *this;
}
WdbBuilder& WdbBuilder::Bases(std::array<std::uint8_t, 12> bases) {
  bases_ = bases;
  return *this;
}
WdbBuilder& WdbBuilder::Symbols(std::u16string symbols) {
  symbols_ = std::move(symbols);
  return *this;
}
WdbBuilder& WdbBuilder::SymbolCount(std::uint16_t count) {
  symbolCount_ = count;
  return *this;
}
WdbBuilder& WdbBuilder::Tail(std::vector<std::uint8_t> bytes) {
  tail_ = std::move(bytes);
  return *this;
}

WdbBuilder& WdbBuilder::Block(int number, WdbBlock block) {
  // Number 1 goes to index 0; at() throws std::out_of_range for a number outside 1 to 10.
  blocks_.at(static_cast<std::size_t>(number - 1)) = std::move(block);
  return *this;
}

WdbBuilder& WdbBuilder::BlockOffsets(std::array<std::uint16_t, 10> offsets) {
  offsets_ = offsets;
  return *this;
}

std::uint32_t WdbBuilder::BlocksBase() const {
  return bases_[0] != 0 ? 44u : 58u + 2u * static_cast<std::uint32_t>(symbols_.size());
}

ByteImage WdbBuilder::Build() const {
  ByteImage out(58 + 2 * symbols_.size(), 0);
  out[0] = magic_[0];
  out[1] = magic_[1];
  std::copy(unknown1_.begin(), unknown1_.end(), out.begin() + 2);
  PutWord(out, 8, activeCount_);
  PutWord(out, 10, unknownCount_);
  std::copy(unknown2_.begin(), unknown2_.end(), out.begin() + 12);
  std::copy(bases_.begin(), bases_.end(), out.begin() + 44);
  PutWord(out, 56, symbolCount_.value_or(static_cast<std::uint16_t>(symbols_.size())));
  for (std::size_t i = 0; i < symbols_.size(); ++i) PutWord(out, 58 + 2 * i, symbols_[i]);

  // An unsupported header puts the blocks base at 44, inside the header: the blocks then
  // follow the symbols all the same and the offsets count from 44.
  const std::size_t base = BlocksBase();
  std::array<std::uint16_t, 10> offsets{};
  for (std::size_t k = 0; k < blocks_.size(); ++k) {
    // Taken before the block is appended, so it points at the start byte. Only 16 bits are kept,
    // so a block has to start less than 65536 bytes after the base; block 10 itself may run
    // further.
    offsets[k] = static_cast<std::uint16_t>(out.size() - base);
    out.push_back(blocks_[k].startByte);
    out.insert(out.end(), blocks_[k].body.begin(), blocks_[k].body.end());
    if (blocks_[k].terminated) out.push_back(0xFF);
  }
  out.insert(out.end(), tail_.begin(), tail_.end());
  const std::array<std::uint16_t, 10>& written = offsets_ ? *offsets_ : offsets;
  for (std::size_t k = 0; k < written.size(); ++k) PutWord(out, 24 + 2 * k, written[k]);
  return out;
}

std::vector<std::uint8_t> EncodeWord(std::u16string_view word, std::u16string_view symbols,
                                     const std::array<std::uint8_t, 12>& bases,
                                     std::uint8_t header2, std::uint8_t header3) {
  if (word.empty() || word.size() > 128) throw std::invalid_argument("word length");
  std::vector<unsigned> baseDigits, offsetDigits;
  for (char16_t c : word) {
    const std::size_t index = symbols.find(c);  // 0-based: symbol index - 1
    bool found = false;
    for (unsigned digit = 0; digit <= 10 && !found; ++digit) {
      // The lowest base digit that reaches the index wins: with even bases, index 15 is too far
      // for digit 0 and becomes digit 1, offset 0.
      if (index != std::u16string_view::npos && index >= bases[digit] &&
          index - bases[digit] <= kMaxOffset) {
        baseDigits.push_back(digit);
        offsetDigits.push_back(static_cast<unsigned>(index - bases[digit]));
        found = true;
      }
    }
    if (!found) throw std::invalid_argument("character out of reach of the symbol bases");
  }
  // All base digits come before the offset digits, two digits to a byte. With the symbols a to z
  // and even bases, "apple" has base digits 0 1 1 0 0 and offsets 0 0 0 11 4, packed as 01 10 00
  // 00 B4. Two digits per character keep the count even, so digits[i + 1] exists.
  std::vector<unsigned> digits = baseDigits;
  digits.insert(digits.end(), offsetDigits.begin(), offsetDigits.end());
  std::vector<std::uint8_t> record{static_cast<std::uint8_t>(word.size() - 1), header2, header3};
  for (std::size_t i = 0; i < digits.size(); i += 2)
    record.push_back(static_cast<std::uint8_t>(digits[i] << 4 | digits[i + 1]));
  return record;
}

std::array<std::uint8_t, 12> EvenBases() {
  std::array<std::uint8_t, 12> bases{};
  // A step of 15 matches the offsets 0 to 14, so neighbouring ranges meet without gap or overlap;
  // the last base, 165, still fits a byte.
  for (std::size_t d = 0; d < bases.size(); ++d)
    bases[d] = static_cast<std::uint8_t>((kMaxOffset + 1) * d);
  return bases;
}

}  // namespace vorlex::testing
