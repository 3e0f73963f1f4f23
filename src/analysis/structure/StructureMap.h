#pragma once
// The structure map: the spans of the file that the analysis read, in ascending offset order.
// Header fields, the symbol table, block start bytes, body ends and the place where a failed
// analysis stopped are few and kept here; the spans of word records are not stored twice: they
// are the byte ranges of the records' word rows, asked of the row store when needed. So the map
// costs a fixed amount of memory whatever the number of records.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/WdbLayout.h"
#include "structure/SpanKinds.h"

namespace vorlex {

class RowStore;

inline constexpr std::uint32_t kNoRow = UINT32_MAX;

struct Span {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  SpanKind kind = SpanKind::kStop;
  std::uint8_t block = 0;      // 1 to kBlockCount for block spans, 0 otherwise
  std::int32_t record = 0;     // the record's number in its block; 0 when not a record
  std::uint32_t row = kNoRow;  // the row store index of its word row or block header row

  std::uint32_t End() const { return offset + length; }
  bool Holds(std::uint32_t at) const { return at >= offset && at < End(); }
  bool operator==(const Span&) const = default;
};

class StructureMap {
 public:
  void Clear();

  // A header field, the symbol table or the stop: a span that is not part of a block.
  void AddHeaderSpan(SpanKind kind, std::uint32_t offset, std::uint32_t length);
  // Block `block`'s start byte was read and is valid. A start byte that lies on header bytes
  // (an unsupported header puts the blocks over them) is not listed: those bytes are claimed.
  void AddBlockStart(int block, std::uint32_t offset);
  // Block `block`'s body was read up to `end`: just after its end byte, or where the body stops
  // without one.
  void SetBlockEnd(int block, std::uint32_t end);
  // The block header row of block `block`, at row store index `row`.
  void SetBlockHeaderRow(int block, std::uint32_t row);
  // The word rows of block `block`'s records: `count` rows from row store index `first` on,
  // one per record in order.
  void SetRecordRows(int block, std::uint32_t first, std::uint32_t count);
  // The 0xFF byte that ended block `block`'s body.
  void AddBodyEnd(int block, std::uint32_t offset);
  // Where a failed analysis stopped, with the details line that says why.
  void SetStop(std::uint32_t offset, int block, std::int32_t record, std::u16string details);

  bool HasStop() const { return stop_.has_value(); }
  const std::u16string& StopDetails() const { return stopDetails_; }
  std::optional<Span> Stop() const { return stop_; }

  // Every span in ascending offset order; record spans come from rows.
  void ForEachSpan(const RowStore& rows, const std::function<void(const Span&)>& visit) const;
  std::vector<Span> Spans(const RowStore& rows) const;
  // The span that holds the byte at offset (a block start over one at the same place: the
  // first block's), or nothing for an unclaimed byte. Records are found by binary search.
  std::optional<Span> SpanAt(const RowStore& rows, std::uint32_t offset) const;
  // The offset of block `block`'s start byte, when it is listed.
  std::optional<std::uint32_t> BlockStart(int block) const;
  // Where what was read of a listed block ends: after its body end, its last record or its
  // start byte.
  std::optional<std::uint32_t> BlockEnd(const RowStore& rows, int block) const;
  // The end of the last header span (the symbols included), 0 before any was read.
  std::uint32_t HeaderEnd() const;
  // The header fields and the symbols, in the order they were read.
  std::span<const Span> HeaderSpans() const { return header_; }

  // What the analysis read of block `block`: from its start byte to its body's end, its end byte
  // included; the start byte alone while the body is not read. Also a block whose start lies on
  // header bytes has one.
  struct Extent {
    std::uint32_t start;
    std::uint32_t end;
  };
  std::optional<Extent> BlockExtent(int block) const;
  // The records of block `block` that have word rows, and the span of record `index` (from 0).
  std::uint32_t RecordCount(int block) const;
  Span RecordSpan(const RowStore& rows, int block, std::uint32_t index) const;

 private:
  struct Block {
    bool read = false;     // its start byte was read and is valid
    bool started = false;  // and listed: it lies on no header byte
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // see BlockExtent
    std::uint32_t headerRow = kNoRow;
    std::uint32_t firstRecordRow = kNoRow;
    std::uint32_t records = 0;
    std::optional<std::uint32_t> bodyEnd;
  };
  // The header span that holds the byte at offset, or null.
  const Span* HeaderSpanAt(std::uint32_t offset) const;
  // The spans other than records, in ascending offset order.
  std::vector<Span> FixedSpans() const;

  std::vector<Span> header_;  // header fields and symbols, in the order read
  std::array<Block, kBlockCount> blocks_{};
  std::optional<Span> stop_;
  std::u16string stopDetails_;
};

}  // namespace vorlex
