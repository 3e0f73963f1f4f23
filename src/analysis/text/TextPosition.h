#pragma once
// A place in a text of lines, between two code units.

#include <compare>
#include <cstddef>

namespace vorlex::ui {

struct TextPosition {
  std::size_t line = 0;
  std::size_t column = 0;  // in UTF-16 code units
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

}  // namespace vorlex::ui
