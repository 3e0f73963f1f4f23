#pragma once
// What the find bar looks for in the word list, in one of two modes. Words: a part of a decoded
// word, compared without regard to case. Bytes: hex bytes ("5A 7E", "5a7e") anywhere in a
// record's bytes; a last half byte ("5A 7") stands for any byte it begins ("5A 70" to "5A 7F"),
// so that the matches narrow digit by digit while the bytes are typed. Block header rows never
// match.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rows/RowStore.h"

namespace vorlex {

enum class FindMode : std::uint8_t { kWords, kBytes };

class RowMatcher {
 public:
  RowMatcher(std::u16string_view text, FindMode mode);

  FindMode Mode() const { return mode_; }
  // Nothing to look for: an empty text, or in bytes mode a text that does not read as hex bytes.
  // Such a matcher matches nothing.
  bool Empty() const { return mode_ == FindMode::kWords ? word_.empty() : hex_.empty(); }

  // Asked every few thousand rows by a search over many: true stops the search at once, and the
  // flags it returns are then incomplete (a search off the interface thread that a newer text
  // superseded).
  using StopWanted = std::function<bool()>;

  bool Matches(const RowStore& rows, std::uint32_t row) const;
  // One flag per row id. Long lists are searched on two threads.
  std::vector<bool> MatchAll(const RowStore& rows, const StopWanted& stop = {}) const;

  // Whether every row this matcher matches is a row that `previous` matched: the same mode and
  // the previous text found within this one (at a byte's start in bytes mode). Typing on at the
  // end of the text narrows the matches this way.
  bool Narrows(const RowMatcher& previous) const;
  // The flags of MatchAll, from those of a matcher this one narrows: only the rows flagged are
  // searched again.
  std::vector<bool> MatchAmong(const RowStore& rows, const std::vector<bool>& previous,
                               const StopWanted& stop = {}) const;

  // "5A 7E", " 5a 7e " and "5a7e" give "5A 7E" (the full hex cell's form), "5a7" gives "5A 7";
  // anything else (other characters, a blank within a byte, no digit) gives nothing.
  static std::optional<std::u16string> SpacedHex(std::u16string_view text);
  // The text in simple case folding, code unit by code unit.
  static std::u16string Folded(std::u16string_view text);

 private:
  bool BytesMatch(std::span<const std::uint8_t> record) const;
  struct Scratch;
  // Whether record `record` of a block matches, read straight from the block's record index.
  bool RecordMatches(const BlockRows& rows, std::size_t record, Scratch& scratch) const;
  // Flags of the word rows for which test(row id) holds and whose record matches, walked block
  // by block; long lists on two threads. `stop` is asked between runs of rows.
  template <typename Test>
  std::vector<bool> FlagRows(const RowStore& rows, Test&& test, const StopWanted& stop) const;

  FindMode mode_;
  std::u16string word_;              // folded (words)
  std::u16string hex_;               // spaced, uppercase (bytes); empty when not hex
  std::vector<std::uint8_t> bytes_;  // the whole bytes of hex_
  int halfByte_ = -1;                // the high digit of a last half byte, or -1
};

}  // namespace vorlex
