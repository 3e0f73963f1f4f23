#include "log/BlockTrace.h"

#include <algorithm>
#include <stdexcept>

#include "text/TextFormat.h"

namespace vorlex {

BlockTrace::BlockTrace(std::shared_ptr<const ByteImage> image,
                       std::shared_ptr<const BlockRecords> records, std::u16string offsetLine,
                       std::u16string wordLabel, std::u16string leftLabel)
    : image_(std::move(image)),
      records_(std::move(records)),
      offsetLine_(std::move(offsetLine)),
      wordLabel_(std::move(wordLabel)),
      leftLabel_(std::move(leftLabel)) {}

void BlockTrace::Parts(std::size_t line, const std::u16string*& label, std::uint32_t& first,
                       std::uint32_t& last) const {
  const std::size_t record = (line - 1) / 2;
  if (record >= records_->Count()) throw std::out_of_range("trace line");
  if (line % 2 == 1) {  // word line: the record data
    label = &wordLabel_;
    first = records_->DataStart(record);
    last = records_->End(record);
  } else {  // left line: the rest of the body
    label = &leftLabel_;
    first = records_->End(record);
    last = records_->BodyEnd();
  }
}

std::size_t BlockTrace::Length(std::size_t line) const {
  if (line == 0) return offsetLine_.size();
  const std::u16string* label;
  std::uint32_t first, last;
  Parts(line, label, first, last);
  return label->size() + 3 * std::size_t{last - first};
}

void BlockTrace::AppendText(std::size_t line, std::size_t from, std::size_t count,
                            std::u16string& out) const {
  if (line == 0) {
    if (from < offsetLine_.size())
      out.append(offsetLine_, from, std::min(count, offsetLine_.size() - from));
    return;
  }
  const std::u16string* label;
  std::uint32_t first, last;
  Parts(line, label, first, last);
  const std::size_t length = label->size() + 3 * std::size_t{last - first};
  if (from >= length) return;
  // Comparing count with what is left avoids the sum from + count, which could overflow for a very
  // large count.
  std::size_t end = count >= length - from ? length : from + count;
  if (from < label->size()) {
    const std::size_t take = std::min(end, label->size()) - from;
    out.append(*label, from, take);
    from += take;
  }
  if (from >= end) return;
  // The hex part: three code units ("XX ") per byte. Emit whole bytes, then trim the edges.
  const std::size_t hexFrom = from - label->size();
  const std::size_t hexEnd = end - label->size();
  // For hex units 4 to 8 (end exclusive), firstByte is 1 and lastByte 3: six units are appended,
  // one is erased in front, and the resize keeps four. Cutting from start leaves the text already
  // in out untouched.
  const std::size_t firstByte = hexFrom / 3;
  const std::size_t lastByte = (hexEnd + 2) / 3;  // exclusive
  const std::size_t start = out.size();
  AppendSpacedHex(
      std::span<const std::uint8_t>(image_->data() + first + firstByte, lastByte - firstByte), out);
  out.erase(start, hexFrom - firstByte * 3);
  out.resize(start + (hexEnd - hexFrom));
}

}  // namespace vorlex
