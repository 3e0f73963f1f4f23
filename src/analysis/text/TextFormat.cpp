/*
 * Formats bytes and numbers as text and converts between UTF-8 and UTF-16. The conversions size
 * their buffer for the worst case, so a single ICU call is enough, and then trim it to the length
 * ICU reports. Ill-formed input is replaced by U+FFFD instead of failing.
 */
#include "text/TextFormat.h"

#include <unicode/ustring.h>

#include <charconv>
#include <cstdio>

namespace vorlex {

std::string AddSpaces(std::string_view text) {
  std::string out;
  // One blank per full pair: "ABC" needs 3 + 1 characters.
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (i % 2 == 1) out.push_back(' ');
  }
  return out;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 0x0F]);
  }
  return out;
}

void AppendSpacedHex(std::span<const std::uint8_t> bytes, std::u16string& out) {
  const std::size_t start = out.size();
  // Growing once keeps the text already in `out` and lets the loop write through a plain pointer.
  out.resize(start + bytes.size() * 3);
  char16_t* p = out.data() + start;
  for (std::uint8_t b : bytes) {
    *p++ = static_cast<char16_t>(kHexDigits[b >> 4]);
    *p++ = static_cast<char16_t>(kHexDigits[b & 0x0F]);
    *p++ = u' ';
  }
}

std::string HexNumber(std::uint64_t value, int digits) {
  // Holds 31 digits and the terminator, so `digits` must not exceed 31; the value itself needs at
  // most 16.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
  return buffer;
}

std::string PaddedDecimal(std::int64_t value, int digits) {
  // As "%.<digits>d": the sign, then the digits zero-padded to at least `digits`.
  char buffer[24];
  // Negating as unsigned also works for the smallest int64, whose magnitude has no signed form.
  // For -42 with 5 digits the result is "-00042".
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  const std::size_t length = static_cast<std::size_t>(end - buffer);
  std::string text;
  if (value < 0) text.push_back('-');
  if (length < static_cast<std::size_t>(digits)) text.append(digits - length, '0');
  text.append(buffer, length);
  return text;
}

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes: four bytes become at most two units.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // One unit takes at most three bytes; a surrogate pair takes four for its two units.
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  // A failed conversion yields an empty string.
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

}  // namespace vorlex
