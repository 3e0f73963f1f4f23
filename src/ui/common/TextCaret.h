#pragma once
// The caret of a text pane and the anchor of its selection, and where the keys and the mouse move
// them. The log and the hex view share it: each tells it its lines and rows through TextLayout
// and chooses with Keys the few things its keys do differently.
//
// The caret keeps its place within its row (cells from the row's start) for Up, Down, PgUp and
// PgDn, so that a walk over shorter rows comes back to where it started; any other move sets it.

#include <cstddef>
#include <optional>
#include <utility>

#include "common/TextLayout.h"
#include "common/TextSteps.h"

class QKeyEvent;

namespace vorlex::ui {

class TextCaret {
 public:
  // What the keys do beyond stepping over characters, rows and pages.
  struct Keys {
    // Left and Right without Shift take a selection's start or end instead of stepping.
    bool collapseSelection = false;
    // Ctrl+Left and Ctrl+Right step over words (else over characters, as without Ctrl).
    bool wordSteps = false;
    // PgUp and PgDn also scroll the view a whole page (else just far enough for the caret).
    bool pageScrolls = false;
  };

  // Where a key moves the caret.
  struct KeyMove {
    TextPosition target;
    bool extend = false;    // Shift: the selection grows from its anchor
    bool vertical = false;  // Up, Down, PgUp, PgDn: the place in the row is kept
    int pages = 0;          // the view scrolls this many pages (Keys::pageScrolls)
  };

  TextCaret(const TextLayout& text, Keys keys) : text_(text), keys_(keys), steps_(text) {}

  TextPosition Position() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  TextPosition SelectionStart() const { return std::min(anchor_, caret_); }
  TextPosition SelectionEnd() const { return std::max(anchor_, caret_); }
  const TextSteps& Steps() const { return steps_; }

  // At the text's start, nothing selected.
  void Reset();
  // To `position`, clipped to the text and to the start of the character that holds it; with
  // `extend` the selection grows from its anchor, else it collapses.
  void MoveTo(TextPosition position, bool extend);
  // To `position`, clipped to the text, nothing selected: where an edit leaves the caret.
  void PlaceAfterEdit(TextPosition position);
  // Selects the whole text, the caret at its end.
  void SelectAll();
  // Selects the run of non-blank characters around `at`, the caret at its end.
  void SelectWordAt(TextPosition at);

  // The move a navigation key asks for (arrows, Home, End, PgUp, PgDn, with Shift and Ctrl;
  // Ctrl+Home and Ctrl+End go to the text's start and end); none for any other key. A page is
  // `pageRows` rows.
  std::optional<KeyMove> MoveForKey(const QKeyEvent& e, std::size_t pageRows) const;
  void Take(const KeyMove& move);

  // The place of cell boundary `offset` in row `row` of the view (rows above or below the text
  // taken as its first or last), clipped to the text.
  TextPosition PositionInRow(long long row, std::size_t offset) const;

  // Which of the cells [from, to) of `line` show selected, as [first, last) counted from `from`.
  // A selected line break shows as one cell after the line's end.
  std::pair<std::size_t, std::size_t> SelectedCells(std::size_t line, std::size_t from,
                                                    std::size_t to) const;

 private:
  // The caret's place in its row becomes the one Up and Down keep.
  void RememberPlaceInRow();

  const TextLayout& text_;
  Keys keys_;
  TextSteps steps_;
  TextPosition caret_;
  TextPosition anchor_;
  std::size_t placeInRow_ = 0;
};

}  // namespace vorlex::ui
