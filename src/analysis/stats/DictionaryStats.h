#pragma once
// The shape of a dictionary as numbers: what its decoded records hold, counted over the word
// rows of an analysis (block header rows left out; after a failure, over what was decoded).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/WdbLayout.h"
#include "stats/Histogram.h"

namespace vorlex {

class RowStore;

// The bytes of a record header after its first byte: shown as "unknown", not interpreted.
inline constexpr std::uint32_t kUnknownByteCount = kRecordHeaderSize - 1;

struct BlockStats {
  int block = 0;              // 1 to kBlockCount
  std::uint64_t records = 0;  // word rows
  std::uint64_t bytes = 0;    // bytes of the body (0 for a block the analysis never reached)
};

struct SymbolStats {
  char16_t symbol = 0;
  std::uint32_t index = 0;  // the place in the symbol table, from 1 as records count it
  std::uint64_t count = 0;  // how often records decode to it
};

// One point of the scatter: the record's number within its block against the value of its
// unknown bytes read as a little-endian number.
struct UnknownPoint {
  std::int32_t recordNumber = 0;
  std::uint32_t value = 0;
};

// The longest words kept: the first ones in list order among those of the greatest length.
inline constexpr std::size_t kLongestWordCount = 10;
// The scatter keeps at most this many points, spread evenly over the records.
inline constexpr std::size_t kScatterPointLimit = 100'000;

struct StatsOptions {
  bool scatter = true;  // collect the scatter's points
  std::size_t scatterLimit = kScatterPointLimit;
};

struct DictionaryStats {
  std::array<BlockStats, kBlockCount> blocks{};
  std::uint64_t records = 0;
  Histogram letters;  // word length in UTF-16 code units of the decoded text
  std::uint32_t longestLetters = 0;
  std::vector<std::u16string> longest;  // at most kLongestWordCount
  std::vector<SymbolStats> symbols;     // every symbol of the table, in table order
  Histogram recordBytes;                // record length, header included
  Histogram x;
  Histogram len;
  std::array<Histogram, kUnknownByteCount> unknown;  // per unknown byte, its values
  std::vector<UnknownPoint> scatter;  // in record order; every record's point unless sampled
  bool scatterSampled = false;        // the scatter holds an even sample of the records' points
};

// Counts the word rows of `rows` in one pass; `symbols` is the symbol text the words were
// decoded with. Memory beyond the result's histograms is the scatter's, bounded by its limit.
DictionaryStats CollectStats(const RowStore& rows, std::u16string_view symbols,
                             const StatsOptions& options = {});

}  // namespace vorlex
