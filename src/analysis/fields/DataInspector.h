#pragma once
// What the bytes at one offset mean as numbers and text: the data inspector beside the dump.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorlex {

struct InspectedValue {
  const char* type;  // the type's caption as written, translated where it is shown
  std::u16string value;
};

// The bytes from the caret on (the rest of the file, or its first four bytes) read as u8, i8,
// u16 and u32 low byte first and high byte first, a UTF-16LE character and the symbol whose
// number (from 1) the byte is, when `symbols` has one. Types that need more bytes than there
// are are left out.
std::vector<InspectedValue> InspectBytes(std::span<const std::uint8_t> bytes,
                                         const std::u16string& symbols);

}  // namespace vorlex
