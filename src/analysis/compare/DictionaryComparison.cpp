/*
 * Compares two dictionaries: first their header fields, then their word records as WordPairing
 * matched them. The pairing is walked twice in A's order, once to size the list and once to fill
 * it, and B's unpaired rows follow as added.
 */
#include "compare/DictionaryComparison.h"

#include <algorithm>
#include <span>

#include "format/Analysis.h"
#include "rows/RowStore.h"

namespace vorlex {

namespace {

// The bytes of a record header after its first byte: the "unknown" cell.
std::span<const std::uint8_t> UnknownBytes(std::span<const std::uint8_t> record) {
  // The smaller size keeps a cut-off record within its bounds; the record must hold at least its
  // first byte.
  return record.subspan(1, std::min<std::size_t>(kRecordHeaderSize, record.size()) - 1);
}

}  // namespace

// WordPairing calls this as it pairs, and 0 makes the pair count as same. Records that differ in
// block and length nibble give 1 | 4 = 5.
std::uint8_t DifferingParts(const PairedRecord& a, const PairedRecord& b) {
  std::uint8_t parts = 0;
  if (a.block != b.block) parts |= kPartBlock;
  if (XNibble(a.bytes[0]) != XNibble(b.bytes[0])) parts |= kPartX;
  if (LenNibble(a.bytes[0]) != LenNibble(b.bytes[0])) parts |= kPartLen;
  if (!std::ranges::equal(UnknownBytes(a.bytes), UnknownBytes(b.bytes))) parts |= kPartUnknown;
  return parts;
}

DictionaryComparison CompareDictionaries(const ComparedDictionary& a, const ComparedDictionary& b,
                                         const CompareOptions& options) {
  DictionaryComparison result;
  result.fields = CompareHeaders(a.analysis, b.analysis);
  WordPairing pairing(a.rows, b.rows);
  // The list is made in one go at its full length: counted first, from the pairing alone.
  std::size_t paired = 0, listed = 0;
  pairing.PairInOrderOfA([&](std::uint32_t, std::uint32_t rowB, std::uint8_t parts) {
    paired += rowB != kNoRow;
    // Must match what the second walk appends, or the reserved length is wrong.
    listed += rowB == kNoRow || parts != 0 || options.listSame;
  });
  // B's word rows less the paired ones are the added records: with 4 listed, 10 rows in B and 7
  // paired, 4 + 10 - 7 = 7.
  result.words.reserve(listed + b.rows.WordRowCount() - paired);
  // Removed, changed and same as A's rows come.
  pairing.PairInOrderOfA([&](std::uint32_t rowA, std::uint32_t rowB, std::uint8_t parts) {
    if (rowB == kNoRow) {
      ++result.counts.removed;
      result.words.push_back({WordChange::kRemoved, 0, rowA, kNoRow});
    } else if (parts == 0) {
      ++result.counts.same;
      // Same pairs are counted even when they are not listed.
      if (options.listSame) result.words.push_back({WordChange::kSame, 0, rowA, rowB});
    } else {
      ++result.counts.changed;
      result.words.push_back({WordChange::kChanged, parts, rowA, rowB});
    }
  });
  b.rows.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    const auto rowB = static_cast<std::uint32_t>(row);
    if (pairing.PairedB(rowB)) return;
    ++result.counts.added;
    result.words.push_back({WordChange::kAdded, 0, kNoRow, rowB});
  });
  return result;
}

}  // namespace vorlex
