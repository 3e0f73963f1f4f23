// The statistics of the decoded records: a small dictionary whose every number is worked out by
// hand, the longest words among ties, a failure in block 4 and the sampled scatter's bound.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "stats/DictionaryStats.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

using Counts = std::map<std::uint32_t, std::uint64_t>;

Counts CountsOf(const Histogram& histogram) {
  Counts counts;
  histogram.ForEach([&](std::uint32_t value, std::uint64_t count) { counts[value] = count; });
  return counts;
}

std::vector<std::uint8_t> Records(std::initializer_list<std::vector<std::uint8_t>> records) {
  std::vector<std::uint8_t> body;
  for (const auto& record : records) body.insert(body.end(), record.begin(), record.end());
  return body;
}

const std::array<std::uint8_t, 12> kZeroBases{};
const std::u16string kAbc = u"abc";

// Block 1: "ab" (5 bytes, unknown 12 34) and "cab" (6 bytes, unknown 12 00).
// Block 2: a record of no data with x nibble 12 (0 letters, 3 bytes), one with x nibble 8 whose
// data spells no word (6 bytes, unknown AB CD), "cc" (5 bytes, unknown 01 00) and a record of
// two positions of which the second is refused ("c", 5 bytes, unknown 00 01).
ByteImage HandWorkedDictionary() {
  return WdbBuilder()
      .Bases(kZeroBases)
      .Symbols(kAbc)
      .Block(1, {0xC0, Records({EncodeWord(u"ab", kAbc, kZeroBases, 0x12, 0x34),
                                EncodeWord(u"cab", kAbc, kZeroBases, 0x12, 0x00)})})
      .Block(2, {0xA0, Records({{0xC2, 0x00, 0x00},
                                {0x80, 0xAB, 0xCD, 0x11, 0x22, 0x33},
                                EncodeWord(u"cc", kAbc, kZeroBases, 0x01, 0x00),
                                {0x01, 0x00, 0x01, 0x0B, 0x20}})})
      .Build();
}

TEST(DictionaryStats, EveryNumberOfTheHandWorkedDictionary) {
  const auto run = RunImage(HandWorkedDictionary());
  ASSERT_EQ(run->error, "");
  const DictionaryStats stats = CollectStats(run->out.rows, run->analysis.Symbols());

  EXPECT_EQ(stats.records, 6u);
  for (const BlockStats& block : stats.blocks) {
    const std::uint64_t records = block.block == 1 ? 2 : block.block == 2 ? 4 : 0;
    const std::uint64_t bytes = block.block == 1 ? 11 : block.block == 2 ? 19 : 0;
    EXPECT_EQ(block.records, records) << "block " << block.block;
    EXPECT_EQ(block.bytes, bytes) << "block " << block.block;
  }
  EXPECT_EQ(CountsOf(stats.letters), (Counts{{0, 2}, {1, 1}, {2, 2}, {3, 1}}));
  EXPECT_EQ(stats.longestLetters, 3u);
  EXPECT_EQ(stats.longest, std::vector<std::u16string>{u"cab"});
  ASSERT_EQ(stats.symbols.size(), 3u);
  const std::pair<char16_t, std::uint64_t> symbols[] = {{u'a', 2}, {u'b', 2}, {u'c', 4}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stats.symbols[i].symbol, symbols[i].first);
    EXPECT_EQ(stats.symbols[i].index, i + 1);
    EXPECT_EQ(stats.symbols[i].count, symbols[i].second);
  }
  EXPECT_EQ(CountsOf(stats.recordBytes), (Counts{{3, 1}, {5, 3}, {6, 2}}));
  EXPECT_EQ(CountsOf(stats.x), (Counts{{0x0, 4}, {0x8, 1}, {0xC, 1}}));
  EXPECT_EQ(CountsOf(stats.len), (Counts{{0, 1}, {1, 3}, {2, 2}}));
  EXPECT_EQ(CountsOf(stats.unknown[0]), (Counts{{0x00, 2}, {0x01, 1}, {0x12, 2}, {0xAB, 1}}));
  EXPECT_EQ(CountsOf(stats.unknown[1]), (Counts{{0x00, 3}, {0x01, 1}, {0x34, 1}, {0xCD, 1}}));
  const std::vector<std::pair<std::int32_t, std::uint32_t>> points = {
      {1, 0x3412}, {2, 0x0012}, {1, 0x0000}, {2, 0xCDAB}, {3, 0x0001}, {4, 0x0100}};
  ASSERT_EQ(stats.scatter.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(stats.scatter[i].recordNumber, points[i].first) << i;
    EXPECT_EQ(stats.scatter[i].value, points[i].second) << i;
  }
  EXPECT_FALSE(stats.scatterSampled);
}

TEST(DictionaryStats, LongestWordsAreTheFirstTenInListOrder) {
  // A longer word makes the earlier candidates go; of twelve words of its length the first ten
  // stay, whatever blocks they are in.
  std::vector<std::uint8_t> block1 = EncodeWord(u"ab", kAbc, kZeroBases);
  std::vector<std::uint8_t> block2;
  std::vector<std::u16string> expected;
  for (int i = 0; i < 12; ++i) {
    const std::u16string word = {u"abc"[i % 3], u"abc"[i / 3 % 3], u"abc"[i / 9]};
    const std::vector<std::uint8_t> record = EncodeWord(word, kAbc, kZeroBases);
    (i < 5 ? block1 : block2).insert((i < 5 ? block1 : block2).end(), record.begin(), record.end());
    if (i < 10) expected.push_back(word);
    const std::vector<std::uint8_t> shorter = EncodeWord(u"c", kAbc, kZeroBases);
    block2.insert(block2.end(), shorter.begin(), shorter.end());
  }
  const auto run = RunImage(WdbBuilder()
                                .Bases(kZeroBases)
                                .Symbols(kAbc)
                                .Block(1, {0xC0, block1})
                                .Block(2, {0xC0, block2})
                                .Build());
  ASSERT_EQ(run->error, "");
  const DictionaryStats stats = CollectStats(run->out.rows, run->analysis.Symbols());
  EXPECT_EQ(stats.longestLetters, 3u);
  EXPECT_EQ(stats.longest, expected);
}

TEST(DictionaryStats, AFailureInBlockFourCountsWhatWasDecoded) {
  // Block 4: two words, then a first byte the length rule refuses.
  std::vector<std::uint8_t> block4 = Records(
      {EncodeWord(u"ab", kAbc, kZeroBases), EncodeWord(u"abc", kAbc, kZeroBases), {0xC0, 0, 0}});
  const auto run = RunImage(WdbBuilder()
                                .Bases(kZeroBases)
                                .Symbols(kAbc)
                                .Block(1, {0xC0, EncodeWord(u"b", kAbc, kZeroBases)})
                                .Block(4, {0xC0, block4})
                                .Block(6, {0xC0, EncodeWord(u"c", kAbc, kZeroBases)})
                                .Build());
  ASSERT_NE(run->error, "");
  const DictionaryStats stats = CollectStats(run->out.rows, run->analysis.Symbols());
  EXPECT_EQ(stats.records, 3u);
  EXPECT_EQ(stats.blocks[0].records, 1u);
  EXPECT_EQ(stats.blocks[3].records, 2u);
  EXPECT_EQ(stats.blocks[3].bytes, block4.size());
  for (std::size_t block = 4; block < stats.blocks.size(); ++block) {
    EXPECT_EQ(stats.blocks[block].records, 0u) << block + 1;
    EXPECT_EQ(stats.blocks[block].bytes, 0u) << block + 1;
  }
  EXPECT_EQ(CountsOf(stats.letters), (Counts{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(stats.longest, std::vector<std::u16string>{u"abc"});
  EXPECT_EQ(stats.symbols[2].count, 1u);  // the "c" of block 6 was never reached
  EXPECT_EQ(stats.x.Total(), 3u);
}

TEST(DictionaryStats, NoRecordsLeaveEveryHistogramEmpty) {
  // A header that fails, and an unsupported format whose blocks are never split.
  for (const ByteImage& image :
       {ByteImage(40, 0), WdbBuilder()
                              .Bases({1})
                              .Symbols(kAbc)
                              .Block(1, {0xC0, EncodeWord(u"ab", kAbc, kZeroBases)})
                              .Build()}) {
    const auto run = RunImage(image);
    const DictionaryStats stats = CollectStats(run->out.rows, run->analysis.Symbols());
    EXPECT_EQ(stats.records, 0u);
    EXPECT_TRUE(stats.letters.Empty());
    EXPECT_TRUE(stats.recordBytes.Empty());
    EXPECT_TRUE(stats.longest.empty());
    EXPECT_TRUE(stats.scatter.empty());
    for (const SymbolStats& symbol : stats.symbols) EXPECT_EQ(symbol.count, 0u);
  }
}

TEST(DictionaryStats, TheScatterIsAnEvenSampleAboveItsLimit) {
  const auto run = RunImage(SyntheticDictionary(2 << 20));
  ASSERT_EQ(run->error, "");
  const DictionaryStats full = CollectStats(run->out.rows, run->analysis.Symbols(),
                                            {.scatter = true, .scatterLimit = 1u << 30});
  ASSERT_GT(full.records, kScatterPointLimit);
  ASSERT_EQ(full.scatter.size(), full.records);
  EXPECT_FALSE(full.scatterSampled);

  const DictionaryStats sampled = CollectStats(run->out.rows, run->analysis.Symbols());
  EXPECT_TRUE(sampled.scatterSampled);
  ASSERT_EQ(sampled.scatter.size(), kScatterPointLimit);
  // Point k is record k * total / limit (rounded up) of the full scatter: spread evenly from the
  // first record to the last.
  for (std::size_t k : {std::size_t{0}, kScatterPointLimit / 3, kScatterPointLimit - 1}) {
    const std::uint64_t record = (k * full.records + kScatterPointLimit - 1) / kScatterPointLimit;
    EXPECT_EQ(sampled.scatter[k].recordNumber, full.scatter[record].recordNumber) << k;
    EXPECT_EQ(sampled.scatter[k].value, full.scatter[record].value) << k;
  }
  // Without the scatter, nothing is kept for it.
  EXPECT_TRUE(
      CollectStats(run->out.rows, run->analysis.Symbols(), {.scatter = false}).scatter.empty());
}

// vorlex-dump --stats of an image: its standard output and exit status.
std::pair<std::string, int> DumpStats(const ByteImage& image, const std::string& name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("vorlex-stats-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  const std::string command = std::string("LANGUAGE= LANG=C.UTF-8 ") + VORLEX_DUMP + " --stats " +
                              file.string() + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  std::filesystem::remove(file);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Compares with tests/data/<name>.json; VORLEX_UPDATE_GOLDEN=1 writes it anew instead.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path golden = std::filesystem::path(VORLEX_TEST_DATA) / (name + ".json");
  if (std::getenv("VORLEX_UPDATE_GOLDEN") != nullptr) std::ofstream(golden) << actual;
  std::ifstream in(golden, std::ios::binary);
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden file " << golden;
}

TEST(DumpStats, GoldenJson) {
  const auto [handWorked, status] = DumpStats(HandWorkedDictionary(), "hand-worked");
  EXPECT_EQ(status, 0);
  ExpectGolden("stats-hand-worked", handWorked);

  // A failure in block 4: what was decoded, and the message; exit status 1 as in every form.
  // Symbols that JSON escapes.
  const std::u16string symbols = u"a\"\x01";
  std::vector<std::uint8_t> block4 = EncodeWord(u"a\"", symbols, kZeroBases);
  block4.insert(block4.end(), {0xC0, 0x00, 0x00});
  const auto [failed, failedStatus] =
      DumpStats(WdbBuilder()
                    .Bases(kZeroBases)
                    .Symbols(symbols)
                    .Block(1, {0xC0, EncodeWord(u"\x01", symbols, kZeroBases)})
                    .Block(4, {0xC0, block4})
                    .Build(),
                "block-4");
  EXPECT_EQ(failedStatus, 1);
  ExpectGolden("stats-failure-in-block-4", failed);
}

}  // namespace
}  // namespace vorlex::testing
