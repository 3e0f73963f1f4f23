#pragma once
// Reading a whole file into a byte image through one fixed transfer buffer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "format/ByteImage.h"

namespace vorlex {

// Something that can be read like an open file: its size, then transfers until one brings 0.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The size in bytes as the platform reports it. Throws FileError.
  virtual std::uint64_t Size() = 0;
  // Reads up to buffer.size() bytes into buffer and returns how many arrived (0 at the end).
  // Throws FileError.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
};

// The size of the transfer buffer: every read asks for at most this many bytes.
inline constexpr std::size_t kTransferBufferSize = 64768;

// Takes the size, makes an image of that many zero bytes and fills it through the transfer
// buffer. A byte beyond the size taken first (the file grew) is a RangeError; a file that
// shrank leaves the tail zero. An image longer than a signed 32-bit length is a RangeError.
ByteImage ReadAllBytes(ByteSource& source);

// The longest byte image: its length and every position in it are signed 32-bit numbers.
inline constexpr std::size_t kMaxImageSize = 0x7FFFFFFF;

// Reads a source that has no size up front (a pipe) through the same transfer buffer until a
// transfer brings 0 bytes. The image grows with what arrives; a byte beyond `limit` is a
// RangeError, raised before that byte is stored, so an endless source is never held past it.
ByteImage ReadUnsizedBytes(ByteSource& source, std::size_t limit = kMaxImageSize);

// Reads the process' standard input whole, as ReadUnsizedBytes does. Throws FileError, RangeError.
ByteImage ReadStandardInput();

// Opens the existing file by its full name, read-only and shared, and reads it whole.
// Anything that is not a regular file is refused with "File access denied". Throws FileError.
ByteImage ReadFileBytes(const std::filesystem::path& fileName);

}  // namespace vorlex
