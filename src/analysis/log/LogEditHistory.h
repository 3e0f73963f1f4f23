#pragma once
// The user's edits of the log, kept so that they can be undone and redone back to the text the
// last Open produced. An edit keeps what it took out as document fragments (slices of store lines
// and runs of whole lines), so undoing the deletion of a trace of gigabytes costs no more than
// undoing a typed letter.

#include <cstddef>
#include <vector>

#include "log/LogDocument.h"

namespace vorlex::ui {

class LogEditHistory {
 public:
  // Replaces the text from `from` to `to` by `fragment` and records it; returns the position
  // after the fragment. Typed letters that follow each other are one edit.
  TextPosition Replace(LogDocument& document, TextPosition from, TextPosition to,
                       LogDocument::Fragment fragment, bool typing);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < edits_.size(); }
  // Undo and redo return the position after the text they put back.
  TextPosition Undo(LogDocument& document);
  TextPosition Redo(LogDocument& document);

  // Forgets every edit (a new text).
  void Clear();
  // The next typed letter starts an edit of its own (the caret moved away).
  void EndTyping() { typingOpen_ = false; }

 private:
  struct Edit {
    TextPosition at;
    // The text that is not in the document now: the removed one while the edit is done, the
    // inserted one while it is undone.
    LogDocument::Fragment away;
    // The end of the text that is in the document now.
    TextPosition presentEnd;
  };

  // Swaps the present text of an edit with the one held away.
  static TextPosition Swap(LogDocument& document, Edit& edit);

  std::vector<Edit> edits_;
  std::size_t done_ = 0;  // edits [0, done_) are in effect
  bool typingOpen_ = false;
};

}  // namespace vorlex::ui
