#pragma once
// The comparison of two dictionaries, as vorlex-dump --diff and the compare window make it, over
// dictionaries taken from the input: the input with itself (nothing may differ), the input split
// in two at a point it chooses, or the input against itself with a slice cut out. Each result is
// checked against a plain pairing of the decoded words, against the comparison the other way
// round, and written in every --diff form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "InputChoices.h"
#include "format/Analysis.h"
#include "rows/RowStore.h"

namespace vorlex::fuzz {

// The analysis of the whole input, already made.
struct AnalysedInput {
  const Analysis& analysis;
  const RowStore& rows;
  const std::optional<std::u16string>& error;
};

void CompareDictionaries(const AnalysedInput& whole, std::span<const std::uint8_t> input,
                         InputChoices& choices);

}  // namespace vorlex::fuzz
