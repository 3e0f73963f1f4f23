#pragma once
// The text of the log pane: the analysis' lines as they were appended, with the user's edits laid
// over them. A line nobody edited is read from the log store when it is shown, so a block trace of
// billions of characters is never turned into text. An edited line is a list of pieces: slices of
// store lines and the texts the user typed, so that an edit never turns a store line into text
// either, however long it is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "log/LogStore.h"
#include "text/TextPosition.h"

namespace vorlex::ui {

class LogDocument {
 public:
  // A piece of an edited line: code units [from, from + length) of a store line, or a text of
  // the user's own.
  struct Piece {
    bool own = false;
    std::size_t storeLine = 0;
    std::size_t from = 0;
    std::size_t length = 0;
    std::u16string text;  // an own piece's text (length == text.size())
  };

  // A run of consecutive store lines, or one edited line.
  struct Segment {
    std::size_t first = 0;  // first store line of a run
    std::size_t count = 1;  // lines in the segment
    bool edited = false;
    std::vector<Piece> pieces;  // an edited line's pieces
    // An edited line's length; for a run the length of its longest line.
    std::size_t longest = 0;
  };

  // A stretch of text taken out of the document or about to go in: the rest of a first line,
  // whole lines, the start of a last line. It holds pieces and runs, never the text of a store
  // line, so that what an edit removed can be put back at no cost.
  struct Fragment {
    std::vector<Piece> head;
    std::vector<Segment> lines;  // whole lines between head and tail
    std::vector<Piece> tail;
    bool multiLine = false;  // head and tail lie on different lines

    // The position after the fragment once it stands at `at`.
    TextPosition EndFrom(TextPosition at) const;
  };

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
  // Removes the text from `from` up to `to` and hands it back.
  Fragment Take(TextPosition from, TextPosition to);
  // Puts a fragment in at `at`; returns the position after it.
  TextPosition Put(TextPosition at, Fragment fragment);
  static Fragment FromText(std::u16string_view text);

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

  // How many lines hold pieces of their own because the user edited them.
  std::size_t EditedLineCount() const;
  // The length of the longest line of the text as it is now.
  std::size_t MaxLength() const { return maxLength_; }

 private:
  std::size_t SegmentOf(std::size_t line) const;
  // Makes `line` start a segment of its own (line may equal LineCount()); returns its index.
  std::size_t SplitAt(std::size_t line);
  // The pieces that make `line`.
  std::vector<Piece> PiecesOf(std::size_t line) const;
  // The segment of one line made of `pieces`; a line that is one whole store line again
  // becomes a plain run.
  Segment LineSegment(std::vector<Piece> pieces) const;
  // Replaces lines [first, last) by the lines of `replacement`.
  void ReplaceLines(std::size_t first, std::size_t last, std::vector<Segment> replacement);
  void Renumber();

  // The longest of store lines [first, first + count).
  std::size_t LongestStoreLine(std::size_t first, std::size_t count) const;

  const LogStore& store_;
  std::vector<Segment> segments_;
  std::vector<std::size_t> starts_;  // first line of each segment, then the line count
  std::size_t storeLines_ = 0;       // store lines the text has taken in so far
  // The longest store line of each stretch of kStretch lines, so that the longest line of a run
  // is found without reading every line's length.
  std::vector<std::size_t> stretchLongest_;
  std::size_t maxLength_ = 0;
};

}  // namespace vorlex::ui
