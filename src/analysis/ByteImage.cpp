#include "ByteImage.h"

#include "AnalysisError.h"

namespace vorlex {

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
  const std::uint8_t low = GetByte(data, pos);
  const std::uint8_t high = GetByte(data, pos + 1);
  return static_cast<char16_t>(low | (high << 8));
}

}  // namespace vorlex
