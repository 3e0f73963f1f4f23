#pragma once
// Where a step over one character or one word lands in a pane's text. A character is a whole
// grapheme cluster (a surrogate pair, a letter with its combining marks); a word is a run of
// characters other than blanks and tabs. Lines are read in pieces around the place asked about,
// so a step in a line of a billion code units costs no more than one in a short line.

#include <cstddef>
#include <utility>

#include "common/TextLayout.h"

namespace vorlex::ui {

class TextSteps {
 public:
  explicit TextSteps(const TextLayout& text) : text_(text) {}

  // The character boundary after `at`, before it, or `at` itself when it is one (else the one
  // before it).
  enum class Cluster { kNext, kPrevious, kAtOrBefore };
  std::size_t ClusterBoundary(TextPosition at, Cluster which) const;
  // Ctrl+Right: over the rest of the word and the blanks after it; Ctrl+Left: back over blanks
  // to the start of the word before them. At a line's edge, to the next or previous line.
  TextPosition WordStep(TextPosition from, bool forward) const;
  // The columns [start, end) of the run of non-blank characters around `at`.
  std::pair<std::size_t, std::size_t> WordAround(TextPosition at) const;

 private:
  const TextLayout& text_;
};

}  // namespace vorlex::ui
