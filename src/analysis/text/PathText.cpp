/*
 * Turns a path into UTF-16, directly on Windows, through UTF-8 elsewhere.
 */
#include "text/PathText.h"

#include "text/TextFormat.h"

namespace vorlex {

std::u16string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.u16string();
#else
  return Utf8ToUtf16(path.string());
#endif
}

}  // namespace vorlex
