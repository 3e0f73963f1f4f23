/*
 * Turns a word record's bytes into the texts of its row. The constructor works out once what each
 * of the 256 position codes gives, and the decoding walks then need one look-up a position. Cells
 * are made afresh on each call from the row's offsets into the shared image, and nothing is
 * changed after construction.
 */
#include "rows/RowSource.h"

#include "text/TextFormat.h"

namespace vorlex {

RowSource::RowSource(std::shared_ptr<const ByteImage> image, std::u16string symbols,
                     std::array<std::uint8_t, kSymbolBaseCount> bases, std::u16string blockCaption)
    : image_(std::move(image)),
      symbols_(std::move(symbols)),
      bases_(bases),
      blockCaption_(std::move(blockCaption)) {
  // The base digit is tested first because bases_ has no entry for a refused one. With bases_[2] =
  // 20, code 0x23 gives index 3 + 20 + 1 = 24: a symbol if the text has 24 units, outside if it
  // has 23.
  for (unsigned base = 0; base < 16; ++base)
    for (unsigned offset = 0; offset < 16; ++offset)
      positions_[base << 4 | offset] = base > kHighestBaseDigit                      ? kRefused
                                       : SymbolIndex(base, offset) > symbols_.size() ? kOutside
                                                                                     : kSymbol;
  // An index is at most 15 + 255 + 1 = 271, so it fits 16 bits and stays below both markers.
  for (unsigned at = 0; at < 256; ++at)
    indexes_[at] = positions_[at] == kRefused ? kRefusedIndex
                   : positions_[at] == kOutside
                       ? kOutsideIndex
                       : static_cast<std::uint16_t>(SymbolIndex(at >> 4, at & 0x0F));
  for (unsigned at = 0; at < 256; ++at)
    units_[at] = positions_[at] == kRefused   ? kRefusedUnit
                 : positions_[at] == kOutside ? kOutsideUnit
                                              : symbols_[SymbolIndex(at >> 4, at & 0x0F) - 1];
}

// Compares the resulting code units, so sources whose symbol indexes differ still match when the
// same characters come out.
bool RowSource::SameDecoding(const RowSource& other) const {
  return units_ == other.units_;
}

// The view points into the image, and first must not exceed last or the unsigned length wraps.
std::span<const std::uint8_t> RowSource::Bytes(std::uint32_t first, std::uint32_t last) const {
  return std::span<const std::uint8_t>(image_->data() + first, last - first);
}

std::u16string RowSource::Cell(const WordRow& row, int column) const {
  switch (column) {
    case kColumnNumber:
      return Widen(PaddedDecimal(row.number, 5));
    case kColumnBlock:
      return Widen(PaddedDecimal(row.block, 2));
    case kColumnInBlock:
      return Widen(PaddedDecimal(row.recordNumber, 3));
    case kColumnOffset:  // a block header row: where its block's start byte stands
      return Widen(HexNumber(row.start, kOffsetDigits));
    default:
      break;
  }
  // Block header rows leave here, before any record byte is read.
  if (row.blockHeader) {
    switch (column) {
      case kColumnX:
      case kColumnLen:
        return std::u16string(1, u'\0');
      case kColumnDecoded:
        return kMarker + blockCaption_ + Widen(std::to_string(row.block)) + u" -------" + kMarker;
      default:
        return u"--";
    }
  }
  const std::uint8_t first = (*image_)[row.start];
  switch (column) {
    case kColumnX:
      return std::u16string(1, static_cast<char16_t>(kHexDigits[XNibble(first)]));
    case kColumnLen:
      return std::u16string(1, static_cast<char16_t>(kHexDigits[LenNibble(first)]));
    case kColumnUnknown: {
      std::u16string cell;
      // A record shorter than its header is cut at its own end, keeping the next record's bytes
      // out.
      const std::uint32_t headerEnd = std::min(row.start + kRecordHeaderSize, row.end);
      AppendSpacedHex(Bytes(row.start + 1, headerEnd), cell);
      return cell;
    }
    case kColumnDecoded:
      return DecodedCell(row);
    case kColumnFullHex: {
      std::u16string cell;
      AppendSpacedHex(Bytes(row.start, row.end), cell);
      return cell;
    }
    case kColumnLetters:
      return Widen(std::to_string(Letters(row)));
    case kColumnBytes:
      return Widen(std::to_string(row.end - row.start));
    default:
      throw RangeError();
  }
}

std::size_t RowSource::Letters(const WordRow& row) const {
  std::size_t letters = 0;
  ForEachDecoded(row, [&letters](char16_t) { ++letters; });
  return letters;
}

std::u16string RowSource::DecodedCell(const WordRow& row) const {
  std::u16string word;
  // Each data byte gives at most one character, so the record's length is enough room.
  word.reserve(row.end - row.start);
  ForEachDecoded(row, [&word](char16_t symbol) { word.push_back(symbol); });
  return word;
}

}  // namespace vorlex
