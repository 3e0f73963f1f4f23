#pragma once
// What the find bar searches: the rows of a list's model and which of them match. The word list's
// model is one; the compare window's list of differences is another, so that both lists find,
// count, step and filter with the same bar. Rows here are the places the list shows.

#include <cstddef>
#include <functional>
#include <optional>

#include "rows/RowMatcher.h"

namespace vorlex::ui {

class FindTarget {
 public:
  virtual ~FindTarget() = default;

  // Searches `matcher` in the rows. `last` is the matcher searched before it, if its matches
  // still hold: a matcher that narrows it need search only the rows it matched.
  virtual void Search(const RowMatcher& matcher, const RowMatcher* last) = 0;

  // A search split in two: `work` reads only the rows and what it holds, so it may run off the
  // interface thread, giving up when its stop check says so; `show` then shows what it found,
  // on the interface thread.
  struct LaterSearch {
    std::function<void(const RowMatcher::StopWanted& stop)> work;
    std::function<void()> show;
  };
  // The search of Search as a LaterSearch, or none when the target searches at once only.
  virtual std::optional<LaterSearch> SearchLater(const RowMatcher& matcher,
                                                 const RowMatcher* last) {
    (void)matcher;
    (void)last;
    return std::nullopt;
  }
  // How many rows a search reads: a long search runs off the interface thread.
  virtual std::size_t SearchedRows() const = 0;

  // Nothing matches any more.
  virtual void ClearMatches() = 0;
  // Shows only the matching rows, or all rows again.
  virtual void SetFilter(bool on) = 0;
  // The number of rows shown, and whether the row shown at `row` matches.
  virtual int ShownRows() const = 0;
  virtual bool MatchAt(int row) const = 0;
  // The number of matching rows among those the list can show.
  virtual int MatchCount() const = 0;

  // The first matching row from `from` on (forward) or back (backward), wrapping; -1 for none.
  virtual int FindMatch(int from, bool forward) const;
  // The place (from 1) of a matching row among the matching rows shown.
  virtual int MatchNumber(int row) const;
};

}  // namespace vorlex::ui
