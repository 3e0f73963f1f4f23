#pragma once
// The text of one piece of a display order whose rows lie out of record order. The rows are
// formatted in row id order, so that their index entries and record bytes are read at ascending
// addresses rather than all over the index and the byte image, and written out in display order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/ByteImage.h"
#include "format/LargePageAllocator.h"
#include "rows/RowStore.h"
#include "writers/Utf8Output.h"

namespace vorlex {

class PieceText {
 public:
  // Formats the rows of `piece` (row ids of `rows` in display order) with format(out, row id,
  // place in the piece), in row id order, replacing what was held before; the buffers are kept
  // for the next piece.
  template <typename Format>
  void Make(const RowStore& rows, std::span<const std::uint32_t> piece, Format&& format);
  // Writes the rows' texts in display order.
  void WriteTo(Utf8Output& out) const;

 private:
  // Puts the piece's rows in slots by row id. Rows whose ids differ only in the lowest bits share
  // a bucket of slots, in display order: one counting pass, and the rows lie as close together
  // as a full sort would put them.
  void SortByRowId(std::size_t rowCount, std::span<const std::uint32_t> piece);

  std::vector<std::uint32_t> ids_;     // by slot
  std::vector<std::uint32_t> places_;  // by slot
  std::vector<std::uint32_t> slots_;   // by place
  // Where the text of the row in each slot begins in text_; the last one is text_'s end. Read all
  // over in display order, so held in large pages.
  LargeArray<std::size_t> begins_;
  std::vector<std::uint32_t> buckets_;
  std::string text_;
  bool largePages_ = false;  // text_'s memory was offered large pages before it was written
};

template <typename Format>
void PieceText::Make(const RowStore& rows, std::span<const std::uint32_t> piece, Format&& format) {
  SortByRowId(rows.Size(), piece);
  begins_.resize(piece.size() + 1);
  // The text is read back all over in display order. Once a piece's length is known, the next
  // pieces are written into room for a quarter more, offered large pages before it is touched,
  // so that those reads miss the address cache less often.
  if (!largePages_ && !text_.empty()) {
    const std::size_t room = text_.size() + text_.size() / 4;
    std::string().swap(text_);
    text_.reserve(room);
    PreferLargePages(text_.data(), text_.capacity());
    largePages_ = true;
  }
  text_.clear();
  {
    Utf8Output out(text_);
    std::size_t slot = 0;
    rows.ForEach(ids_, [&](std::uint32_t row) {
      begins_[slot] = out.Size();
      format(out, row, places_[slot]);
      ++slot;
    });
    begins_[slot] = out.Size();
  }
}

}  // namespace vorlex
