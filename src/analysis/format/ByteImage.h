#pragma once
// The byte image of an opened file and the bound-checked field readers through which the
// analysis reads it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlex {

// A dynamic array of unsigned bytes, indexed from 0; element i is the byte at file offset i.
using ByteImage = std::vector<std::uint8_t>;

// Asks the system to back a large block of memory that nothing has touched yet with large pages,
// so that filling it takes one page fault per 2 MB instead of one per 4 KB, and reading it in no
// particular order misses the address cache less often. Only a hint; nothing where unsupported.
void PreferLargePages(void* memory, std::size_t size);

// Throws RangeError; kept out of line so that the readers stay small enough to inline.
[[noreturn]] void ThrowRangeError();

// The byte at Pos. Pos is compared with the length as an unsigned 32-bit number, so a position
// that is negative as a signed number fails too. Throws RangeError outside the image.
inline std::uint8_t GetByte(const ByteImage& data, std::uint32_t pos) {
  if (pos >= data.size()) ThrowRangeError();
  return data[pos];
}

// The little-endian 16-bit value of the bytes at Pos and Pos + 1.
std::uint16_t GetWord(const ByteImage& data, std::uint32_t pos);

// The little-endian UTF-16 code unit of the bytes at Pos and Pos + 1.
char16_t GetWideChar(const ByteImage& data, std::uint32_t pos);

}  // namespace vorlex
