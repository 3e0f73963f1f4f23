/*
 * Keeps where the analysis found each part of the file and answers which span covers a given byte.
 * Header, block and stop positions are stored here, while record spans are built on demand from
 * the row store, so queries that take a RowStore need the one whose row indices were passed in.
 * Header spans have to be added before block starts and body ends, because both are checked
 * against them. Block numbers count from 1 and are shifted by one to index the array.
 */
#include "structure/StructureMap.h"

#include <algorithm>

#include "rows/RowStore.h"

namespace vorlex {

void StructureMap::Clear() {
  header_.clear();
  blocks_ = {};
  stop_.reset();
  stopDetails_.clear();
}

void StructureMap::AddHeaderSpan(SpanKind kind, std::uint32_t offset, std::uint32_t length) {
  header_.push_back({offset, length, kind, 0, 0, kNoRow});
}

const Span* StructureMap::HeaderSpanAt(std::uint32_t offset) const {
  const auto span =
      std::ranges::find_if(header_, [offset](const Span& s) { return s.Holds(offset); });
  return span != header_.end() ? &*span : nullptr;
}

void StructureMap::AddBlockStart(int block, std::uint32_t offset) {
  Block& b = blocks_.at(static_cast<std::size_t>(block - 1));
  b.read = true;
  // A start on header bytes leaves this false, which hides it from BlockStart, BlockEnd and
  // SpanAt; BlockExtent still reports it because it tests `read`.
  b.started = !HeaderSpanAt(offset);
  b.start = offset;
  // The extent covers just the start byte for now: a start at 100 gives 100 to 101. SetBlockEnd
  // has to come afterwards, or this line overwrites its value.
  b.end = offset + 1;
}

void StructureMap::SetBlockEnd(int block, std::uint32_t end) {
  blocks_.at(static_cast<std::size_t>(block - 1)).end = end;
}

std::optional<StructureMap::Extent> StructureMap::BlockExtent(int block) const {
  const Block& b = blocks_.at(static_cast<std::size_t>(block - 1));
  if (!b.read) return std::nullopt;
  return Extent{b.start, b.end};
}

std::uint32_t StructureMap::RecordCount(int block) const {
  return blocks_.at(static_cast<std::size_t>(block - 1)).records;
}

void StructureMap::SetBlockHeaderRow(int block, std::uint32_t row) {
  blocks_.at(static_cast<std::size_t>(block - 1)).headerRow = row;
}

void StructureMap::SetRecordRows(int block, std::uint32_t first, std::uint32_t count) {
  Block& b = blocks_.at(static_cast<std::size_t>(block - 1));
  // With no records there is no valid first row, so readers check `records` before they use this
  // index.
  b.firstRecordRow = count > 0 ? first : kNoRow;
  b.records = count;
}

void StructureMap::AddBodyEnd(int block, std::uint32_t offset) {
  // Header bytes keep their claim, and BlockEnd then falls back to the last record or the start
  // byte.
  if (HeaderSpanAt(offset)) return;
  blocks_.at(static_cast<std::size_t>(block - 1)).bodyEnd = offset;
}

void StructureMap::SetStop(std::uint32_t offset, int block, std::int32_t record,
                           std::u16string details) {
  // The stop has length 0 and so claims no byte: the span walk lists it, but SpanAt does not
  // consult it.
  stop_ = Span{offset, 0, SpanKind::kStop, static_cast<std::uint8_t>(block), record, kNoRow};
  stopDetails_ = std::move(details);
}

std::optional<std::uint32_t> StructureMap::BlockStart(int block) const {
  const Block& b = blocks_.at(static_cast<std::size_t>(block - 1));
  if (!b.started) return std::nullopt;
  return b.start;
}

std::optional<std::uint32_t> StructureMap::BlockEnd(const RowStore& rows, int block) const {
  const Block& b = blocks_.at(static_cast<std::size_t>(block - 1));
  if (!b.started) return std::nullopt;
  // The stored offset is that of the end byte itself, so an end byte at 500 gives 501.
  if (b.bodyEnd) return *b.bodyEnd + 1;
  if (b.records > 0) return rows.Bytes(b.firstRecordRow + b.records - 1).end;
  return b.start + 1;
}

std::uint32_t StructureMap::HeaderEnd() const {
  std::uint32_t end = 0;
  // The maximum is taken because the spans are kept in the order read, which need not be offset
  // order.
  for (const Span& span : header_) end = std::max(end, span.End());
  return end;
}

Span StructureMap::RecordSpan(const RowStore& rows, int block, std::uint32_t index) const {
  const Block& b = blocks_[static_cast<std::size_t>(block - 1)];
  // `index` has to be below the block's record count; nothing checks it here. It counts from 0
  // while record numbers count from 1: with a first row of 40, index 2 gives row 42 and record 3.
  const std::uint32_t row = b.firstRecordRow + index;
  const RowStore::ByteRange bytes = rows.Bytes(row);
  return {bytes.start,
          bytes.end - bytes.start,
          SpanKind::kRecord,
          static_cast<std::uint8_t>(block),
          static_cast<std::int32_t>(index + 1),
          row};
}

std::vector<Span> StructureMap::FixedSpans() const {
  std::vector<Span> spans = header_;
  for (int n = 1; n <= kBlockCount; ++n) {
    const Block& b = blocks_[static_cast<std::size_t>(n - 1)];
    const auto block = static_cast<std::uint8_t>(n);
    if (b.started) spans.push_back({b.start, 1, SpanKind::kBlockStart, block, 0, b.headerRow});
    if (b.bodyEnd) spans.push_back({*b.bodyEnd, 1, SpanKind::kBodyEnd, block, 0, kNoRow});
  }
  // Blocks that share a start position keep their order; the stop comes after what it follows.
  std::ranges::stable_sort(spans, {}, &Span::offset);
  // The search relies on the sort above and lands behind equal offsets: among 0, 8, 8, 20 a stop
  // at 8 goes to position 3.
  if (stop_)
    spans.insert(std::ranges::upper_bound(spans, stop_->offset, {}, &Span::offset), *stop_);
  return spans;
}

void StructureMap::ForEachSpan(const RowStore& rows,
                               const std::function<void(const Span&)>& visit) const {
  // Two ascending streams: the few fixed spans and the records, block after block.
  const std::vector<Span> fixed = FixedSpans();
  // This iterator only moves forward through the merge. A fixed span at the same offset as a
  // record is visited before it, and those behind the last record are flushed at the end. The
  // result ascends only if the records also ascend from one block to the next.
  auto next = fixed.begin();
  for (int n = 1; n <= kBlockCount; ++n) {
    const Block& b = blocks_[static_cast<std::size_t>(n - 1)];
    for (std::uint32_t i = 0; i < b.records; ++i) {
      const Span record = RecordSpan(rows, n, i);
      while (next != fixed.end() && next->offset <= record.offset) visit(*next++);
      visit(record);
    }
  }
  while (next != fixed.end()) visit(*next++);
}

std::vector<Span> StructureMap::Spans(const RowStore& rows) const {
  std::vector<Span> spans;
  ForEachSpan(rows, [&spans](const Span& span) { spans.push_back(span); });
  return spans;
}

std::optional<Span> StructureMap::SpanAt(const RowStore& rows, std::uint32_t offset) const {
  // Header spans are tried first, so they win over block bytes at the same offset.
  if (const Span* header = HeaderSpanAt(offset)) return *header;
  for (int n = 1; n <= kBlockCount; ++n) {
    const Block& b = blocks_[static_cast<std::size_t>(n - 1)];
    if (b.started && b.start == offset)
      return Span{b.start, 1, SpanKind::kBlockStart, static_cast<std::uint8_t>(n), 0, b.headerRow};
    if (b.bodyEnd && *b.bodyEnd == offset)
      return Span{offset, 1, SpanKind::kBodyEnd, static_cast<std::uint8_t>(n), 0, kNoRow};
    if (b.records == 0) continue;
    // The first and last records bound the block's record area, which rules out a whole block with
    // two row lookups.
    const RowStore::ByteRange first = rows.Bytes(b.firstRecordRow);
    const RowStore::ByteRange last = rows.Bytes(b.firstRecordRow + b.records - 1);
    if (offset < first.start || offset >= last.end) continue;
    // The last record that starts at or before offset: records follow one another, so their
    // starts ascend. Record `low` starts at or before offset, record `high` (if any) after it.
    std::uint32_t low = 0;
    std::uint32_t high = b.records;
    // Example with starts 10, 20, 30, 40, 50 and offset 35: middle 2 moves low to 2, middle 3
    // moves high to 3, and the loop ends with index 2.
    while (high - low > 1) {
      const std::uint32_t middle = low + (high - low) / 2;
      if (rows.Bytes(b.firstRecordRow + middle).start <= offset)
        low = middle;
      else
        high = middle;
    }
    return RecordSpan(rows, n, low);
  }
  return std::nullopt;
}

}  // namespace vorlex
