/*
 * Copies clipped slices of held texts, and builds a whole line from the derived class's Length and
 * AppendText.
 */
#include "log/LogLines.h"

#include <algorithm>

namespace vorlex {

namespace {
void AppendSlice(const std::u16string& text, std::size_t from, std::size_t count,
                 std::u16string& out) {
  // A start at or past the end adds nothing, and after this check the subtraction cannot wrap; min
  // brings a count of npos down to the rest.
  if (from >= text.size()) return;
  out.append(text, from, std::min(count, text.size() - from));
}
}  // namespace

std::u16string LogLines::Text(std::size_t line) const {
  std::u16string out;
  out.reserve(Length(line));
  AppendText(line, 0, npos, out);
  return out;
}

void TextLogLines::AppendText(std::size_t line, std::size_t from, std::size_t count,
                              std::u16string& out) const {
  AppendSlice(lines_.at(line), from, count, out);
}

void RepeatedLogLine::AppendText(std::size_t, std::size_t from, std::size_t count,
                                 std::u16string& out) const {
  AppendSlice(text_, from, count, out);
}

}  // namespace vorlex
