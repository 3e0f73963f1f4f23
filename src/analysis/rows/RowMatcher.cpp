#include "rows/RowMatcher.h"

#include <unicode/uchar.h>

#include "rows/WordRow.h"

namespace vorlex {

namespace {
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
}  // namespace

RowMatcher::RowMatcher(std::u16string_view text) : word_(Folded(text)), hex_(SpacedHex(text)) {}

std::u16string RowMatcher::Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) {
    const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (f <= 0xFFFF) c = static_cast<char16_t>(f);
  }
  return folded;
}

std::optional<std::u16string> RowMatcher::SpacedHex(std::u16string_view text) {
  std::u16string digits;
  for (char16_t c : text) {
    if (c == u' ') continue;
    if (HexDigit(c) < 0) return std::nullopt;
    digits.push_back(c >= u'a' ? static_cast<char16_t>(c - u'a' + u'A') : c);
  }
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  // Blanks may only stand between bytes.
  std::size_t digitsSeen = 0;
  for (char16_t c : text) {
    if (c != u' ')
      ++digitsSeen;
    else if (digitsSeen % 2 != 0)
      return std::nullopt;
  }
  std::u16string spaced;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    spaced.append(digits, i, 2);
    spaced.push_back(u' ');
  }
  return spaced;
}

bool RowMatcher::Matches(const RowStore& rows, std::uint32_t row) const {
  if (word_.empty() || rows.Row(row).blockHeader) return false;
  // Each byte of the full hex cell is two digits and a blank, so a match of "XX YY " can only
  // start at a byte.
  if (hex_ && rows.Cell(row, kColumnFullHex).find(*hex_) != std::u16string::npos) return true;
  return Folded(rows.Cell(row, kColumnDecoded)).find(word_) != std::u16string::npos;
}

std::vector<bool> RowMatcher::MatchAll(const RowStore& rows) const {
  std::vector<bool> matches(rows.Size(), false);
  if (word_.empty()) return matches;
  for (std::uint32_t row = 0; row < rows.Size(); ++row) matches[row] = Matches(rows, row);
  return matches;
}

}  // namespace vorlex
