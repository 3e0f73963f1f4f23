#pragma once
// The word records of one block body, held as one start offset per record. Everything else a
// row or a trace line needs follows from the starts and the body: a record ends where the next
// one starts (the last one at the body's end), and its data follows its three header bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/CacheLine.h"

namespace vorlex {

class alignas(kCacheLineBytes) BlockRecords {
 public:
  // block: 1 to kBlockCount; blockStart: the file offset of its start byte; the body spans
  // [bodyStart, bodyEnd) of the image.
  BlockRecords(int block, std::uint32_t blockStart, std::uint32_t bodyStart, std::uint32_t bodyEnd);

  // Makes room for `count` records at once, so that adding them never copies the index.
  void Reserve(std::size_t count);
  // Adds the next record, which starts at `start` (at or after the previous record's start).
  void Add(std::uint32_t start) {
    starts_.push_back(start);
    ++count_;
  }
  // Ends the last record at `end` rather than at the body's end: the scan stopped there.
  void EndAt(std::uint32_t end) { starts_.push_back(end); }

  int Block() const { return block_; }
  std::uint32_t BlockStart() const { return blockStart_; }
  std::uint32_t BodyStart() const { return bodyStart_; }
  std::uint32_t BodyEnd() const { return bodyEnd_; }

  std::size_t Count() const { return count_; }
  // The start offsets the index has room for: a scan reserves room for every record it can add
  // and the place where it stops, so this is also a bound on the records of the block.
  std::size_t Room() const { return starts_.capacity(); }
  // The full record `index` (from 0) spans [Start, End); its data [DataStart, End).
  std::uint32_t Start(std::size_t index) const { return starts_[index]; }
  std::uint32_t End(std::size_t index) const {
    return index + 1 < starts_.size() ? starts_[index + 1] : bodyEnd_;
  }
  std::uint32_t DataStart(std::size_t index) const;
  // Where record `index`'s start offset is held, for fetching it ahead of use.
  const std::uint32_t* StartAddress(std::size_t index) const { return starts_.data() + index; }

 private:
  int block_;
  std::uint32_t blockStart_;
  std::uint32_t bodyStart_;
  std::uint32_t bodyEnd_;
  // The start of each record, then possibly the place where the scan stopped.
  std::vector<std::uint32_t> starts_;
  std::size_t count_ = 0;
};

}  // namespace vorlex
