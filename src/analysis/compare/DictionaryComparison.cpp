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

std::uint8_t DifferingParts(const RowStore& a, std::uint32_t rowA, const RowStore& b,
                            std::uint32_t rowB) {
  const std::span<const std::uint8_t> recordA = a.ByteSpan(rowA);
  const std::span<const std::uint8_t> recordB = b.ByteSpan(rowB);
  std::uint8_t parts = 0;
  if (a.Row(rowA).block != b.Row(rowB).block) parts |= kPartBlock;
  if (XNibble(recordA[0]) != XNibble(recordB[0])) parts |= kPartX;
  if (LenNibble(recordA[0]) != LenNibble(recordB[0])) parts |= kPartLen;
  if (!std::ranges::equal(UnknownBytes(recordA), UnknownBytes(recordB))) parts |= kPartUnknown;
  return parts;
}

DictionaryComparison CompareDictionaries(const ComparedDictionary& a, const ComparedDictionary& b,
                                         const CompareOptions& options) {
  DictionaryComparison result;
  result.fields = CompareHeaders(a.analysis, b.analysis);
  const WordPairing pairing(a.rows, b.rows);
  a.rows.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    const auto rowA = static_cast<std::uint32_t>(row);
    const std::uint32_t rowB = pairing.PartnerOfA(rowA);
    if (rowB == kNoRow) {
      ++result.counts.removed;
      result.words.push_back({WordChange::kRemoved, 0, rowA, kNoRow});
      return;
    }
    const std::uint8_t parts = DifferingParts(a.rows, rowA, b.rows, rowB);
    if (parts != 0) {
      ++result.counts.changed;
      result.words.push_back({WordChange::kChanged, parts, rowA, rowB});
      return;
    }
    ++result.counts.same;
    if (options.listSame) result.words.push_back({WordChange::kSame, 0, rowA, rowB});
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
