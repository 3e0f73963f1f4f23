#include "rows/RowMatcher.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "rows/TwoThreads.h"
#include "rows/WordRow.h"

namespace vorlex {

namespace {

// Fewer rows than this are searched on the calling thread alone.
constexpr std::size_t kRowsWorthTwoThreads = 1 << 16;

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

char16_t FoldedUnit(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
  return f <= 0xFFFF ? static_cast<char16_t>(f) : c;
}

// The place of `needle` in `text` at the start of a byte of spaced hex (every third unit).
std::size_t FindAtByte(std::u16string_view text, std::u16string_view needle) {
  for (std::size_t at = text.find(needle); at != std::u16string_view::npos;
       at = text.find(needle, at + 1))
    if (at % 3 == 0) return at;
  return std::u16string_view::npos;
}

}  // namespace

RowMatcher::RowMatcher(std::u16string_view text, FindMode mode) : mode_(mode) {
  if (mode_ == FindMode::kWords) {
    word_ = Folded(text);
    return;
  }
  hex_ = SpacedHex(text).value_or(std::u16string());
  for (std::size_t at = 0; at + 2 <= hex_.size(); at += 3)
    bytes_.push_back(static_cast<std::uint8_t>(HexDigit(hex_[at]) << 4 | HexDigit(hex_[at + 1])));
  if (hex_.size() % 3 == 1) halfByte_ = HexDigit(hex_.back());
}

std::u16string RowMatcher::Folded(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = FoldedUnit(c);
  return folded;
}

std::optional<std::u16string> RowMatcher::SpacedHex(std::u16string_view text) {
  std::u16string digits;
  std::size_t digitsSeen = 0;
  for (char16_t c : text) {
    if (c == u' ') {
      // Blanks may only stand between bytes.
      if (digitsSeen % 2 != 0) return std::nullopt;
      continue;
    }
    if (HexDigit(c) < 0) return std::nullopt;
    digits.push_back(c >= u'a' ? static_cast<char16_t>(c - u'a' + u'A') : c);
    ++digitsSeen;
  }
  if (digits.empty()) return std::nullopt;
  std::u16string spaced;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    spaced.append(digits, i, 2);
    if (i + 2 < digits.size()) spaced.push_back(u' ');
  }
  return spaced;
}

bool RowMatcher::BytesMatch(std::span<const std::uint8_t> record) const {
  const std::size_t length = bytes_.size() + (halfByte_ >= 0 ? 1 : 0);
  if (record.size() < length) return false;
  for (std::size_t at = 0; at + length <= record.size(); ++at) {
    if (!std::equal(bytes_.begin(), bytes_.end(), record.begin() + static_cast<std::ptrdiff_t>(at)))
      continue;
    if (halfByte_ < 0 || record[at + bytes_.size()] >> 4 == halfByte_) return true;
  }
  return false;
}

bool RowMatcher::WordMatches(const RowStore& rows, std::uint32_t row, std::u16string& word) const {
  word.clear();
  const bool wordRow =
      rows.ForEachDecoded(row, [&word](char16_t c) { word.push_back(FoldedUnit(c)); });
  return wordRow && word.find(word_) != std::u16string::npos;
}

bool RowMatcher::MatchesRow(const RowStore& rows, std::uint32_t row, std::u16string& word) const {
  if (Empty()) return false;
  if (mode_ == FindMode::kWords) return WordMatches(rows, row, word);
  return !rows.Row(row).blockHeader && BytesMatch(rows.ByteSpan(row));
}

bool RowMatcher::Matches(const RowStore& rows, std::uint32_t row) const {
  std::u16string word;
  return MatchesRow(rows, row, word);
}

template <typename Test>
std::vector<bool> RowMatcher::FlagRows(std::size_t count, Test&& test) {
  // Bytes, not bits, while two threads write them side by side.
  std::vector<std::uint8_t> flags(count, 0);
  auto flagRange = [&flags, &test](std::size_t from, std::size_t to) {
    std::u16string word;
    for (std::size_t row = from; row < to; ++row)
      flags[row] = test(static_cast<std::uint32_t>(row), word) ? 1 : 0;
  };
  if (count < kRowsWorthTwoThreads) {
    flagRange(0, count);
  } else {
    const std::size_t half = count / 2;
    RunOnTwoThreads([&] { flagRange(0, half); }, [&] { flagRange(half, count); });
  }
  return std::vector<bool>(flags.begin(), flags.end());
}

std::vector<bool> RowMatcher::MatchAll(const RowStore& rows) const {
  if (Empty()) return std::vector<bool>(rows.Size(), false);
  return FlagRows(rows.Size(), [this, &rows](std::uint32_t row, std::u16string& word) {
    return MatchesRow(rows, row, word);
  });
}

bool RowMatcher::Narrows(const RowMatcher& previous) const {
  if (mode_ != previous.mode_ || Empty() || previous.Empty()) return false;
  if (mode_ == FindMode::kWords) return word_.find(previous.word_) != std::u16string::npos;
  return FindAtByte(hex_, previous.hex_) != std::u16string_view::npos;
}

std::vector<bool> RowMatcher::MatchAmong(const RowStore& rows,
                                         const std::vector<bool>& previous) const {
  if (Empty()) return std::vector<bool>(rows.Size(), false);
  return FlagRows(rows.Size(), [this, &rows, &previous](std::uint32_t row, std::u16string& word) {
    return row < previous.size() && previous[row] && MatchesRow(rows, row, word);
  });
}

}  // namespace vorlex
