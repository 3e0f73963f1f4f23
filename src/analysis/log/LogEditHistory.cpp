/*
 * Records each replacement as a position and the text it displaced; undo and redo swap that text
 * with the one in the document. Edits are swapped strictly in order, because an edit's positions
 * hold only for the text its predecessors left.
 */
#include "log/LogEditHistory.h"

#include <utility>

namespace vorlex::ui {

namespace {
bool IsEmpty(const LogDocument::Fragment& fragment) {
  return !fragment.multiLine && fragment.head.empty();
}
}  // namespace

TextPosition LogEditHistory::Replace(LogDocument& document, TextPosition from, TextPosition to,
                                     LogDocument::Fragment fragment, bool typing) {
  from = document.Clip(from);
  to = document.Clip(to);
  // Typing extends the last edit only at its end, on the line where it began and with nothing
  // undone. Its at and away stay unchanged, so one undo removes the whole run.
  const bool joins = typing && typingOpen_ && from == to && !fragment.multiLine &&
                     done_ == edits_.size() && done_ > 0 && edits_.back().presentEnd == from &&
                     edits_.back().at.line == from.line;
  if (joins) {
    edits_.back().presentEnd = document.Put(from, std::move(fragment));
    return edits_.back().presentEnd;
  }
  // Undone edits are dropped, as their positions no longer fit the changed text.
  edits_.resize(done_);
  Edit edit{from, document.Take(from, to), from};
  if (!IsEmpty(fragment)) edit.presentEnd = document.Put(from, std::move(fragment));
  edits_.push_back(std::move(edit));
  done_ = edits_.size();
  // Typing over a selection stays an edit of its own.
  typingOpen_ = typing && !edits_.back().away.multiLine && IsEmpty(edits_.back().away);
  return edits_.back().presentEnd;
}

TextPosition LogEditHistory::Swap(LogDocument& document, Edit& edit) {
  LogDocument::Fragment present = document.Take(edit.at, edit.presentEnd);
  LogDocument::Fragment back = std::exchange(edit.away, std::move(present));
  edit.presentEnd = IsEmpty(back) ? edit.at : document.Put(edit.at, std::move(back));
  return edit.presentEnd;
}

TextPosition LogEditHistory::Undo(LogDocument& document) {
  typingOpen_ = false;
  if (!CanUndo()) return document.Clip({});
  return Swap(document, edits_[--done_]);
}

TextPosition LogEditHistory::Redo(LogDocument& document) {
  typingOpen_ = false;
  if (!CanRedo()) return document.Clip({});
  return Swap(document, edits_[done_++]);
}

void LogEditHistory::Clear() {
  edits_.clear();
  done_ = 0;
  typingOpen_ = false;
}

}  // namespace vorlex::ui
