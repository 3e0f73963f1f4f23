/*
 * Cross-checks the dictionary statistics of one fuzz run against the rows and the symbol table
 * they were collected from. CountStats draws the options from the fuzz input, collects the
 * statistics once, and hands that one result to the four checks and then to the JSON writer. The
 * checks only read it, and each disagreement goes to Require with the rule that was broken.
 */
#include "StatsChecks.h"

#include <algorithm>
#include <cstdint>

#include "Require.h"
#include "WriterChecks.h"
#include "stats/DictionaryStats.h"

namespace vorlex::fuzz {

namespace {

// Summed from the row store's own blocks, so the expected count does not rest on the statistics
// being checked.
std::uint64_t WordRows(const RowStore& rows) {
  std::uint64_t records = 0;
  for (const BlockRows& block : rows.Blocks()) records += block.records;
  return records;
}

void CheckCounts(const DictionaryStats& stats, std::uint64_t records) {
  std::uint64_t inBlocks = 0;
  for (const BlockStats& block : stats.blocks) inBlocks += block.records;
  Require(stats.records == records && inBlocks == records, "statistics count every word row");
  for (const Histogram* histogram : {&stats.letters, &stats.recordBytes, &stats.x, &stats.len})
    Require(histogram->Total() == records, "a histogram holds each word row once");
  // A record shorter than its header has fewer unknown bytes, never more.
  std::uint64_t previous = records;
  // For 10 records, totals of 10, 7, 7 and 2 pass, while 10, 7 and 8 fail at the 8.
  for (const Histogram& unknown : stats.unknown) {
    Require(unknown.Total() <= previous, "fewer records reach each later unknown byte");
    previous = unknown.Total();
  }
}

void CheckLetters(const DictionaryStats& stats, std::u16string_view symbols) {
  std::uint64_t letters = 0;
  // The histogram maps a word length to the number of words that have it: three words of 2 letters
  // and one of 5 make 11 letters, and the symbol counts below have to reach the same 11.
  stats.letters.ForEach(
      [&](std::uint32_t value, std::uint64_t count) { letters += value * count; });
  std::uint64_t counted = 0;
  Require(stats.symbols.size() == symbols.size(), "a count for every symbol of the table");
  for (std::size_t i = 0; i < stats.symbols.size(); ++i) {
    Require(stats.symbols[i].symbol == symbols[i] && stats.symbols[i].index == i + 1,
            "symbol counts in table order");
    counted += stats.symbols[i].count;
  }
  Require(counted == letters, "every decoded letter counted for its symbol");
}

void CheckLongest(const DictionaryStats& stats) {
  if (stats.records == 0) {
    Require(stats.longest.empty(), "no longest word without records");
    return;
  }
  // End() is one past the greatest length counted, so a longest word of 12 letters needs an End()
  // of 13.
  Require(stats.letters.End() == stats.longestLetters + 1, "the longest length is the greatest");
  const std::uint64_t ofThatLength = stats.letters.Count(stats.longestLetters);
  Require(stats.longest.size() == std::min<std::uint64_t>(ofThatLength, kLongestWordCount),
          "the longest words kept");
  for (const std::u16string& word : stats.longest)
    Require(word.size() == stats.longestLetters, "a longest word has the longest length");
}

void CheckScatter(const DictionaryStats& stats, const StatsOptions& options) {
  if (!options.scatter) {
    Require(stats.scatter.empty() && !stats.scatterSampled, "no scatter when not asked");
    return;
  }
  const std::uint64_t expected = std::min<std::uint64_t>(stats.records, options.scatterLimit);
  Require(stats.scatter.size() == expected, "the scatter keeps its limit of points");
  Require(stats.scatterSampled == (stats.records > options.scatterLimit), "a sample when over");
  for (const UnknownPoint& point : stats.scatter)
    Require(point.recordNumber >= 1, "scatter points numbered from 1");
}

}  // namespace

void CountStats(const RowStore& rows, std::u16string_view symbols,
                const std::optional<std::u16string>& error, InputChoices& choices) {
  StatsOptions options;
  options.scatter = choices.Flag();
  // A limit of 1 to 64 is low enough for a small dictionary to exceed, which reaches the sampled
  // case in CheckScatter. Otherwise the default limit stands.
  if (choices.Flag()) options.scatterLimit = 1 + choices.Below(64);
  const DictionaryStats stats = CollectStats(rows, symbols, options);
  CheckCounts(stats, WordRows(rows));
  CheckLetters(stats, symbols);
  CheckLongest(stats);
  CheckScatter(stats, options);
  WriteStats(stats, error);
}

}  // namespace vorlex::fuzz
