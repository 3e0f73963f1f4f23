#pragma once
// The trace of one block: its offset line, then a word line and a left line per record.
// Word and left lines are labels plus ranges of the block body in the byte image, taken from the
// block's record index; their spaced hex is produced on demand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/BlockRecords.h"
#include "format/ByteImage.h"
#include "log/LogLines.h"

namespace vorlex {

class BlockTrace final : public LogLines {
 public:
  // records: the block's records, each of which gives two lines; the index is complete when the
  // trace reaches the log. The labels are the finished (translated) texts that open the word
  // and the left lines.
  BlockTrace(std::shared_ptr<const ByteImage> image, std::shared_ptr<const BlockRecords> records,
             std::u16string offsetLine, std::u16string wordLabel, std::u16string leftLabel);

  std::size_t Count() const override { return 1 + 2 * records_->Count(); }
  std::size_t Length(std::size_t line) const override;
  void AppendText(std::size_t line, std::size_t from, std::size_t count,
                  std::u16string& out) const override;

 private:
  // The label and byte range that make line `line` (line >= 1).
  void Parts(std::size_t line, const std::u16string*& label, std::uint32_t& first,
             std::uint32_t& last) const;

  std::shared_ptr<const ByteImage> image_;
  std::shared_ptr<const BlockRecords> records_;
  std::u16string offsetLine_;
  std::u16string wordLabel_;
  std::u16string leftLabel_;
};

}  // namespace vorlex
