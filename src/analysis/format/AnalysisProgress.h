#pragma once
// What an Open tells about how far it has come, and the way to cancel it: the reader reports the
// bytes that have arrived after every transfer, the analysis then the blocks it has scanned.
// Returning false from a report cancels the Open; Analysis::Open then empties its outputs, says
// that the Open was cancelled and throws OpenCancelled.

#include <cstdint>

namespace vorlex {

class AnalysisProgress {
 public:
  virtual ~AnalysisProgress() = default;

  // `read` of the file's `total` bytes have arrived.
  virtual bool BytesRead(std::uint64_t read, std::uint64_t total) = 0;

  // `blocks` of the kBlockCount blocks are scanned and the scan has reached byte `offset` of the
  // image's `size`. Told after every block, and within a block about every kScanReportBytes: a
  // large file is nearly all block 10, since the header's block offsets are 16-bit numbers.
  virtual bool Scanned(std::int32_t blocks, std::uint64_t offset, std::uint64_t size) = 0;

  // Bytes of a block's body scanned between two reports within it.
  static constexpr std::uint32_t kScanReportBytes = 1 << 20;
};

}  // namespace vorlex
