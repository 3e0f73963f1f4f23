// Comparing two dictionaries in the engine: the pairing of records by the k-th occurrence of
// their words against a plain reference over lists full of repeated words, the order of the
// differences, the parts that make a pair changed, and the header fields (absent, format or
// bases, symbols removed and added).

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

#include "AnalysisRun.h"
#include "ComparePairs.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "compare/DictionaryComparison.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

// The result names rows by their index, so the two runs must be kept for as long as the words and
// numbers of those rows are to be looked up.
DictionaryComparison Compare(const AnalysisRun& a, const AnalysisRun& b, bool listSame = false) {
  return CompareDictionaries({a.analysis, a.out.rows}, {b.analysis, b.out.rows},
                             {.listSame = listSame});
}

// Each difference as "change word rowA rowB" with the rows' "#" cells.
std::vector<std::string> Described(const AnalysisRun& a, const AnalysisRun& b,
                                   const DictionaryComparison& comparison) {
  // Indexed by the numeric value of WordChange, so the texts must stay in the order of its
  // enumerators.
  static const char* const kChanges[] = {"removed", "added", "changed", "same"};
  std::vector<std::string> lines;
  for (const WordDifference& d : comparison.words) {
    // An added word has no row in A, so its text comes from B; every other kind of difference is
    // read from A.
    const AnalysisRun& side = d.a != kNoRow ? a : b;
    const std::uint32_t row = d.a != kNoRow ? d.a : d.b;
    std::string line = std::string(kChanges[static_cast<int>(d.change)]) + " " +
                       Utf16ToUtf8(side.out.rows.Cell(row, kColumnDecoded));
    line += " " + (d.a == kNoRow ? "-" : Utf16ToUtf8(a.out.rows.Cell(d.a, kColumnNumber)));
    line += " " + (d.b == kNoRow ? "-" : Utf16ToUtf8(b.out.rows.Cell(d.b, kColumnNumber)));
    if (d.parts != 0) line += " parts " + std::to_string(d.parts);
    lines.push_back(line);
  }
  return lines;
}

// The k-th occurrence rule worked out plainly: a queue of A's rows per word.
std::vector<std::string> ReferencePairing(const std::vector<std::u16string>& a,
                                          const std::vector<std::u16string>& b) {
  // Example: A is x y x and B is x x x. B's first x takes A's row 0 and its second takes row 2,
  // while the third finds the queue empty and is added. The y in row 1 is left without a partner
  // and is removed.
  std::map<std::u16string, std::deque<std::size_t>> rowsOfA;
  for (std::size_t i = 0; i < a.size(); ++i) rowsOfA[a[i]].push_back(i);
  std::vector<std::size_t> partnerOfA(a.size(), SIZE_MAX);
  std::vector<std::string> added;
  for (std::size_t j = 0; j < b.size(); ++j) {
    // The lookup creates an empty queue for a word that A does not have, so an unknown word and a
    // used-up one are treated alike.
    auto& queue = rowsOfA[b[j]];
    if (queue.empty()) {
      added.push_back("added " + Utf16ToUtf8(b[j]) + " - " + std::to_string(j));
      continue;
    }
    // Taking the front hands out A's rows in ascending order, which is what makes the k-th
    // occurrence in B meet the k-th in A.
    partnerOfA[queue.front()] = j;
    queue.pop_front();
  }
  std::vector<std::string> lines;
  // A's rows come first in their own order and B's additions follow in theirs. The lists are
  // compared as a whole, so this also fixes the order in which the comparison must report.
  for (std::size_t i = 0; i < a.size(); ++i)
    lines.push_back((partnerOfA[i] == SIZE_MAX ? "removed " : "same ") + Utf16ToUtf8(a[i]) + " " +
                    std::to_string(i) + " " +
                    (partnerOfA[i] == SIZE_MAX ? "-" : std::to_string(partnerOfA[i])));
  lines.insert(lines.end(), added.begin(), added.end());
  return lines;
}

// The same lines from the comparison, rows counted among the word rows from 0; a changed pair
// is a pair too.
std::vector<std::string> PairingOf(const AnalysisRun& a, const AnalysisRun& b,
                                   const DictionaryComparison& comparison) {
  auto wordPlaces = [](const RowStore& rows) {
    // Maps a row's index in the store to its place among the word rows. Title rows are passed
    // over: if row 0 is a title, row 1 gets place 0. The size is read before the insertion, so the
    // places count up from 0.
    std::map<std::uint32_t, std::size_t> places;
    rows.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
      places.emplace(static_cast<std::uint32_t>(row), places.size());
    });
    return places;
  };
  const auto placesA = wordPlaces(a.out.rows), placesB = wordPlaces(b.out.rows);
  std::vector<std::string> lines;
  for (const WordDifference& d : comparison.words) {
    const bool added = d.change == WordChange::kAdded;
    // The reference knows words alone and cannot tell a changed pair from an equal one, so both
    // are written as "same" here.
    lines.push_back(std::string(added                              ? "added "
                                : d.change == WordChange::kRemoved ? "removed "
                                                                   : "same ") +
                    Utf16ToUtf8((added ? b : a).out.rows.Cell(added ? d.b : d.a, kColumnDecoded)) +
                    " " + (d.a == kNoRow ? "-" : std::to_string(placesA.at(d.a))) + " " +
                    (d.b == kNoRow ? "-" : std::to_string(placesB.at(d.b))));
  }
  return lines;
}

// Words from a small stock, so that most of them repeat many times.
std::vector<std::u16string> RepeatingWords(std::size_t count, std::uint32_t seed) {
  // The stock does not depend on the seed, so 3000 draws from 40 words repeat each one about 75
  // times on average.
  const std::vector<std::u16string> stock = SyntheticWords(40, 7);
  std::mt19937 random(seed);
  std::vector<std::u16string> words;
  // The remainder is used in place of a library distribution because the sequence of mt19937 is
  // fixed by the standard, while the results of distributions may differ between libraries.
  for (std::size_t i = 0; i < count; ++i) words.push_back(stock[random() % stock.size()]);
  return words;
}

TEST(CompareDictionaries, PairsTheKthOccurrenceOfEachWordAsAPlainReferenceDoes) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    const std::vector<std::u16string> wordsA = RepeatingWords(3000, seed);
    std::vector<std::u16string> wordsB = wordsA;
    std::mt19937 random(seed * 17);
    // Remove, insert and move words: runs of the same word shift against each other.
    for (int edit = 0; edit < 300; ++edit) {
      // The 300 edits are 100 removals, 100 inserted copies and 100 inserted words with an "x"
      // appended, so B ends with 3100 words. It is never empty, which keeps the remainder valid.
      const std::size_t at = random() % wordsB.size();
      if (edit % 3 == 0)
        wordsB.erase(wordsB.begin() + static_cast<std::ptrdiff_t>(at));
      else
        wordsB.insert(wordsB.begin() + static_cast<std::ptrdiff_t>(at),
                      wordsA[random() % wordsA.size()] + (edit % 3 == 1 ? u"" : u"x"));
    }
    const auto a = RunImage(EncodeDictionary(wordsA));
    const auto b = RunImage(EncodeDictionary(wordsB));
    ASSERT_EQ(a->error, "");
    ASSERT_EQ(b->error, "");
    // Equal pairs have to be listed here, since the reference writes a line for every row of A.
    const DictionaryComparison comparison = Compare(*a, *b, true);
    EXPECT_EQ(PairingOf(*a, *b, comparison), ReferencePairing(wordsA, wordsB)) << seed;
    // A pair whose block or unknown bytes differ is still a pair.
    const ComparisonCounts& counts = comparison.counts;
    // Each row of A is either removed or half of a pair, and each row of B is either added or half
    // of a pair. The counts must therefore add up to both lengths, even though these differ.
    EXPECT_EQ(counts.removed + counts.changed + counts.same, wordsA.size());
    EXPECT_EQ(counts.added + counts.changed + counts.same, wordsB.size());
  }
}

TEST(CompareDictionaries, SamePairsAreCountedAndListedOnlyOnRequest) {
  const std::vector<DictionaryPair> pairs = ComparePairs();
  const DictionaryPair& pair = pairs[3];  // duplicate-removed-once
  // The pair is picked by its position, so this check catches a reordering of the shared list
  // before the expectations below mislead.
  ASSERT_EQ(pair.name, "duplicate-removed-once");
  const auto a = RunImage(pair.a), b = RunImage(pair.b);
  // A has "fig" twice and B has it once. The first one in A, number 00007, is paired with B's and
  // the second is removed. The parts are a bit mask, and 9 has two bits set, so two parts of the
  // pair differ.
  const std::vector<std::string> differences = {"changed fig 00007 00009 parts 9",
                                                "removed fig 00010 -"};
  const DictionaryComparison plain = Compare(*a, *b);
  EXPECT_EQ(Described(*a, *b, plain), differences);
  EXPECT_EQ(plain.counts.same, 6u);
  EXPECT_EQ(plain.counts.changed, 1u);
  EXPECT_EQ(plain.counts.removed, 1u);
  EXPECT_EQ(plain.counts.added, 0u);
  // With equal pairs included the list follows A's rows, the changed pair standing in its place
  // among them. The gaps in the numbers, such as 00004, are block title rows, which are numbered
  // too but not compared.
  EXPECT_EQ(Described(*a, *b, Compare(*a, *b, true)),
            (std::vector<std::string>{"same apple 00002 00002", "same berry 00003 00003",
                                      "same cherry 00005 00005", "same date 00006 00006",
                                      "changed fig 00007 00009 parts 9", "same grape 00009 00008",
                                      "removed fig 00010 -", "same kiwi 00012 00011"}));
}

// Which of block, x, len and unknown differ between two records of the same word.
TEST(CompareDictionaries, AChangedPairSaysWhichPartsDiffer) {
  const std::array<std::uint8_t, 12> bases = EvenBases();
  const std::u16string symbols = u"abc";
  // Puts a single record into the chosen block, so that each comparison has exactly one pair to
  // look at.
  auto image = [&](int block, std::vector<std::uint8_t> record) {
    return WdbBuilder().Bases(bases).Symbols(symbols).Block(block, {0xC0, record}).Build();
  };
  const std::vector<std::uint8_t> ab = EncodeWord(u"ab", symbols, bases, 0x11, 0x22);
  // x nibble 1, len nibble 1: 18 positions, "ab" and 16 refused ones (base digit 14).
  std::vector<std::uint8_t> otherX = {0x11, 0x11, 0x22, 0x00};
  otherX.insert(otherX.end(), 8, 0xEE);
  otherX.push_back(0x01);
  otherX.insert(otherX.end(), 8, 0x00);
  // len nibble 2: three positions, "ab" and a refused one.
  const std::vector<std::uint8_t> otherLen = {0x02, 0x11, 0x22, 0x00, 0xF0, 0x10};
  std::vector<std::uint8_t> otherUnknown = ab;
  // Index 0 is the byte with x and len, so index 2 is the second unknown byte, 0x22 in the
  // original record.
  otherUnknown[2] = 0x23;
  const auto a = RunImage(image(2, ab));
  struct Case {
    const char* what;
    ByteImage b;
    std::uint8_t parts;
  };
  const Case cases[] = {{"same", image(2, ab), 0},
                        {"block", image(3, ab), kPartBlock},
                        {"x", image(2, otherX), kPartX},
                        {"len", image(2, otherLen), kPartLen},
                        {"unknown", image(7, otherUnknown), kPartBlock | kPartUnknown}};
  for (const Case& c : cases) {
    const auto b = RunImage(c.b);
    ASSERT_EQ(b->error, "") << c.what;
    const DictionaryComparison comparison = Compare(*a, *b, true);
    // Each variant still decodes to "ab". If one did not, there would be a removed and an added
    // word here instead of one pair.
    ASSERT_EQ(comparison.words.size(), 1u) << c.what;
    EXPECT_EQ(comparison.words[0].parts, c.parts) << c.what;
    EXPECT_EQ(comparison.words[0].change, c.parts == 0 ? WordChange::kSame : WordChange::kChanged)
        << c.what;
  }
}

std::vector<std::string> FieldLines(const DictionaryComparison& comparison) {
  std::vector<std::string> lines;
  for (const FieldDifference& f : comparison.fields) {
    // A value that was not read is absent and is written as (none), which keeps it apart from one
    // that was read and is empty or zero.
    std::string line = f.name + ": " + (f.a ? Utf16ToUtf8(*f.a) : "(none)") + " -> " +
                       (f.b ? Utf16ToUtf8(*f.b) : "(none)");
    if (!f.removed.empty() || !f.added.empty())
      line += " -" + Utf16ToUtf8(f.removed) + " +" + Utf16ToUtf8(f.added);
    lines.push_back(line);
  }
  return lines;
}

TEST(CompareDictionaries, HeaderFieldsInHeaderOrderWithBothValues) {
  std::array<std::uint8_t, 12> otherBases = EvenBases();
  otherBases[11] = 200;  // the last base decodes nothing: the words stay the same
  const auto a = RunImage(WdbBuilder()
                              .Unknown1({1, 2, 3, 4, 5, 6})
                              .ActiveCount(10)
                              .Bases(EvenBases())
                              .Symbols(u"abcaz")
                              .Build());
  const auto b = RunImage(WdbBuilder()
                              .Unknown1({1, 2, 3, 4, 5, 7})
                              .ActiveCount(10)
                              .UnknownCount(300)
                              .Unknown2({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB})
                              .Bases(otherBases)
                              .Symbols(u"zyxa")
                              .Build());
  // Symbols are matched by occurrence: the single "a" of zyxa accounts for the first "a" of abcaz,
  // so the second is reported as removed along with "b" and "c". The active count is 10 on both
  // sides and gives no line.
  EXPECT_EQ(FieldLines(Compare(*a, *b)),
            (std::vector<std::string>{"unknown1: 01 02 03 04 05 06 -> 01 02 03 04 05 07",
                                      "unknown-count: 0 -> 300",
                                      "unknown2: 00 00 00 00 00 00 00 00 00 00 00 00 -> "
                                      "00 00 00 00 00 00 00 00 00 00 00 AB",
                                      "symbol-base-12: 165 -> 200", "symbol-count: 5 -> 4",
                                      "symbols: abcaz -> zyxa -bca +yx"}));
}

TEST(CompareDictionaries, UnsupportedFormatComparesTheFormatByteAndShortFilesHaveNoFields) {
  const ByteImage image = WdbBuilder().Bases(EvenBases()).Symbols(u"ab").Build();
  ByteImage unsupported = image;
  // The format byte is the first of the twelve base bytes. When one side has an unsupported value,
  // the difference is reported as one format line and not as a change of the first base.
  unsupported[kFormatOffset] = 0x07;
  const auto supported = RunImage(image);
  const auto other = RunImage(unsupported);
  EXPECT_EQ(FieldLines(Compare(*supported, *other)),
            (std::vector<std::string>{"format: $00 -> $07"}));

  // Too short for the header: nothing of it was read.
  const auto tooShort = RunImage(ByteImage(20, 0));
  ASSERT_NE(tooShort->error, "");
  const std::vector<std::string> fields = FieldLines(Compare(*supported, *tooShort));
  // The twelve bases take no lines of their own here: the short file has no format to read them
  // by, so the single format line stands in their place.
  ASSERT_EQ(fields.size(), 17u);  // 4 values, 10 offsets, the format, the count and the symbols
  EXPECT_EQ(fields.front(), "unknown1: 00 00 00 00 00 00 -> (none)");
  EXPECT_EQ(fields[14], "format: $00 -> (none)");
  EXPECT_EQ(fields.back(), "symbols: ab -> (none) -ab +");
  // Ends inside the symbols: the values before them were read.
  ByteImage cut = WdbBuilder().Bases(EvenBases()).Symbols(u"abc").Build();
  // The header ends at byte 58, so 60 bytes leave one whole symbol of the three. A symbol list
  // that was cut off counts as absent, and the one symbol that did arrive is not compared.
  cut.resize(60);
  const auto inSymbols = RunImage(cut);
  ASSERT_NE(inSymbols->error, "");
  EXPECT_EQ(FieldLines(Compare(*supported, *inSymbols)).back(), "symbols: ab -> (none) -ab +");
}

}  // namespace
}  // namespace vorlex::testing
