#pragma once
// The word list as its consumers read it: every cell of every row, the order after a column
// click or from the header's menu (over all rows or over the rows the find bar keeps) and the
// find bar's matcher.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "InputChoices.h"
#include "rows/RowStore.h"

namespace vorlex::fuzz {

// Every cell of every row, each row's record inside the image, its numbers in order, and the
// store's answers about a row (all cells at once, its bytes, the largest numbers) agreeing with
// its cells.
void ReadRows(const RowStore& rows, std::size_t imageSize);

// Looks for a word taken from a row's decoded cell, and for a record's bytes as hex text: the row
// they were taken from must match, and the matcher's answer for all rows must agree with its
// answer row by row. Returns the flags of the rows the word matched, for the find filter.
std::vector<bool> FindWord(const RowStore& rows, InputChoices& choices);

// One click on a column header chosen by `choices`, over every row or, when `shown` is not
// empty, over the rows it flags (the find bar's filter): the result holds every row shown once,
// and since the second sort is by "blk", the blocks come in ascending order. `direct`: the rows
// are read without their cells where they can be (the decoded words by their symbols, the byte
// columns by their bytes, the blocks by their places), as the window and vorlex-dump sort them.
std::vector<std::uint32_t> ClickColumn(const RowStore& rows, const std::vector<bool>& shown,
                                       int column, bool direct);

// A sort from the header's menu, its column, direction and grouping chosen by `choices`, over
// every row or those `shown` flags, the rows read without their cells on some runs: the rows
// kept, in the column's order (numbers by value) and stable, and with the blocks kept together,
// grouped in block order behind their own rows.
void SortFromMenu(const RowStore& rows, const std::vector<bool>& shown, InputChoices& choices);

}  // namespace vorlex::fuzz
