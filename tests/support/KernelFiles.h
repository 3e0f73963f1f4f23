#pragma once
// Files whose read never matches the size the system reports for them, as if they changed while
// they were read: the kernel's own files under /proc and /sys.

#include <filesystem>

namespace vorlex::testing {

// A /proc file that reports 0 bytes and brings more, like a file that grows while it is read;
// empty where there is none.
std::filesystem::path GrowingKernelFile();

// A /sys file that reports a page and brings a few bytes, like a file that shrinks while it is
// read; empty where there is none.
std::filesystem::path ShrinkingKernelFile();

// How many bytes a read of the whole file brings.
std::size_t BytesRead(const std::filesystem::path& path);

}  // namespace vorlex::testing
