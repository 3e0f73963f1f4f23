/*
 * Gathers the statistics of the word list in one pass over its records. The records are totalled
 * beforehand, because the spacing of the scatter sample depends on the total; each block then
 * feeds the counters record by record. Symbol counts and the places of the longest words stay in
 * the collector until its Finish, which must follow the last block. Only the longest words are
 * decoded to text, so the block rows their places point to must stay in place until then.
 */
#include "stats/DictionaryStats.h"

#include <algorithm>
#include <span>

#include "rows/RowStore.h"

namespace vorlex {

namespace {

// Keeps `limit` of `total` points spread evenly: point k of the sample is point
// ceil(k * total / limit), the first point included.
class EvenSample {
 public:
  EvenSample(std::uint64_t total, std::uint64_t limit) : total_(total), limit_(limit) {}
  bool Sampled() const { return total_ > limit_; }
  // With total 10 and limit 4, i * 4 % 10 is below 4 for i = 0, 3, 5 and 8, so exactly four points
  // are taken. The remainder never divides by zero, since sampling implies a total above the
  // limit. A limit of 0 takes nothing from a non-empty list.
  bool Takes(std::uint64_t i) const { return !Sampled() || i * limit_ % total_ < limit_; }

 private:
  std::uint64_t total_;
  std::uint64_t limit_;
};

struct RecordPlace {
  const BlockRows* block;
  std::size_t record;
};

class StatsCollector {
 public:
  // Keeps references to `stats` and `options`, which must outlive the collector. Slot 0 of the
  // symbol counts is spare, as symbol indexes start at 1.
  StatsCollector(DictionaryStats& stats, std::size_t symbolCount, const StatsOptions& options,
                 std::uint64_t total)
      : stats_(stats),
        symbolCounts_(symbolCount + 1, 0),
        options_(options),
        sample_(total, options.scatterLimit) {
    if (options_.scatter)
      stats_.scatter.reserve(std::min<std::uint64_t>(total, options.scatterLimit));
    stats_.scatterSampled = options_.scatter && sample_.Sampled();
  }

  void Block(const BlockRows& rows) {
    const BlockRecords& index = *rows.index;
    BlockStats& block = stats_.blocks[static_cast<std::size_t>(index.Block() - 1)];
    // Adds instead of assigning, so several entries with the same block number accumulate.
    block.records += rows.records;
    block.bytes += index.BodyEnd() - index.BodyStart();
    for (std::size_t record = 0; record < rows.records; ++record) Record(rows, record);
  }

  // `symbols` must be as long as the symbol count given to the constructor, which sized the table
  // read here.
  void Finish(std::u16string_view symbols) {
    for (std::size_t i = 0; i < symbols.size(); ++i)
      stats_.symbols.push_back(
          {symbols[i], static_cast<std::uint32_t>(i + 1), symbolCounts_[i + 1]});
    for (const RecordPlace& place : longest_) stats_.longest.push_back(Word(place));
  }

 private:
  void Record(const BlockRows& rows, std::size_t record) {
    const BlockRecords& index = *rows.index;
    const std::uint32_t start = index.Start(record);
    const std::uint32_t end = index.End(record);
    const std::uint8_t* bytes = rows.source->ByteAddress(start);
    const std::uint8_t first = bytes[0];
    stats_.x.Add(XNibble(first));
    stats_.len.Add(LenNibble(first));
    stats_.recordBytes.Add(end - start);
    // A record shorter than the header ends the header early: its missing bytes enter no histogram
    // and leave zeros in `value`, and no bytes remain for the word.
    const std::uint32_t headerEnd = std::min(kRecordHeaderSize, end - start);
    std::uint32_t value = 0;
    for (std::uint32_t k = 1; k < headerEnd; ++k) {
      stats_.unknown[k - 1].Add(bytes[k]);
      // The first byte after the nibbles is the lowest: 0x34 followed by 0x12 gives 0x1234.
      value |= std::uint32_t{bytes[k]} << (8 * (k - 1));
    }
    std::uint32_t letters = 0;
    // A record whose x does not decode to a word counts as 0 letters and still enters the letters
    // histogram.
    if (DecodesWord(XNibble(first)))
      rows.source->ForEachSymbolIndex(
          std::span<const std::uint8_t>(bytes + headerEnd, end - start - headerEnd),
          [&](std::size_t symbol) {
            // An index beyond the symbol text has no counter but still counts as a letter.
            if (symbol < symbolCounts_.size()) ++symbolCounts_[symbol];
            ++letters;
          },
          [] {});
    stats_.letters.Add(letters);
    Longest(letters, {&rows, record});
    // `records` is still the zero-based number of this record across all blocks, as the sample
    // expects, so it is raised only afterwards.
    if (options_.scatter && sample_.Takes(stats_.records))
      stats_.scatter.push_back({static_cast<std::int32_t>(record + 1), value});
    ++stats_.records;
  }

  // Keeps the places of the records that share the greatest length, in list order, up to
  // kLongestWordCount: lengths 5, 7, 7, 6 leave the two 7s. The test for an empty list admits the
  // first record even with 0 letters.
  void Longest(std::uint32_t letters, RecordPlace place) {
    if (letters > stats_.longestLetters || longest_.empty()) {
      stats_.longestLetters = letters;
      longest_.clear();
    } else if (letters < stats_.longestLetters || longest_.size() == kLongestWordCount) {
      return;
    }
    longest_.push_back(place);
  }

  static std::u16string Word(const RecordPlace& place) {
    const BlockRecords& index = *place.block->index;
    const std::uint32_t start = index.Start(place.record);
    const std::uint32_t end = index.End(place.record);
    return place.block->source->Decode(place.block->source->WordData(start, end), [] {});
  }

  DictionaryStats& stats_;
  std::vector<std::uint64_t> symbolCounts_;  // by symbol index from 1
  const StatsOptions& options_;
  EvenSample sample_;
  std::vector<RecordPlace> longest_;
};

}  // namespace

DictionaryStats CollectStats(const RowStore& rows, std::u16string_view symbols,
                             const StatsOptions& options) {
  DictionaryStats stats;
  // Numbers every block up front, so that one without rows still appears under its number.
  for (int block = 0; block < kBlockCount; ++block)
    stats.blocks[static_cast<std::size_t>(block)].block = block + 1;
  std::uint64_t total = 0;
  for (const BlockRows& block : rows.Blocks()) total += block.records;
  StatsCollector collector(stats, symbols.size(), options, total);
  for (const BlockRows& block : rows.Blocks()) collector.Block(block);
  collector.Finish(symbols);
  return stats;
}

}  // namespace vorlex
