#pragma once
// The statistics of an analysis, counted and written as vorlex-dump --stats writes them, and
// checked against the rows they count: every histogram holds each word row once, the symbol
// counts add up to the letters, the longest words have the greatest length, the scatter keeps
// every point or an even sample of exactly its limit.

#include <optional>
#include <string>
#include <string_view>

#include "InputChoices.h"
#include "rows/RowStore.h"

namespace vorlex::fuzz {

void CountStats(const RowStore& rows, std::u16string_view symbols,
                const std::optional<std::u16string>& error, InputChoices& choices);

}  // namespace vorlex::fuzz
