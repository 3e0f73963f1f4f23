#pragma once
// Small text helpers of the analysis: hex text, the spaced display form, zero-padded numbers
// and the conversions between UTF-8 and UTF-16.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlex {

// Uppercase hexadecimal digits by value.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Puts one blank after every second character: "0102AB" -> "01 02 AB ", "ABC" -> "AB C".
std::string AddSpaces(std::string_view text);

// Hex text of bytes: two uppercase digits per byte, high digit first, no separators.
std::string HexText(std::span<const std::uint8_t> bytes);

// The spaced hex text of bytes straight into UTF-16: "XX " per byte.
void AppendSpacedHex(std::span<const std::uint8_t> bytes, std::u16string& out);

// Uppercase hex of value, zero-padded to at least `digits` digits, in full when longer.
std::string HexNumber(std::uint64_t value, int digits);

// Decimal of value, zero-padded to at least `digits` digits ("%.5d"); a negative value keeps
// its sign before the digits as printf does.
std::string PaddedDecimal(std::int64_t value, int digits);

// Widens 8-bit ASCII text (numbers, hex) to UTF-16.
std::u16string Widen(std::string_view ascii);

std::u16string Utf8ToUtf16(std::string_view utf8);

// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace vorlex
