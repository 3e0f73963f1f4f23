#pragma once
// The trace of one block: its offset line, then a word line and a left line per record.
// Word and left lines are labels plus ranges of the block body in the byte image; their
// spaced hex is produced on demand.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ByteImage.h"
#include "LogLines.h"

namespace vorlex {

class BlockTrace final : public LogLines {
 public:
  // bodyStart/bodyEnd: file offsets of the block body in image. The labels are the finished
  // (translated) texts that open the word and the left lines.
  BlockTrace(std::shared_ptr<const ByteImage> image, std::u16string offsetLine,
             std::u16string wordLabel, std::u16string leftLabel, std::uint32_t bodyStart,
             std::uint32_t bodyEnd);

  // Adds the two lines of a record: its data spans [dataStart, recordEnd) and the remaining
  // body starts at recordEnd.
  void AddRecord(std::uint32_t dataStart, std::uint32_t recordEnd);

  std::uint32_t BodyStart() const { return bodyStart_; }
  std::uint32_t BodyEnd() const { return bodyEnd_; }

  std::size_t Count() const override { return 1 + 2 * records_.size(); }
  std::size_t Length(std::size_t line) const override;
  void AppendText(std::size_t line, std::size_t from, std::size_t count,
                  std::u16string& out) const override;

 private:
  struct Record {
    std::uint32_t dataStart;
    std::uint32_t recordEnd;
  };
  // The label and byte range that make line `line` (line >= 1).
  void Parts(std::size_t line, const std::u16string*& label, std::uint32_t& first,
             std::uint32_t& last) const;

  std::shared_ptr<const ByteImage> image_;
  std::u16string offsetLine_;
  std::u16string wordLabel_;
  std::u16string leftLabel_;
  std::uint32_t bodyStart_;
  std::uint32_t bodyEnd_;
  std::vector<Record> records_;
};

}  // namespace vorlex
