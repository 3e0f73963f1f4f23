#include "compare/DictionaryComparison.h"

#include <algorithm>
#include <span>

#include "format/Analysis.h"
#include "rows/RowStore.h"

namespace vorlex {

namespace {

// The bytes of a record header after its first byte: the "unknown" cell.
std::span<const std::uint8_t> UnknownBytes(std::span<const std::uint8_t> record) {
  return record.subspan(1, std::min<std::size_t>(kRecordHeaderSize, record.size()) - 1);
}

}  // namespace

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
  // Removed, changed and same as A's rows come, each pair's parts compared in place.
  pairing.PairInOrderOfA([&](const PairedRecord& recordA, const PairedRecord* recordB) {
    if (recordB == nullptr) {
      ++result.counts.removed;
      result.words.push_back({WordChange::kRemoved, 0, recordA.row, kNoRow});
      return;
    }
    const std::uint8_t parts = DifferingParts(recordA, *recordB);
    if (parts != 0) {
      ++result.counts.changed;
      result.words.push_back({WordChange::kChanged, parts, recordA.row, recordB->row});
      return;
    }
    ++result.counts.same;
    if (options.listSame) result.words.push_back({WordChange::kSame, 0, recordA.row, recordB->row});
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
