#pragma once
// Writes a dictionary's statistics as the JSON object of vorlex-dump --stats.

#include <optional>
#include <string>

#include "stats/DictionaryStats.h"
#include "writers/Utf8Output.h"

namespace vorlex::cli {

class StatsWriter {
 public:
  StatsWriter(Utf8Output& out, const DictionaryStats& stats) : out_(out), stats_(stats) {}

  // {"blocks", "letters", "longest", "symbols", "record_bytes", "x", "len", "unknown",
  // "error"}: histograms as objects whose keys are the values that occur, ascending.
  void Json(const std::optional<std::u16string>& error);

 private:
  void Blocks();
  void Longest();
  void Symbols();
  void Unknown();
  // A histogram as {"key": count, ...}; `digits` 0 writes keys in decimal, else in that many
  // hex digits.
  void HistogramObject(const Histogram& histogram, int digits);

  Utf8Output& out_;
  const DictionaryStats& stats_;
};

}  // namespace vorlex::cli
