/*
 * Looks for a kernel file whose reported size disagrees with what a read brings, by trying fixed
 * candidates in order and measuring them at run time. An empty path means that no candidate fits,
 * which callers have to expect.
 */
#include "KernelFiles.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vorlex::testing {

namespace {

namespace fs = std::filesystem;

// The first of `names` whose reported size is `reportsMore` than a read brings, or less.
template <std::size_t N>
fs::path FirstMismatch(const char* const (&names)[N], bool reportsMore) {
  for (const char* name : names) {
    std::error_code error;
    // The error_code overload makes a missing file a skipped candidate instead of an exception.
    if (!fs::is_regular_file(name, error)) continue;
    const std::uintmax_t reported = fs::file_size(name, error);
    if (error) continue;
    const std::size_t read = BytesRead(name);
    if (reportsMore ? reported > read : reported < read) return name;
  }
  return {};
}

}  // namespace

fs::path GrowingKernelFile() {
  static const char* const kNames[] = {"/proc/version", "/proc/self/status"};
  return FirstMismatch(kNames, false);
}

fs::path ShrinkingKernelFile() {
  static const char* const kNames[] = {"/sys/devices/system/cpu/online",
                                       "/sys/kernel/uevent_seqnum", "/sys/power/state"};
  return FirstMismatch(kNames, true);
}

std::size_t BytesRead(const fs::path& path) {
  // Counts to the end of the stream, independent of the reported size that the result is compared
  // with.
  std::ifstream in(path, std::ios::binary);
  return static_cast<std::size_t>(
      std::distance(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace vorlex::testing
