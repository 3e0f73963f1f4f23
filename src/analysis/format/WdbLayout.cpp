#include "format/WdbLayout.h"

#include <cmath>
#include <limits>

#include "format/AnalysisError.h"

namespace vorlex {

namespace {

// Narrows a length computed in hex digits to an unsigned 16-bit value under a check.
std::uint16_t CheckedDigits(int value) {
  if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) throw RangeError();
  return static_cast<std::uint16_t>(value);
}

}  // namespace

// Worked out in hex digits, as the file format defines it.
std::uint32_t RecordDataLength(std::uint8_t first) {
  const int x = XNibble(first);
  const int len = LenNibble(first);
  std::uint16_t digits;
  if (x <= 7) {
    digits = CheckedDigits(32 * x + 2 * (len + 1));
  } else if (x <= 11) {
    // (len + 1) / 2 + 0.3 always ends in .3 or .8, so rounding never meets a halfway case.
    const int a = len + 1 <= 1 ? 3 : static_cast<int>(std::lround((len + 1) / 2.0 + 0.3)) + 2;
    digits = CheckedDigits(16 * (x - 8) + 2 * a);
  } else {
    digits = CheckedDigits(2 * (len - 2));
  }
  return digits / 2u;
}

}  // namespace vorlex
