#include "BlockRecords.h"

#include <algorithm>

namespace vorlex {

namespace {
constexpr std::uint32_t kRecordHeaderSize = 3;
}  // namespace

BlockRecords::BlockRecords(int block, std::uint32_t blockStart, std::uint32_t bodyStart,
                           std::uint32_t bodyEnd)
    : block_(block), blockStart_(blockStart), bodyStart_(bodyStart), bodyEnd_(bodyEnd) {}

std::uint32_t BlockRecords::DataStart(std::size_t index) const {
  // A truncated record may end inside its header: then its data is empty.
  return std::min(Start(index) + kRecordHeaderSize, End(index));
}

}  // namespace vorlex
