/*
 * The default stepping and counting, built on ShownRows and MatchAt alone, one row at a time; a
 * target with a quicker way overrides them.
 */
#include "wordlist/FindTarget.h"

#include <algorithm>

namespace vorlex::ui {

int FindTarget::FindMatch(int from, bool forward) const {
  const int count = ShownRows();
  if (count == 0) return -1;
  from = std::clamp(from, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    // Adding count keeps the backward remainder from going negative: from row 1 of 5, step 3 gives
    // (1 - 3 + 5) % 5 = 3.
    const int row = forward ? (from + step) % count : (from - step + count) % count;
    if (MatchAt(row)) return row;
  }
  return -1;
}

int FindTarget::MatchNumber(int row) const {
  int number = 0;
  for (int place = 0; place <= row; ++place) number += MatchAt(place) ? 1 : 0;
  return number;
}

}  // namespace vorlex::ui
