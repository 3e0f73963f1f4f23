#include "RowChecks.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Require.h"
#include "format/WdbLayout.h"
#include "rows/RowMatcher.h"
#include "rows/RowOrder.h"
#include "rows/TextCollator.h"
#include "rows/WordRow.h"

namespace vorlex::fuzz {

namespace {

// Words looked for are at most this long.
constexpr std::size_t kMaxWordLength = 8;

// What the user looks for, and whether the row it was taken from must match it.
struct Sought {
  std::u16string word;
  bool fromRow = true;
  FindMode mode = FindMode::kWords;  // bytes for the hex forms
};

// A part of the row's decoded cell, or its record's first bytes in the hex form a user types.
Sought WordOf(const RowStore& rows, std::uint32_t row, InputChoices& choices) {
  // A block header row's full hex cell holds no bytes.
  const bool asHex = choices.Flag() && !rows.Row(row).blockHeader;
  const std::u16string cell = rows.Cell(row, asHex ? kColumnFullHex : kColumnDecoded);
  if (cell.empty()) return {};
  if (asHex) {
    const std::size_t bytes = 1 + choices.Below(std::min<std::size_t>(cell.size() / 3, 4));
    // "5A 7E" as the cell shows it, or with a blank inside a byte ("5 A7E"), which is no hex,
    // or one byte's digits swapped ("A5"), which the row need not hold.
    if (choices.Flag()) {
      std::u16string spaced = cell.substr(0, 3 * bytes - 1);
      if (!choices.Flag()) return {spaced, true, FindMode::kBytes};
      const std::size_t at = spaced.size() > 2 ? 1 : 0;
      std::swap(spaced[at], spaced[at + 1]);
      return {spaced, false, FindMode::kBytes};
    }
    // "5A 7E " without its blanks, in lowercase on some runs: "5a7e".
    std::u16string digits;
    const bool lower = choices.Flag();
    for (std::size_t i = 0; i < bytes * 3; ++i) {
      const char16_t c = cell[i];
      if (c == u' ') continue;
      digits += lower && c >= u'A' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    return {digits, true, FindMode::kBytes};
  }
  const std::size_t from = choices.Below(cell.size());
  const std::size_t length = 1 + choices.Below(std::min(kMaxWordLength, cell.size() - from));
  return {cell.substr(from, length)};
}

// The columns shown on request: "letters" the decoded cell's length, "offset" the record's
// offset, "bytes" its length; and every column's cell the same when asked with others.
void CheckShownOnRequest(const RowStore& rows, std::size_t i) {
  const WordRow row = rows.Row(i);
  Require(NumberKey(rows.Cell(i, kColumnOffset), kColumnOffset) == row.start + std::uint64_t{1},
          "the offset cell");
  if (!row.blockHeader) {
    const std::size_t letters = rows.Cell(i, kColumnDecoded).size();
    Require(NumberKey(rows.Cell(i, kColumnLetters), kColumnLetters) == letters + 1,
            "the letters cell");
    Require(NumberKey(rows.Cell(i, kColumnBytes), kColumnBytes) == row.end - row.start + 1u,
            "the bytes cell");
  }
  std::vector<int> backwards(kAllColumnCount);
  for (int c = 0; c < kAllColumnCount; ++c) backwards[c] = kAllColumnCount - 1 - c;
  const RowStore::ChosenCells chosen = rows.Cells(i, backwards);
  Require(chosen.count == backwards.size(), "a cell for each chosen column");
  for (std::size_t k = 0; k < chosen.count; ++k)
    Require(chosen.cells[k] == rows.Cell(i, backwards[k]), "chosen cells against each cell");
}

// Whether row a's cell goes before row b's in the column's ascending order from the menu: number
// columns by value, any other by the compare rule.
bool MenuLess(const RowStore& rows, std::uint32_t a, std::uint32_t b, int column,
              const TextCollator& collator) {
  if (IsNumberColumn(column))
    return NumberKey(rows.Cell(a, column), column) < NumberKey(rows.Cell(b, column), column);
  return CompareCells(rows.Cell(a, column), rows.Cell(b, column), column, collator) < 0;
}

const TextCollator& EnvironmentCollator() {
  static const TextCollator collator;  // the environment's, as the window's
  return collator;
}

std::vector<std::uint32_t> ShownRows(const RowStore& rows, const std::vector<bool>& shown) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t row = 0; row < rows.Size(); ++row)
    if (shown.empty() || shown[row]) order.push_back(row);
  return order;
}

void RequireSameRows(std::vector<std::uint32_t> sorted, const std::vector<std::uint32_t>& before) {
  std::sort(sorted.begin(), sorted.end());
  Require(sorted == before, "a sort keeps every row shown once");
}

}  // namespace

void ReadRows(const RowStore& rows, std::size_t imageSize) {
  std::int32_t largestNumber = 0;
  std::int32_t largestRecord = 0;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    const WordRow row = rows.Row(i);
    Require(row.number == static_cast<std::int32_t>(i + 1), "row numbers in the order added");
    Require(row.block >= 1 && row.block <= kBlockCount, "block number of a row");
    Require(row.start < row.end && row.end <= imageSize, "record inside the image");
    const RowStore::ByteRange bytes = rows.Bytes(i);
    Require(bytes.start == row.start && bytes.end == row.end, "a row's bytes");
    const RowStore::RowCells cells = rows.Cells(i);
    for (int column = 0; column < kColumnCount; ++column)
      Require(cells[static_cast<std::size_t>(column)] == rows.Cell(i, column),
              "all cells of a row against each cell");
    if (!row.blockHeader) {
      const std::size_t hexLength = cells[kColumnFullHex].size();
      Require(hexLength == 3 * std::size_t{row.end - row.start}, "full hex of a record");
    }
    CheckShownOnRequest(rows, i);
    largestNumber = std::max(largestNumber, row.number);
    largestRecord = std::max(largestRecord, row.recordNumber);
  }
  Require(rows.LargestNumber() == largestNumber, "the largest row number");
  Require(rows.LargestRecordNumber() == largestRecord, "the largest record number");
}

std::vector<bool> FindWord(const RowStore& rows, InputChoices& choices) {
  if (rows.Size() == 0) return {};
  const auto row = static_cast<std::uint32_t>(choices.Below(rows.Size()));
  const Sought sought = WordOf(rows, row, choices);
  const std::u16string& word = sought.word;
  const RowMatcher matcher(word, sought.mode);
  const bool nothingSought =
      sought.mode == FindMode::kWords ? word.empty() : !RowMatcher::SpacedHex(word).has_value();
  Require(matcher.Empty() == nothingSought, "a matcher is empty when there is nothing to seek");
  const std::vector<bool> matches = matcher.MatchAll(rows);
  Require(matches.size() == rows.Size(), "a flag per row");
  for (std::uint32_t i = 0; i < rows.Size(); ++i)
    Require(matches[i] == matcher.Matches(rows, i), "all rows matched against each row");
  // Typing the last character: the matches narrowed from those of the shorter text are the
  // matches of a whole search.
  if (word.size() > 1) {
    const RowMatcher shorter(std::u16string_view(word).substr(0, word.size() - 1), sought.mode);
    if (matcher.Narrows(shorter))
      Require(matcher.MatchAmong(rows, shorter.MatchAll(rows)) == matches,
              "narrowed matches are those of a whole search");
  }
  if (!word.empty() && sought.fromRow && !rows.Row(row).blockHeader)
    Require(matches[row], "the row a word was taken from matches it");
  return matches;
}

std::vector<std::uint32_t> ClickColumn(const RowStore& rows, const std::vector<bool>& shown,
                                       int column, bool direct) {
  const TextCollator& collator = EnvironmentCollator();
  std::vector<std::uint32_t> order = ShownRows(rows, shown);
  const std::vector<std::uint32_t> before = order;
  RowOrder rowOrder(collator);
  if (direct) ReadRowsDirectly(rowOrder, rows);
  rowOrder.ColumnClick(
      order, [&rows](std::uint32_t row, int c) { return rows.Cell(row, c); }, column);
  Require(rowOrder.SortColumn() == kColumnBlock, "the last sort is by block");
  RequireSameRows(order, before);
  for (std::size_t i = 1; i < order.size(); ++i) {
    const WordRow previous = rows.Row(order[i - 1]);
    const WordRow row = rows.Row(order[i]);
    Require(previous.block <= row.block, "rows ordered by block");
    // Within a block the first sort's order stays: no row sorts before the one ahead of it by
    // the compare rule, whatever keys the sort made.
    if (previous.block == row.block)
      Require(CompareCells(rows.Cell(order[i], column), rows.Cell(order[i - 1], column), column,
                           collator) >= 0,
              "rows of a block in the clicked column's order");
  }
  return order;
}

void SortFromMenu(const RowStore& rows, const std::vector<bool>& shown, InputChoices& choices) {
  const TextCollator& collator = EnvironmentCollator();
  SortChoice choice;
  choice.column = static_cast<int>(choices.Below(kAllColumnCount));
  if (choices.Flag()) choice.direction = SortDirection::kDescending;
  choice.blocksTogether = choices.Flag();
  std::vector<std::uint32_t> order = ShownRows(rows, shown);
  // A stable sort keeps rows that compare equal in the order they were in before it.
  std::vector<std::uint32_t> placeBefore(rows.Size());
  for (std::size_t i = 0; i < order.size(); ++i)
    placeBefore[order[i]] = static_cast<std::uint32_t>(i);
  const std::vector<std::uint32_t> before = order;
  RowOrder rowOrder(collator);
  if (choices.Flag()) ReadRowsDirectly(rowOrder, rows);
  rowOrder.SortFromMenu(
      order, [&rows](std::uint32_t row, int c) { return rows.Cell(row, c); }, choice);
  RequireSameRows(order, before);
  const bool descending = choice.direction == SortDirection::kDescending;
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    return descending ? MenuLess(rows, b, a, choice.column, collator)
                      : MenuLess(rows, a, b, choice.column, collator);
  };
  // Of the rows sorted together, each pair of neighbours in order, and equal ones in their
  // order before the sort.
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::uint32_t previous = kNone;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t row = order[i];
    const WordRow current = rows.Row(row);
    if (choice.blocksTogether) {
      if (i > 0) {
        const WordRow ahead = rows.Row(order[i - 1]);
        Require(
            ahead.block < current.block || (ahead.block == current.block && !current.blockHeader),
            "blocks kept together in block order, each block's own row first");
        if (ahead.block != current.block) previous = kNone;
      }
      if (current.blockHeader) continue;
    }
    if (previous != kNone) {
      Require(!less(row, previous), "rows in the chosen order");
      if (!less(previous, row))
        Require(placeBefore[previous] < placeBefore[row], "equal rows keep their order");
    }
    previous = row;
  }
}

}  // namespace vorlex::fuzz
