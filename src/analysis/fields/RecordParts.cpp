/*
 * Takes one word record apart into captioned values with their file offsets. RecordParts cuts the
 * record into header and data, lists the header's parts, and goes on to the symbols only when the
 * x nibble says that the data spells a word. DataLengthValue and PositionValue write the values
 * that need explaining, such as a record cut short or a position without a symbol.
 */
#include "fields/RecordParts.h"

#include <algorithm>

#include "format/WdbLayout.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex {

namespace {

std::u16string Decimal(std::uint64_t value) {
  return Widen(std::to_string(value));
}

// The length rule's data length, and how many data bytes the file holds when it ends sooner.
std::u16string DataLengthValue(std::uint8_t first, std::uint32_t held) {
  const std::uint32_t length = RecordDataLength(first);
  if (held >= length) return Decimal(length);
  return Fill(N_("%1 (the record holds %2)"), {Decimal(length), Decimal(held)});
}

// Position `i` of the record data: its symbol index and symbol, or why it stands for none.
std::u16string PositionValue(const RowSource& source, std::span<const std::uint8_t> data,
                             std::size_t i) {
  const unsigned baseDigit = DataNibble(data, i);
  if (baseDigit > kHighestBaseDigit)
    return Fill(N_("base digit %1: no character"), {Decimal(baseDigit)});
  // The first half of the nibbles holds the base digits, the second half their partners: with 4
  // data bytes, position 3 combines nibbles 3 and 7.
  const std::size_t index = source.SymbolIndex(baseDigit, DataNibble(data, data.size() + i));
  // Indexes count from 1, so one equal to the number of symbols still names the last symbol.
  if (index > source.Symbols().size()) return Fill(N_("%1: beyond the symbols"), {Decimal(index)});
  return Decimal(index) + u" → " + std::u16string(1, source.Symbols()[index - 1]);
}

}  // namespace

std::vector<RecordPart> RecordParts(const RowStore& rows, std::size_t row) {
  const RowStore::ByteRange range = rows.Bytes(row);
  const std::span<const std::uint8_t> bytes = rows.ByteSpan(row);
  const std::uint8_t first = bytes[0];
  // A record cut off inside its header ends sooner: one from 100 to 102 has its header end at 102,
  // one unknown byte and no data.
  const std::uint32_t headerEnd = std::min(range.start + kRecordHeaderSize, range.end);
  const std::span<const std::uint8_t> data = bytes.subspan(headerEnd - range.start);
  std::u16string unknown;
  for (std::uint32_t at = range.start + 1; at < headerEnd; ++at)
    unknown += (unknown.empty() ? u"" : u" ") + Decimal(bytes[at - range.start]);

  std::vector<RecordPart> parts = {
      {Translate(N_("header byte")), range.start, 1, Decimal(first)},
      {Translate(N_("x")), range.start, 1, Decimal(XNibble(first))},
      {Translate(N_("len")), range.start, 1, Decimal(LenNibble(first))},
      {Translate(N_("data length")), headerEnd, static_cast<std::uint32_t>(data.size()),
       DataLengthValue(first, static_cast<std::uint32_t>(data.size()))},
      {Translate(N_("unknown bytes")), range.start + 1, headerEnd - range.start - 1, unknown},
  };
  // Other records carry no word, so their data is not read as symbols.
  if (!DecodesWord(XNibble(first))) return parts;
  const RowSource& source = rows.Source(row);
  // There are as many positions as data bytes. Two base digits share a byte, so positions 0 and 1
  // both point at the first data byte.
  for (std::size_t i = 0; i < data.size(); ++i)
    parts.push_back({Fill(N_("symbol %1"), {Decimal(i + 1)}),
                     headerEnd + static_cast<std::uint32_t>(i / 2), 1,
                     PositionValue(source, data, i)});
  return parts;
}

}  // namespace vorlex
