/*
 * Reads two-byte little-endian values from the byte image, throwing RangeError for positions
 * outside it, and requests large pages for big buffers.
 */
#include "format/ByteImage.h"

#include "format/AnalysisError.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vorlex {

void PreferLargePages(void* memory, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kLargePage = 2u << 20;
  if (size < kLargePage) return;
  const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(memory);
  // madvise needs a page-aligned start, so the range shrinks inward to whole pages: with 4096-byte
  // pages, begin 5000 gives first 8192.
  const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
  const std::uintptr_t last = (begin + size) / pageSize * pageSize;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)size;
#endif
}

void ThrowRangeError() {
  throw RangeError();
}

std::uint16_t GetWord(const ByteImage& data, std::uint32_t pos) {
  // The byte at Pos + 1 is tested first; a Pos + 1 that wraps to 0 is outside as well.
  const std::uint32_t next = pos + 1;
  if (next == 0 || next >= data.size() || pos >= data.size()) throw RangeError();
  return static_cast<std::uint16_t>(data[pos] | (data[next] << 8));
}

char16_t GetWideChar(const ByteImage& data, std::uint32_t pos) {
  // The low byte is read first, so in an image under 4 GiB a pos of 0xFFFFFFFF throws here, before
  // pos + 1 can wrap to 0.
  const std::uint8_t low = GetByte(data, pos);
  const std::uint8_t high = GetByte(data, pos + 1);
  return static_cast<char16_t>(low | (high << 8));
}

}  // namespace vorlex
