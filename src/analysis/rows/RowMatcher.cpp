#include "rows/RowMatcher.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "rows/TwoThreads.h"
#include "rows/WordRow.h"

namespace vorlex {

namespace {

// Fewer rows than this are searched on the calling thread alone.
constexpr std::size_t kRowsWorthTwoThreads = 1 << 16;
// Rows searched between two questions whether the search should stop.
constexpr std::size_t kRowsBetweenStopChecks = 4096;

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

// What a search over many rows keeps from row to row on one thread: the symbol text's letters
// folded once per symbol rather than once per letter, and the buffer a word is folded into.
struct RowMatcher::Scratch {
  const RowSource* source = nullptr;
  std::u16string foldedSymbols;  // [index - 1]: the folded letter of symbol index `index`
  std::u16string word;

  const std::u16string& FoldedSymbols(const RowSource& of) {
    if (source != &of) {
      foldedSymbols = Folded(of.Symbols());
      source = &of;
    }
    return foldedSymbols;
  }
};

bool RowMatcher::RecordMatches(const BlockRows& rows, std::size_t record, Scratch& scratch) const {
  const BlockRecords& index = *rows.index;
  const std::uint32_t start = index.Start(record);
  const std::uint32_t end = index.End(record);
  const std::uint8_t* bytes = rows.source->ByteAddress(start);
  if (mode_ == FindMode::kBytes) return BytesMatch({bytes, end - start});
  // A record that spells no word has nothing for a word to match.
  const std::span<const std::uint8_t> data = rows.source->WordData(start, end);
  if (data.empty()) return false;
  const std::u16string& folded = scratch.FoldedSymbols(*rows.source);
  if (word_.size() == 1) {
    // One letter, as after the first key: any symbol that folds to it.
    return rows.source->AnySymbolIndex(
        data, [&](std::size_t symbol) { return folded[symbol - 1] == word_[0]; });
  }
  scratch.word.clear();
  rows.source->ForEachSymbolIndex(
      data, [&](std::size_t symbol) { scratch.word.push_back(folded[symbol - 1]); }, [] {});
  return scratch.word.find(word_) != std::u16string::npos;
}

// One row through the same record test as a search over many: the row's block and record
// found by the block walk over that one row (a block header row is not walked, so never matches).
bool RowMatcher::Matches(const RowStore& rows, std::uint32_t row) const {
  if (Empty()) return false;
  Scratch scratch;
  bool matches = false;
  rows.ForEachWordRow(row, std::size_t{row} + 1,
                      [&](std::size_t, const BlockRows& block, std::size_t record) {
                        matches = RecordMatches(block, record, scratch);
                      });
  return matches;
}

template <typename Test>
std::vector<bool> RowMatcher::FlagRows(const RowStore& rows, Test&& test,
                                       const StopWanted& stop) const {
  // Bytes, not bits, while two threads write them side by side.
  std::vector<std::uint8_t> flags(rows.Size(), 0);
  auto flagRange = [&](std::size_t from, std::size_t to) {
    Scratch scratch;
    auto flagRow = [&](std::size_t row, const BlockRows& block, std::size_t record) {
      flags[row] = test(row) && RecordMatches(block, record, scratch) ? 1 : 0;
    };
    if (!stop) return rows.ForEachWordRow(from, to, flagRow);
    for (std::size_t at = from; at < to && !stop(); at += kRowsBetweenStopChecks)
      rows.ForEachWordRow(at, std::min(to, at + kRowsBetweenStopChecks), flagRow);
  };
  const std::size_t count = rows.Size();
  if (count < kRowsWorthTwoThreads) {
    flagRange(0, count);
  } else {
    const std::size_t half = count / 2;
    RunOnTwoThreads([&] { flagRange(0, half); }, [&] { flagRange(half, count); });
  }
  return std::vector<bool>(flags.begin(), flags.end());
}

std::vector<bool> RowMatcher::MatchAll(const RowStore& rows, const StopWanted& stop) const {
  if (Empty()) return std::vector<bool>(rows.Size(), false);
  return FlagRows(
      rows, [](std::size_t) { return true; }, stop);
}

bool RowMatcher::Narrows(const RowMatcher& previous) const {
  if (mode_ != previous.mode_ || Empty() || previous.Empty()) return false;
  if (mode_ == FindMode::kWords) return word_.find(previous.word_) != std::u16string::npos;
  return FindAtByte(hex_, previous.hex_) != std::u16string_view::npos;
}

std::vector<bool> RowMatcher::MatchAmong(const RowStore& rows, const std::vector<bool>& previous,
                                         const StopWanted& stop) const {
  if (Empty()) return std::vector<bool>(rows.Size(), false);
  return FlagRows(
      rows, [&previous](std::size_t row) { return row < previous.size() && previous[row]; }, stop);
}

}  // namespace vorlex
