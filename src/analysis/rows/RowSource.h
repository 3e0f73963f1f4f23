#pragma once
// What the cells of one analysis' rows are made from: the byte image, the symbol text and the
// symbol bases as decoding saw them, and the translated block header caption.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "format/AnalysisError.h"
#include "format/ByteImage.h"
#include "format/CacheLine.h"
#include "format/WdbLayout.h"
#include "rows/WordRow.h"

namespace vorlex {

class alignas(kCacheLineBytes) RowSource {
 public:
  RowSource(std::shared_ptr<const ByteImage> image, std::u16string symbols,
            std::array<std::uint8_t, kSymbolBaseCount> bases, std::u16string blockCaption);

  // The hex digits of an offset as the hex view labels its lines.
  static constexpr int kOffsetDigits = 8;

  // The caption (column 0) or cell `column` (1 to kAllColumnCount - 1) of row.
  std::u16string Cell(const WordRow& row, int column) const;
  // The symbol text the words are decoded with: symbol index i (from 1) is Symbols()[i - 1].
  const std::u16string& Symbols() const { return symbols_; }
  // The length of a word row's decoded word in UTF-16 code units, without making it.
  std::size_t Letters(const WordRow& row) const;
  // Where the image holds the byte at `offset`, for fetching it ahead of use.
  const std::uint8_t* ByteAddress(std::uint32_t offset) const { return image_->data() + offset; }
  // The length of the byte image that the records lie in.
  std::size_t ImageSize() const { return image_->size(); }

  // Calls onSymbol(code unit) for each character of a word row's decoded cell, without making it.
  template <typename OnSymbol>
  void ForEachDecoded(const WordRow& row, OnSymbol&& onSymbol) const;
  // Whether a word row's decoded cell is `word`, read symbol by symbol up to the first that
  // differs, without making it.
  bool DecodesTo(const WordRow& row, std::u16string_view word) const;
  // Whether every position of record data decodes here as it does in `other` (the same symbol
  // text and bases for the digits used): then records with the same data bytes spell the same
  // word.
  bool SameDecoding(const RowSource& other) const;
  // The same by place in the symbol table: onIndex(index from 1) for each character.
  template <typename OnIndex>
  void ForEachDecodedIndex(const WordRow& row, OnIndex&& onIndex) const;
  // What the decoded cell of the record [start, end) is made from: the bytes after its header,
  // or none when its x nibble does not let them spell a word.
  std::span<const std::uint8_t> WordData(std::uint32_t start, std::uint32_t end) const;

  // Decodes record data into its word. Calls onRefused() for each refused position (base digit
  // 11 to 15); throws RangeError for a symbol index outside the symbol text.
  template <typename OnRefused>
  std::u16string Decode(std::span<const std::uint8_t> data, OnRefused&& onRefused) const;

  // The same without making the text: onSymbol(code unit) for each accepted position.
  template <typename OnSymbol, typename OnRefused>
  void ForEachSymbol(std::span<const std::uint8_t> data, OnSymbol&& onSymbol,
                     OnRefused&& onRefused) const;

  // The same by place in the symbol table: onIndex(index from 1) for each accepted position.
  template <typename OnIndex, typename OnRefused>
  void ForEachSymbolIndex(std::span<const std::uint8_t> data, OnIndex&& onIndex,
                          OnRefused&& onRefused) const;

  // Calls onCode(code) for each position of record data while it returns true; false when onCode
  // stopped the walk. A position's code is its base digit * 16 + its offset digit.
  template <typename OnCode>
  static bool VisitPositionCodes(std::span<const std::uint8_t> data, OnCode&& onCode);
  // The symbol index (from 1) that each position code gives; above any such index, a refused
  // position or one beyond the symbol text.
  using CodeIndexes = std::array<std::uint16_t, 256>;
  static constexpr std::uint16_t kRefusedIndex = 0xFFFE;
  static constexpr std::uint16_t kOutsideIndex = 0xFFFF;
  const CodeIndexes& IndexesByCode() const { return indexes_; }

  // Whether test(index from 1) holds for an accepted position, stopping at the first that does.
  template <typename Test>
  bool AnySymbolIndex(std::span<const std::uint8_t> data, Test&& test) const;
  // The symbol index (from 1) of a position whose base digit selects a symbol base (at most
  // kHighestBaseDigit); it may lie beyond the symbol text.
  std::size_t SymbolIndex(unsigned baseDigit, unsigned offsetDigit) const {
    return offsetDigit + bases_[baseDigit] + 1u;
  }

  // What decoding record data does beside making the text: onRefused() for each refused
  // position, RangeError at the first symbol index outside the symbol text.
  template <typename OnRefused>
  void Check(std::span<const std::uint8_t> data, OnRefused&& onRefused) const;

 private:
  // Calls onIndex(index from 1) for each accepted position while it returns true, onRefused()
  // for each refused one; RangeError at a symbol index outside the symbol text; false when
  // onIndex stopped the walk. Each position is one look-up in indexes_.
  template <typename OnIndex, typename OnRefused>
  bool VisitSymbolIndexes(std::span<const std::uint8_t> data, OnIndex&& onIndex,
                          OnRefused&& onRefused) const;

  // Calls onUnit(code unit) for each accepted position while it returns true, onRefused() for
  // each refused one; RangeError at a symbol index outside the symbol text; false when onUnit
  // stopped the walk. Each position is one look-up in units_.
  template <typename OnUnit, typename OnRefused>
  bool VisitSymbols(std::span<const std::uint8_t> data, OnUnit&& onUnit,
                    OnRefused&& onRefused) const;

  // What a position with base digit b and offset digit o gives, at [b * 16 + o].
  enum Position : std::uint8_t { kSymbol, kRefused, kOutside };
  // The same with the code unit of a symbol: above any code unit, a refused position or one
  // outside the symbol text.
  static constexpr std::uint32_t kRefusedUnit = 0x10000;
  static constexpr std::uint32_t kOutsideUnit = 0x10001;

  std::u16string DecodedCell(const WordRow& row) const;
  std::span<const std::uint8_t> Bytes(std::uint32_t first, std::uint32_t last) const;

  std::shared_ptr<const ByteImage> image_;
  std::u16string symbols_;
  std::array<std::uint8_t, kSymbolBaseCount> bases_;
  std::u16string blockCaption_;  // translated "------- Block "
  std::array<Position, 256> positions_;
  std::array<std::uint32_t, 256> units_;
  CodeIndexes indexes_;
};

// Record data of n hex digits is read as a first half (digits 1 to n/2, the base digits) and a
// second half (the offset digits); position i takes base digit i and offset digit i. A base digit
// up to kHighestBaseDigit selects a symbol base; the symbol index is offset + base + 1, counted
// from 1. Position i's code, base digit * 16 + offset digit, is read two positions at a time:
// one byte of base digits with the byte or two that hold their offset digits.
template <typename OnCode>
bool RowSource::VisitPositionCodes(std::span<const std::uint8_t> data, OnCode&& onCode) {
  const std::size_t positions = data.size();
  const std::uint8_t* bases = data.data();
  const std::uint8_t* offsets = bases + positions / 2;
  const std::size_t pairs = positions / 2;
  if (positions % 2 == 0) {
    for (std::size_t j = 0; j < pairs; ++j) {
      const unsigned base = bases[j], offset = offsets[j];
      if (!onCode((base & 0xF0u) | offset >> 4)) return false;
      if (!onCode((base << 4 & 0xF0u) | (offset & 0x0Fu))) return false;
    }
    return true;
  }
  // An odd count: offset digit 2j is the low nibble of a byte, 2j + 1 the high one of the next.
  for (std::size_t j = 0; j < pairs; ++j) {
    const unsigned base = bases[j];
    if (!onCode((base & 0xF0u) | (offsets[j] & 0x0Fu))) return false;
    if (!onCode((base << 4 & 0xF0u) | offsets[j + 1] >> 4)) return false;
  }
  return onCode((bases[pairs] & 0xF0u) | (offsets[pairs] & 0x0Fu));
}

template <typename OnIndex, typename OnRefused>
bool RowSource::VisitSymbolIndexes(std::span<const std::uint8_t> data, OnIndex&& onIndex,
                                   OnRefused&& onRefused) const {
  return VisitPositionCodes(data, [&](unsigned code) {
    const std::uint16_t index = indexes_[code];
    if (index < kRefusedIndex) return static_cast<bool>(onIndex(std::size_t{index}));
    if (index != kRefusedIndex) throw RangeError();
    onRefused();
    return true;
  });
}

template <typename OnIndex, typename OnRefused>
void RowSource::ForEachSymbolIndex(std::span<const std::uint8_t> data, OnIndex&& onIndex,
                                   OnRefused&& onRefused) const {
  VisitSymbolIndexes(
      data,
      [&onIndex](std::size_t index) {
        onIndex(index);
        return true;
      },
      std::forward<OnRefused>(onRefused));
}

template <typename Test>
bool RowSource::AnySymbolIndex(std::span<const std::uint8_t> data, Test&& test) const {
  return !VisitSymbolIndexes(
      data, [&test](std::size_t index) { return !test(index); }, [] {});
}

template <typename OnUnit, typename OnRefused>
bool RowSource::VisitSymbols(std::span<const std::uint8_t> data, OnUnit&& onUnit,
                             OnRefused&& onRefused) const {
  return VisitPositionCodes(data, [&](unsigned code) {
    const std::uint32_t unit = units_[code];
    if (unit < kRefusedUnit) return static_cast<bool>(onUnit(static_cast<char16_t>(unit)));
    if (unit != kRefusedUnit) throw RangeError();
    onRefused();
    return true;
  });
}

template <typename OnSymbol, typename OnRefused>
void RowSource::ForEachSymbol(std::span<const std::uint8_t> data, OnSymbol&& onSymbol,
                              OnRefused&& onRefused) const {
  VisitSymbols(
      data,
      [&onSymbol](char16_t unit) {
        onSymbol(unit);
        return true;
      },
      std::forward<OnRefused>(onRefused));
}

inline std::span<const std::uint8_t> RowSource::WordData(std::uint32_t start,
                                                         std::uint32_t end) const {
  if (!DecodesWord(XNibble((*image_)[start]))) return {};
  return Bytes(std::min(start + kRecordHeaderSize, end), end);
}

template <typename OnIndex>
void RowSource::ForEachDecodedIndex(const WordRow& row, OnIndex&& onIndex) const {
  ForEachSymbolIndex(WordData(row.start, row.end), std::forward<OnIndex>(onIndex), [] {});
}

template <typename OnSymbol>
void RowSource::ForEachDecoded(const WordRow& row, OnSymbol&& onSymbol) const {
  ForEachDecodedIndex(row, [&](std::size_t index) { onSymbol(symbols_[index - 1]); });
}

inline bool RowSource::DecodesTo(const WordRow& row, std::u16string_view word) const {
  std::size_t at = 0;
  const bool same = VisitSymbols(
      WordData(row.start, row.end),
      [&](char16_t unit) { return at < word.size() && word[at++] == unit; }, [] {});
  return same && at == word.size();
}

template <typename OnRefused>
void RowSource::Check(std::span<const std::uint8_t> data, OnRefused&& onRefused) const {
  const std::size_t count = data.size();
  // Nearly every record holds symbols only: one pass without branches tells so.
  unsigned any = kSymbol;
  for (std::size_t i = 0; i < count; ++i)
    any |= positions_[DataNibble(data, i) << 4 | DataNibble(data, count + i)];
  if (any == kSymbol) return;
  for (std::size_t i = 0; i < count; ++i) {
    const Position position = positions_[DataNibble(data, i) << 4 | DataNibble(data, count + i)];
    if (position == kSymbol) continue;
    if (position == kOutside) throw RangeError();
    onRefused();
  }
}

template <typename OnRefused>
std::u16string RowSource::Decode(std::span<const std::uint8_t> data, OnRefused&& onRefused) const {
  std::u16string word;
  word.reserve(data.size());
  ForEachSymbol(
      data, [&word](char16_t symbol) { word.push_back(symbol); },
      std::forward<OnRefused>(onRefused));
  return word;
}

}  // namespace vorlex
