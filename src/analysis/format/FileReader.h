#pragma once
// Reading a whole file into a byte image through one fixed transfer buffer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "format/AnalysisProgress.h"
#include "format/ByteImage.h"

namespace vorlex {

// A file's size and modification time as the platform reports them at one moment.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch, as finely as the platform keeps it
  bool operator==(const FileStamp&) const = default;
};

// Something that can be read like an open file: its size, then transfers until one brings 0.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The size in bytes as the platform reports it. Throws FileError.
  virtual std::uint64_t Size() = 0;
  // Reads up to buffer.size() bytes into buffer and returns how many arrived (0 at the end).
  // Throws FileError.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  // The size and modification time now, to tell whether the file changed while it was read;
  // nothing where the source cannot say. Throws FileError.
  virtual std::optional<FileStamp> Stamp() { return std::nullopt; }
};

// The size of the transfer buffer: every read asks for at most this many bytes.
inline constexpr std::size_t kTransferBufferSize = 64768;

// Takes the size (from the stamp where the source has one), makes room for that many bytes and
// fills it through the transfer buffer. A file that changed meanwhile is refused: a byte beyond
// the size taken first (it grew) is a RangeError, fewer bytes than that size (it shrank) or a
// stamp after the read that differs from the one before it is a FileChangedError; the error's
// details give the sizes seen. An image longer than a signed 32-bit length is a RangeError.
// `progress`, when given, is told the bytes read after every transfer; a report that returns
// false stops the read with OpenCancelled.
ByteImage ReadAllBytes(ByteSource& source, AnalysisProgress* progress = nullptr);

// The longest byte image: its length and every position in it are signed 32-bit numbers.
inline constexpr std::size_t kMaxImageSize = 0x7FFFFFFF;

// Reads a source that has no size up front (a pipe) through the same transfer buffer until a
// transfer brings 0 bytes. The image grows with what arrives; a byte beyond `limit` is a
// RangeError, raised before that byte is stored, so an endless source is never held past it.
ByteImage ReadUnsizedBytes(ByteSource& source, std::size_t limit = kMaxImageSize);

// Reads the process' standard input whole, as ReadUnsizedBytes does. Throws FileError, RangeError.
ByteImage ReadStandardInput();

// Opens the existing file by its full name, read-only and shared (FileSource), and reads it
// whole as ReadAllBytes does. Anything that is not a regular file is refused with "File access
// denied". Throws FileError, FileChangedError, RangeError, and OpenCancelled when `progress`
// cancels the read.
ByteImage ReadFileBytes(const std::filesystem::path& fileName,
                        AnalysisProgress* progress = nullptr);

}  // namespace vorlex
