/*
 * Compares two analysed dictionaries and checks the result against plainer computations made here:
 * the record counts, the pairing of equal words, the differing header fields and the same
 * comparison with its sides swapped. The result is then written in the three diff forms, whose
 * shape must match the number of differences. One choice picks the pair: the whole input with
 * itself, its two halves at a split point, or the whole against a copy with a slice removed.
 * Comparing with itself skips the detailed checks, since there the expected answer is simply no
 * difference.
 */
#include "CompareChecks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "CapturedText.h"
#include "DiffWriter.h"
#include "Require.h"
#include "compare/DictionaryComparison.h"
#include "compare/WordPairing.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"

namespace vorlex::fuzz {

namespace {

// A dictionary made from part of the input and analysed as an Open would.
class PartDictionary {
 public:
  explicit PartDictionary(ByteImage bytes) : analysis_(outputs_) {
    try {
      // An analysis error is kept as text instead of ending the run, so a part cut off in the
      // middle is still compared by the rows it produced before failing.
      analysis_.OpenImage(std::move(bytes));
    } catch (const AnalysisError& e) {
      error_ = MessageBoxText(Utf8ToUtf16(e.what()));
    }
  }
  AnalysedInput Input() const { return {analysis_, outputs_.rows, error_}; }

 private:
  // Must stay declared before analysis_, which is constructed with a reference to it; members are
  // built in declaration order and destroyed in reverse.
  RecordedOutputs outputs_;
  Analysis analysis_;
  std::optional<std::u16string> error_;
};

PairedRecord RecordOf(const RowStore& rows, std::uint32_t row) {
  return {row, rows.Row(row).block, rows.ByteSpan(row)};
}

std::size_t WordRows(const RowStore& rows) {
  std::size_t count = 0;
  for (const BlockRows& block : rows.Blocks()) count += block.records;
  return count;
}

// The partners of A's word rows in B as the k-th occurrence of each decoded word pairs them,
// made the plain way: each word's rows listed, then paired place by place.
std::map<std::uint32_t, std::uint32_t> PlainPairs(const RowStore& a, const RowStore& b) {
  // Keyed by decoded text, with each list in A's row order. If "cat" is at rows 5 and 9 of A and
  // at 7, 8 and 12 of B, the pairs are 5 with 7 and 9 with 8, and row 12 stays without a partner.
  std::map<std::u16string, std::vector<std::uint32_t>> rowsOfA;
  a.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    rowsOfA[a.Cell(row, kColumnDecoded)].push_back(static_cast<std::uint32_t>(row));
  });
  std::map<std::u16string, std::size_t> taken;
  std::map<std::uint32_t, std::uint32_t> pairs;
  b.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    const std::u16string word = b.Cell(row, kColumnDecoded);
    const auto found = rowsOfA.find(word);
    if (found == rowsOfA.end()) return;
    // Starts at 0 for a word seen for the first time and counts how many of A's rows for it are
    // already paired.
    std::size_t& next = taken[word];
    if (next < found->second.size()) pairs[found->second[next++]] = static_cast<std::uint32_t>(row);
  });
  return pairs;
}

void CheckCounts(const DictionaryComparison& result, const RowStore& a, const RowStore& b,
                 bool listSame) {
  const ComparisonCounts& counts = result.counts;
  // A record of A is removed, changed or same, and one of B is added, changed or same. With 1
  // removed, 2 added, 1 changed and 3 same, A must have 5 word rows and B 6; the list then holds 4
  // entries, or 7 when same records are listed too.
  Require(counts.removed + counts.changed + counts.same == WordRows(a), "every row of A counted");
  Require(counts.added + counts.changed + counts.same == WordRows(b), "every row of B counted");
  const std::uint64_t listed =
      counts.removed + counts.added + counts.changed + (listSame ? counts.same : 0);
  Require(result.words.size() == listed, "a difference listed for each counted");
}

// Removed, changed and same in A's order, then added in B's; each pair as the plain pairing
// makes it, with the parts that differ.
void CheckWords(const DictionaryComparison& result, const RowStore& a, const RowStore& b) {
  const std::map<std::uint32_t, std::uint32_t> pairs = PlainPairs(a, b);
  // Empty until the first record of A, so that even row 0 would pass the order check. For B,
  // addedBegun does the same job for lastB.
  std::optional<std::uint32_t> lastA;
  std::uint32_t lastB = 0;
  bool addedBegun = false;
  for (const WordDifference& word : result.words) {
    if (word.change == WordChange::kAdded) {
      Require(word.a == kNoRow && word.b != kNoRow, "an added record is B's alone");
      Require(!addedBegun || word.b > lastB, "added records in B's order");
      addedBegun = true;
      lastB = word.b;
      continue;
    }
    Require(!addedBegun, "the added records come last");
    Require(word.a != kNoRow && (!lastA || word.a > *lastA), "A's records in A's order");
    lastA = word.a;
    const auto partner = pairs.find(word.a);
    if (word.change == WordChange::kRemoved) {
      Require(word.b == kNoRow && partner == pairs.end(), "a removed record has no partner");
      continue;
    }
    Require(partner != pairs.end() && partner->second == word.b, "the k-th with the k-th");
    Require(a.Cell(word.a, kColumnDecoded) == b.Cell(word.b, kColumnDecoded), "one word");
    Require(word.parts == DifferingParts(RecordOf(a, word.a), RecordOf(b, word.b)),
            "the parts that differ");
    // Together with the check above, this ties the kind to the content: a pair with no differing
    // part must be same, and one with any must be changed.
    Require((word.parts != 0) == (word.change == WordChange::kChanged), "changed means parts");
  }
  // Same pairs are absent from the list when listSame is off, so the loop cannot notice one that
  // was lost; the total can.
  Require(result.counts.changed + result.counts.same == pairs.size(), "every pair counted");
}

// The comparison the other way round: removed and added change places, the fields their sides.
void CheckReversed(const DictionaryComparison& forward, const AnalysedInput& a,
                   const AnalysedInput& b) {
  // Runs without asking for same records, because only the counts and fields are compared here,
  // not the word lists.
  const DictionaryComparison reverse =
      vorlex::CompareDictionaries({b.analysis, b.rows}, {a.analysis, a.rows});
  Require(reverse.counts.removed == forward.counts.added &&
              reverse.counts.added == forward.counts.removed &&
              reverse.counts.changed == forward.counts.changed &&
              reverse.counts.same == forward.counts.same,
          "the counts the other way round");
  Require(reverse.fields.size() == forward.fields.size(), "the same fields differ both ways");
  for (std::size_t i = 0; i < forward.fields.size(); ++i) {
    const FieldDifference& there = forward.fields[i];
    const FieldDifference& back = reverse.fields[i];
    Require(back.name == there.name && back.a == there.b && back.b == there.a &&
                back.removed == there.added && back.added == there.removed,
            "a field's values the other way round");
  }
}

// The differing fields are those of the side-by-side table whose values differ, in its order.
void CheckFields(const DictionaryComparison& result, const Analysis& a, const Analysis& b) {
  const std::vector<FieldDifference> all = HeaderFieldsSideBySide(a, b);
  // Walks both lists in step: next moves on only at a field whose values differ, so a missing,
  // extra or misplaced field fails either inside the loop or at the final size check.
  std::size_t next = 0;
  for (const FieldDifference& field : all) {
    if (field.a == field.b) continue;
    Require(next < result.fields.size() && result.fields[next].name == field.name,
            "the differing fields in header order");
    ++next;
  }
  Require(next == result.fields.size(), "only fields that differ");
}

void WriteDiff(const DictionaryComparison& result, const AnalysedInput& a, const AnalysedInput& b) {
  const cli::DiffContent content{{"a", a.rows, a.error}, {"b", b.rows, b.error}, result};
  const std::string tsv = Captured([&](Utf8Output& out) { cli::DiffWriter(out, content).Tsv(); });
  const std::vector<std::string_view> lines = Lines(tsv);
  // The extra line is the one that belongs to no difference. A tab or line break left unescaped in
  // a word would upset this count or the count of cells below.
  Require(lines.size() == 1 + result.fields.size() + result.words.size(),
          "a --diff TSV line per difference");
  for (std::string_view line : lines)
    Require(std::count(line.begin(), line.end(), '\t') == 4, "five cells on a --diff TSV line");
  const std::string json = Captured([&](Utf8Output& out) { cli::DiffWriter(out, content).Json(); });
  // Called for its checks of the escapes and characters; the number of strings is not needed.
  JsonStrings(json);
  // Apart from line breaks at the end, the last character must be the last closing brace, so
  // nothing may follow the object.
  Require(json.starts_with('{') && json.find_last_not_of('\n') == json.rfind('}'),
          "the --diff JSON is one object");
  const std::string text = Captured([&](Utf8Output& out) { cli::DiffWriter(out, content).Text(); });
  // Only a lower bound, as the text form may print more lines than these.
  Require(Lines(text).size() >= 1 + result.fields.size() + result.words.size(),
          "a --diff text line per difference and the counts");
}

void Compare(const AnalysedInput& a, const AnalysedInput& b, bool listSame) {
  const DictionaryComparison result =
      vorlex::CompareDictionaries({a.analysis, a.rows}, {b.analysis, b.rows}, {listSame});
  CheckCounts(result, a.rows, b.rows, listSame);
  CheckWords(result, a.rows, b.rows);
  CheckFields(result, a.analysis, b.analysis);
  CheckReversed(result, a, b);
  WriteDiff(result, a, b);
}

}  // namespace

void CompareDictionaries(const AnalysedInput& whole, std::span<const std::uint8_t> input,
                         InputChoices& choices) {
  // Drawn before the kind of comparison. Changing the order or number of draws changes what a
  // saved input exercises.
  const bool listSame = choices.Flag();
  switch (choices.Next() % 3) {
    case 0: {  // the dictionary with itself
      const DictionaryComparison result = vorlex::CompareDictionaries(
          {whole.analysis, whole.rows}, {whole.analysis, whole.rows}, {listSame});
      Require(!result.Differs() && result.counts.same == WordRows(whole.rows),
              "a dictionary differs in nothing from itself");
      WriteDiff(result, whole, whole);
      break;
    }
    case 1: {  // the input split in two
      // The split may fall at either end, so one part can be empty; its failed analysis is then
      // compared like any other.
      const std::size_t at = choices.Below(input.size() + 1);
      const PartDictionary a(ByteImage(input.begin(), input.begin() + at));
      const PartDictionary b(ByteImage(input.begin() + at, input.end()));
      Compare(a.Input(), b.Input(), listSame);
      break;
    }
    default: {  // a slice cut out
      const std::size_t from = choices.Below(input.size() + 1);
      // Cuts 1 to 64 bytes, but no more than remain: with 100 bytes, a start of 90 and a wanted
      // length of 30, only 10 go. A start at the very end cuts nothing and leaves an equal copy.
      const std::size_t length = std::min(input.size() - from, 1 + choices.Below(64));
      ByteImage cut(input.begin(), input.begin() + from);
      cut.insert(cut.end(), input.begin() + from + length, input.end());
      const PartDictionary b(std::move(cut));
      // The whole input is already analysed by the caller, so only the shortened copy needs an
      // analysis of its own.
      Compare(whole, b.Input(), listSame);
      break;
    }
  }
}

}  // namespace vorlex::fuzz
