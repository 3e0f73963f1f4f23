#pragma once
// A file name in a message.

#include <filesystem>
#include <string>

namespace vorlex {

// The name as the user gave it, as UTF-16, for a message.
std::u16string PathText(const std::filesystem::path& path);

}  // namespace vorlex
