#include "format/BlockRecords.h"

#include <algorithm>

#include "format/ByteImage.h"
#include "format/WdbLayout.h"

namespace vorlex {

BlockRecords::BlockRecords(int block, std::uint32_t blockStart, std::uint32_t bodyStart,
                           std::uint32_t bodyEnd)
    : block_(block), blockStart_(blockStart), bodyStart_(bodyStart), bodyEnd_(bodyEnd) {}

void BlockRecords::Reserve(std::size_t count) {
  starts_.reserve(count);
  // Rows are read in any order once sorted: large pages keep that from missing the address cache.
  PreferLargePages(starts_.data(), starts_.capacity() * sizeof(std::uint32_t));
}

std::uint32_t BlockRecords::DataStart(std::size_t index) const {
  // A truncated record may end inside its header: then its data is empty.
  return std::min(Start(index) + kRecordHeaderSize, End(index));
}

}  // namespace vorlex
