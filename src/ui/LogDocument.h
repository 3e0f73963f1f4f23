#pragma once
// The text of the log pane: the analysis' lines as they were appended, with the user's edits laid
// over them. A line nobody edited is read from the log store when it is shown, so a block trace of
// billions of characters is never turned into text; only the lines the user edits hold their text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LogStore.h"
#include "TextPosition.h"

namespace vorlex::ui {

class LogDocument {
 public:
  explicit LogDocument(const LogStore& store) : store_(store) {}

  // Forgets every edit: the text is the store's lines as they are now.
  void Reset();
  // The store has gained lines at its end; they join the end of the text.
  void StoreGrew();

  std::size_t LineCount() const { return starts_.empty() ? 0 : starts_.back(); }
  std::size_t Length(std::size_t line) const;
  // Appends code units [from, from + count) of `line` to out, clipped to the line.
  void AppendText(std::size_t line, std::size_t from, std::size_t count, std::u16string& out) const;
  std::u16string Text(std::size_t line) const;

  // Inserts text, whose lines are separated by '\n', at `at`; returns the position after it.
  TextPosition Insert(TextPosition at, std::u16string_view text);
  // Removes the text from `from` up to `to`; a line break counts as one character.
  void Remove(TextPosition from, TextPosition to);

  // The number of code units from `from` to `to`, a line break counting one. Counting stops as
  // soon as the result exceeds `limit`, which is then returned plus one.
  std::uint64_t Distance(TextPosition from, TextPosition to, std::uint64_t limit) const;
  // Hands the text from `from` to `to` to sink in pieces of bounded size, "\n" between lines.
  void ForEachPiece(TextPosition from, TextPosition to,
                    const std::function<void(std::u16string_view)>& sink) const;

  // The position clipped to the text: a line that exists and a column within it.
  TextPosition Clip(TextPosition position) const;
  // The position after the last character.
  TextPosition End() const;

  // How many lines hold a text of their own because the user edited them.
  std::size_t EditedLineCount() const;
  // The length of the longest line since the last Reset; it does not shrink when text goes.
  std::size_t MaxLength() const { return maxLength_; }

 private:
  // A run of consecutive store lines, or one edited line.
  struct Segment {
    std::size_t first = 0;  // first store line of a run
    std::size_t count = 1;  // lines in the segment
    bool edited = false;
    std::u16string text;  // an edited line's text
  };

  std::size_t SegmentOf(std::size_t line) const;
  // Makes `line` start a segment of its own (line may equal LineCount()); returns its index.
  std::size_t SplitAt(std::size_t line);
  // Turns `line` into an edited line and returns its text.
  std::u16string& Materialize(std::size_t line);
  // Replaces lines [first, last) by edited lines holding `lines`.
  void ReplaceLines(std::size_t first, std::size_t last, std::vector<std::u16string> lines);
  void Renumber();

  const LogStore& store_;
  std::vector<Segment> segments_;
  std::vector<std::size_t> starts_;  // first line of each segment, then the line count
  std::size_t storeLines_ = 0;       // store lines the text has taken in so far
  std::size_t maxLength_ = 0;
};

}  // namespace vorlex::ui
