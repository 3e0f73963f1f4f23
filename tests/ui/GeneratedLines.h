#pragma once
// Log lines made up on request, of any length, that count how many code units were asked for:
// a test can tell that a long line was never turned into text as a whole.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "log/LogLines.h"

namespace vorlex::ui::testing {

class GeneratedLines final : public LogLines {
 public:
  explicit GeneratedLines(std::vector<std::size_t> lengths) : lengths_(std::move(lengths)) {}

  // The character at `column` of `line`: the letters a to z in turn, shifted by the line.
  static char16_t CharAt(std::size_t line, std::size_t column) {
    return static_cast<char16_t>(u'a' + (line + column) % 26);
  }
  static std::u16string Expected(std::size_t line, std::size_t from, std::size_t count) {
    std::u16string text;
    for (std::size_t c = from; c < from + count; ++c) text.push_back(CharAt(line, c));
    return text;
  }

  std::size_t Count() const override { return lengths_.size(); }
  std::size_t Length(std::size_t line) const override { return lengths_.at(line); }
  void AppendText(std::size_t line, std::size_t from, std::size_t count,
                  std::u16string& out) const override {
    const std::size_t length = lengths_.at(line);
    if (from >= length) return;
    const std::size_t end = from + std::min(count, length - from);
    unitsRead_ += end - from;
    for (std::size_t c = from; c < end; ++c) out.push_back(CharAt(line, c));
  }

  std::size_t UnitsRead() const { return unitsRead_; }
  void ResetCount() const { unitsRead_ = 0; }

 private:
  std::vector<std::size_t> lengths_;
  mutable std::size_t unitsRead_ = 0;
};

}  // namespace vorlex::ui::testing
