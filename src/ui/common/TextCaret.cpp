/*
 * Keeps a caret and an anchor, with the selection between them, in a text whose lines are laid out
 * in rows. MoveForKey only works out where a key leads and changes nothing; Take then applies that
 * move through MoveTo. The caret's offset within its row is remembered in placeInRow_, so that
 * vertical moves can hold their place.
 */
#include "common/TextCaret.h"

#include <QKeyEvent>
#include <algorithm>
#include <limits>

namespace vorlex::ui {

void TextCaret::Reset() {
  caret_ = anchor_ = {};
  placeInRow_ = 0;
}

void TextCaret::MoveTo(TextPosition position, bool extend) {
  caret_ = text_.Clip(position);
  // Snaps back to a cluster's start, so a click cannot leave the caret inside one. This needs the
  // clipped position, hence the order.
  caret_.column = steps_.ClusterBoundary(caret_, TextSteps::Cluster::kAtOrBefore);
  if (!extend) anchor_ = caret_;
  RememberPlaceInRow();
}

// Drops the selection like a plain move, but takes the clipped position as it is, without snapping
// to a cluster.
void TextCaret::PlaceAfterEdit(TextPosition position) {
  caret_ = anchor_ = text_.Clip(position);
  RememberPlaceInRow();
}

void TextCaret::SelectAll() {
  anchor_ = {};
  caret_ = text_.End();
}

void TextCaret::SelectWordAt(TextPosition at) {
  const auto [start, end] = steps_.WordAround(at);
  anchor_ = {at.line, start};
  caret_ = {at.line, end};
  RememberPlaceInRow();
}

void TextCaret::RememberPlaceInRow() {
  const std::size_t rowStart =
      text_.RowCount() > 0 ? text_.InRow(text_.RowOf(caret_), 0).column : 0;
  // In a row that begins at column 80, a caret at column 95 is remembered as 15. With no rows, the
  // row start counts as 0.
  placeInRow_ = caret_.column - rowStart;
}

std::optional<TextCaret::KeyMove> TextCaret::MoveForKey(const QKeyEvent& e,
                                                        std::size_t pageRows) const {
  // Arrows on the keypad carry an extra modifier, which is ignored here. With Alt or Meta held the
  // key is not a caret move, and nullopt leaves it to the caller.
  const Qt::KeyboardModifiers modifiers = e.modifiers() & ~Qt::KeypadModifier;
  if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) return std::nullopt;
  // The target starts as the caret itself, so Left at the very start of the text still counts as
  // handled but leads nowhere.
  KeyMove move{caret_, modifiers.testFlag(Qt::ShiftModifier)};
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  const bool collapse = keys_.collapseSelection && HasSelection() && !move.extend;
  const std::size_t rows = text_.RowCount();
  const std::size_t row = rows > 0 ? text_.RowOf(caret_) : 0;
  TextPosition& target = move.target;
  switch (e.key()) {
    case Qt::Key_Left:
      if (collapse)
        target = SelectionStart();
      else if (control && keys_.wordSteps)
        target = steps_.WordStep(caret_, false);
      else if (caret_.column > 0)
        target.column = steps_.ClusterBoundary(caret_, TextSteps::Cluster::kPrevious);
      else if (caret_.line > 0)
        target = {caret_.line - 1, text_.LineLength(caret_.line - 1)};
      break;
    case Qt::Key_Right:
      if (collapse)
        target = SelectionEnd();
      else if (control && keys_.wordSteps)
        target = steps_.WordStep(caret_, true);
      else if (caret_.column < text_.LineLength(caret_.line))
        target.column = steps_.ClusterBoundary(caret_, TextSteps::Cluster::kNext);
      else if (caret_.line + 1 < text_.LineCount())
        target = {caret_.line + 1, 0};
      break;
    case Qt::Key_Up:
    case Qt::Key_PageUp: {
      const std::size_t step = e.key() == Qt::Key_Up ? 1 : pageRows;
      // The comparison keeps the unsigned subtraction from wrapping: from row 3, a page of 10
      // leads to row 0.
      target = text_.InRow(row > step ? row - step : 0, placeInRow_);
      move.vertical = true;
      move.pages = e.key() == Qt::Key_PageUp && keys_.pageScrolls ? -1 : 0;
      break;
    }
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
      const std::size_t step = e.key() == Qt::Key_Down ? 1 : pageRows;
      // From row 95 of 100, a page of 10 stops at row 99; without rows it stays at 0, as rows - 1
      // would wrap.
      target = text_.InRow(rows == 0 ? 0 : std::min(row + step, rows - 1), placeInRow_);
      move.vertical = true;
      move.pages = e.key() == Qt::Key_PageDown && keys_.pageScrolls ? 1 : 0;
      break;
    }
    case Qt::Key_Home:
      target = control ? TextPosition{} : text_.InRow(row, 0);
      break;
    case Qt::Key_End:
      target = control ? text_.End() : text_.InRow(row, std::numeric_limits<std::size_t>::max());
      break;
    default:
      return std::nullopt;
  }
  return move;
}

void TextCaret::Take(const KeyMove& move) {
  // MoveTo overwrites the remembered place. Restoring it after a vertical move lets a caret at
  // place 40 pass through a row of 5 characters and return to 40 in the next long one.
  const std::size_t kept = placeInRow_;
  MoveTo(move.target, move.extend);
  if (move.vertical) placeInRow_ = kept;
}

TextPosition TextCaret::PositionInRow(long long row, std::size_t offset) const {
  const std::size_t rows = text_.RowCount();
  if (rows == 0) return {};
  const long long last = static_cast<long long>(rows) - 1;
  // The row is signed so that a point above the text can be passed in: -3 becomes row 0, and 120
  // of 100 rows becomes 99.
  return text_.Clip(text_.InRow(static_cast<std::size_t>(std::clamp(row, 0LL, last)), offset));
}

std::pair<std::size_t, std::size_t> TextCaret::SelectedCells(std::size_t line, std::size_t from,
                                                             std::size_t to) const {
  const TextPosition start = SelectionStart();
  const TextPosition end = SelectionEnd();
  if (!HasSelection() || line < start.line || line > end.line) return {0, 0};
  const std::size_t first = line == start.line ? start.column : 0;
  // A line whose selection runs on to the next counts one cell more, for its line break.
  const std::size_t last = line == end.line ? end.column : text_.LineLength(line) + 1;
  // Cells are counted from `from`. A line of 10 selected from column 4 past its end has first 4
  // and last 11: with from 0 and to 20 that gives {4, 11}, with from 6 it gives {0, 5}.
  return {std::max(first, from) - from, last > from ? std::min(last, to) - from : 0};
}

}  // namespace vorlex::ui
