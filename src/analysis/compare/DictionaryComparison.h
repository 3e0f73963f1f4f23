#pragma once
// What changed between two analysed dictionaries: the header fields that differ and the word
// records removed, added and changed, records paired by their decoded words (WordPairing). Either
// analysis may have ended with an error: what it decoded is compared.

#include <array>
#include <cstdint>
#include <vector>

#include "compare/HeaderComparison.h"
#include "compare/WordPairing.h"
#include "rows/WordRow.h"

namespace vorlex {

class Analysis;
class RowStore;

// One analysed dictionary: its header values and its rows.
struct ComparedDictionary {
  const Analysis& analysis;
  const RowStore& rows;
};

enum class WordChange : std::uint8_t { kRemoved, kAdded, kChanged, kSame };

// The parts of a record that make a pair `changed`, as bits, each with its word-list column.
enum PairedPart : std::uint8_t {
  kPartBlock = 1,
  kPartX = 2,
  kPartLen = 4,
  kPartUnknown = 8,
};
struct RecordPartColumn {
  PairedPart part;
  WordColumn column;
};
inline constexpr std::array<RecordPartColumn, 4> kRecordParts = {{{kPartBlock, kColumnBlock},
                                                                  {kPartX, kColumnX},
                                                                  {kPartLen, kColumnLen},
                                                                  {kPartUnknown, kColumnUnknown}}};

struct WordDifference {
  WordChange change;
  std::uint8_t parts;  // PairedPart bits that differ (a changed pair only)
  std::uint32_t a;     // the row id in A, kNoRow for an added record
  std::uint32_t b;     // the row id in B, kNoRow for a removed record
};

struct ComparisonCounts {
  std::uint64_t removed = 0;
  std::uint64_t added = 0;
  std::uint64_t changed = 0;
  std::uint64_t same = 0;
};

struct DictionaryComparison {
  std::vector<FieldDifference> fields;
  // Removed, changed (and same, when asked for) in A's list order, then added in B's.
  std::vector<WordDifference> words;
  ComparisonCounts counts;

  bool Differs() const {
    return !fields.empty() || counts.removed + counts.added + counts.changed > 0;
  }
};

struct CompareOptions {
  bool listSame = false;  // list the `same` pairs too, not only count them
};

DictionaryComparison CompareDictionaries(const ComparedDictionary& a, const ComparedDictionary& b,
                                         const CompareOptions& options = {});

// The PairedPart bits in which two paired records differ.
std::uint8_t DifferingParts(const PairedRecord& a, const PairedRecord& b);

}  // namespace vorlex
