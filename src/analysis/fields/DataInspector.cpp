/*
 * Turns the bytes at one offset into captioned values, each made on its own from the same leading
 * bytes: Number joins the bytes of a wider value, then Decimal or Character writes the result as
 * text.
 */
#include "fields/DataInspector.h"

#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex {

namespace {

std::u16string Decimal(std::int64_t value) {
  return Widen(std::to_string(value));
}

// `count` bytes as one number, the low byte first or last.
std::uint32_t Number(std::span<const std::uint8_t> bytes, std::size_t count, bool lowFirst) {
  // Each step moves the earlier bytes up by eight bits: 0x34 0x12 gives 0x1234 with the low byte
  // first and 0x3412 otherwise. The caller makes sure that `count` bytes are there, and at most 4
  // fit the result.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | bytes[lowFirst ? count - 1 - i : i];
  return value;
}

// A code unit as itself (a control character or a lone surrogate would not show) and as U+XXXX.
std::u16string Character(char16_t unit) {
  const std::u16string code = u"U+" + Widen(HexNumber(unit, 4));
  const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
  const bool shows = !control && (unit < 0xD800 || unit > 0xDFFF);
  return shows ? std::u16string(1, unit) + u" " + code : code;
}

}  // namespace

std::vector<InspectedValue> InspectBytes(std::span<const std::uint8_t> bytes,
                                         const std::u16string& symbols) {
  std::vector<InspectedValue> values;
  if (bytes.empty()) return values;
  const std::uint8_t byte = bytes[0];
  values.push_back({N_("u8"), Decimal(byte)});
  // The same byte in two's complement: 0xFF shows as 255 above and as -1 here.
  values.push_back({N_("i8"), Decimal(static_cast<std::int8_t>(byte))});
  if (bytes.size() >= 2) {
    values.push_back({N_("u16, little-endian"), Decimal(Number(bytes, 2, true))});
    values.push_back({N_("u16, big-endian"), Decimal(Number(bytes, 2, false))});
  }
  if (bytes.size() >= 4) {
    values.push_back({N_("u32, little-endian"), Decimal(Number(bytes, 4, true))});
    values.push_back({N_("u32, big-endian"), Decimal(Number(bytes, 4, false))});
  }
  if (bytes.size() >= 2)
    values.push_back(
        {N_("UTF-16LE character"), Character(static_cast<char16_t>(Number(bytes, 2, true)))});
  // Symbol numbers start at 1, so byte 0 names none and byte 1 is symbols[0].
  if (byte >= 1 && byte <= symbols.size())
    values.push_back({N_("symbol"), Character(symbols[byte - 1u])});
  return values;
}

}  // namespace vorlex
