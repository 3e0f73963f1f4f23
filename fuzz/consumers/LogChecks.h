#pragma once
// The log as its pane reads and edits it: every line read in slices, as the pane paints the lazy
// block trace, and the user's edits over it, undone and redone.

#include "InputChoices.h"
#include "log/LogStore.h"

namespace vorlex::fuzz {

// Reads every line's head, tail and a middle slice, and short lines whole; each must agree with
// the length the line promises.
void ReadLog(const LogStore& log);

// A few edits chosen by `choices` (typed text with line breaks, deletions, cut and paste of
// trace slices) through the edit history: the text after undoing all of them equals the log
// again, and redoing them gives the edited text again.
void EditLog(const LogStore& log, InputChoices& choices);

}  // namespace vorlex::fuzz
