#pragma once
// What a text pane tells its caret about the text it shows: its lines, read in pieces, and the
// rows of the view they are laid out in.

#include <cstddef>
#include <string>

#include "text/TextPosition.h"

namespace vorlex::ui {

class TextLayout {
 public:
  virtual std::size_t LineCount() const = 0;
  virtual std::size_t LineLength(std::size_t line) const = 0;
  // Appends code units [from, from + count) of `line` to out, clipped to the line.
  virtual void AppendLineText(std::size_t line, std::size_t from, std::size_t count,
                              std::u16string& out) const = 0;

  // The rows of the view. Unless a pane wraps its lines, each line is one row.
  virtual std::size_t RowCount() const { return LineCount(); }
  // The row that shows `position`.
  virtual std::size_t RowOf(TextPosition position) const { return position.line; }
  // The place `offset` cells into `row` (at least one row exists), clipped to the text later.
  // Within a row that wraps it stops before the row's last character, whose end is the next
  // row's start.
  virtual TextPosition InRow(std::size_t row, std::size_t offset) const { return {row, offset}; }

  // `position` clipped to the text: a line that exists and a column within it.
  TextPosition Clip(TextPosition position) const {
    return ClipToText(position, LineCount(), [this](std::size_t line) { return LineLength(line); });
  }
  // The place after the last character.
  TextPosition End() const {
    return EndOfText(LineCount(), [this](std::size_t line) { return LineLength(line); });
  }

 protected:
  ~TextLayout() = default;
};

}  // namespace vorlex::ui
