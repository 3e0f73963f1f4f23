#pragma once
// A place in a text of lines, between two code units, and where a place lies in such a text.

#include <algorithm>
#include <compare>
#include <cstddef>

namespace vorlex::ui {

struct TextPosition {
  std::size_t line = 0;
  std::size_t column = 0;  // in UTF-16 code units
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// In the text of `lines` lines whose line k is `length(k)` code units long: the place after its
// last character (the start of an empty text).
template <typename LineLength>
TextPosition EndOfText(std::size_t lines, const LineLength& length) {
  if (lines == 0) return {};
  return {lines - 1, length(lines - 1)};
}

// `position` moved into that text: onto its last line at the most, and within its line.
template <typename LineLength>
TextPosition ClipToText(TextPosition position, std::size_t lines, const LineLength& length) {
  if (lines == 0) return {};
  position.line = std::min(position.line, lines - 1);
  position.column = std::min(position.column, length(position.line));
  return position;
}

}  // namespace vorlex::ui
