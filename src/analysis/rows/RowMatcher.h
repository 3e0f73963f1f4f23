#pragma once
// What the find bar looks for in the word list: a part of a decoded word, compared without
// regard to case, and, when the text reads as hex bytes ("5A 7E", "5a7e"), those bytes in a
// record's full hex. Block header rows never match.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rows/RowStore.h"

namespace vorlex {

class RowMatcher {
 public:
  explicit RowMatcher(std::u16string_view text);

  // An empty text matches nothing.
  bool Empty() const { return word_.empty(); }
  bool Matches(const RowStore& rows, std::uint32_t row) const;
  // One flag per row id.
  std::vector<bool> MatchAll(const RowStore& rows) const;

  // "5A 7E" and "5a7e" give "5A 7E " (the full hex cell's form); anything else gives nothing.
  static std::optional<std::u16string> SpacedHex(std::u16string_view text);
  // The text in simple case folding, code unit by code unit.
  static std::u16string Folded(std::u16string_view text);

 private:
  std::u16string word_;                // folded
  std::optional<std::u16string> hex_;  // spaced, uppercase
};

}  // namespace vorlex
