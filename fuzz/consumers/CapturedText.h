#pragma once
// What a writer writes, caught in memory and read back: the text itself, its lines, and the
// JSON strings in it with their escapes checked.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "writers/Utf8Output.h"

namespace vorlex::fuzz {

// The bytes that write(out) writes.
std::string Captured(const std::function<void(Utf8Output&)>& write);

// The lines of a text, each ending in a line break.
std::vector<std::string_view> Lines(std::string_view text);

// Counts the JSON strings of an output that must be printable ASCII (every other code unit is
// escaped), checking each escape.
std::size_t JsonStrings(std::string_view json);

}  // namespace vorlex::fuzz
