#include "format/FileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "format/AnalysisError.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef S_ISREG
#define S_ISREG(mode) (((mode)&S_IFMT) == S_IFREG)
#endif

namespace vorlex {

namespace {

// Maps a system error of opening, sizing or reading to the file-error table.
FileError FileErrorFor(int error, const std::filesystem::path& fileName) {
  switch (error) {
    case ENOENT: {
      // A missing file in an existing folder is "File not found"; a missing folder on the way
      // makes the name itself invalid.
      std::error_code ignored;
      const std::filesystem::path folder =
          fileName.has_parent_path() ? fileName.parent_path() : std::filesystem::path(".");
      return FileError(std::filesystem::is_directory(folder, ignored)
                           ? FileError::kFileNotFound
                           : FileError::kInvalidFilename);
    }
    case ENOTDIR:
    case ENAMETOOLONG:
#ifdef ELOOP
    case ELOOP:
#endif
    case EINVAL:
      return FileError(FileError::kInvalidFilename);
    case EMFILE:
    case ENFILE:
      return FileError(FileError::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
      return FileError(FileError::kAccessDenied);
    default:
      return FileError::Other(error);
  }
}

// An open file, closed when it goes out of scope.
class OpenFile final : public ByteSource {
 public:
  explicit OpenFile(const std::filesystem::path& fileName) : fileName_(fileName) {
    if (fileName.empty()) throw FileError(FileError::kFileNotFound);
#ifdef _WIN32
    // Read-only, and others may read and write the file meanwhile.
    if (_wsopen_s(&fd_, fileName.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0) != 0)
      throw FileErrorFor(errno, fileName);
#else
    // Non-blocking, so that a FIFO cannot hold the open; it is refused just below.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw FileErrorFor(errno, fileName);
#endif
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int error = errno;
      Close();
      throw FileErrorFor(error, fileName_);
    }
    if (!S_ISREG(info.st_mode)) {
      // A folder, FIFO, socket or device is not a dictionary file and may never end.
      Close();
      throw FileError(FileError::kAccessDenied);
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  ~OpenFile() override {
    Close();
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::uint64_t Size() override {
    return size_;
  }

  std::size_t Read(std::span<std::uint8_t> buffer) override {
    for (;;) {
#ifdef _WIN32
      const int n = ::_read(fd_, buffer.data(), static_cast<unsigned>(buffer.size()));
#else
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
#endif
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw FileErrorFor(errno, fileName_);
    }
  }

  void Finish() {
    const int fd = fd_;
    fd_ = -1;
#ifdef _WIN32
    if (::_close(fd) != 0) throw FileErrorFor(errno, fileName_);
#else
    if (::close(fd) != 0 && errno != EINTR) throw FileErrorFor(errno, fileName_);
#endif
  }

 private:
  void Close() {
    if (fd_ < 0) return;
#ifdef _WIN32
    ::_close(fd_);
#else
    ::close(fd_);
#endif
    fd_ = -1;
  }

  std::filesystem::path fileName_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The process' standard input, in binary mode; it is left open.
class StandardInput final : public ByteSource {
 public:
  StandardInput() {
#ifdef _WIN32
    ::_setmode(0, _O_BINARY);
#endif
  }
  std::uint64_t Size() override {
    return 0;
  }  // not known up front
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    for (;;) {
#ifdef _WIN32
      const int n = ::_read(0, buffer.data(), static_cast<unsigned>(buffer.size()));
#else
      const ssize_t n = ::read(0, buffer.data(), buffer.size());
#endif
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw FileError::Other(errno);
    }
  }
};

}  // namespace

ByteImage ReadAllBytes(ByteSource& source) {
  const std::uint64_t size = source.Size();
  // The image's length and every position in it are 32-bit signed numbers.
  if (size > kMaxImageSize) throw RangeError();
  // The image's memory is taken whole but filled only as the bytes arrive: no pass writes zeros
  // over memory that the system hands out zeroed, and no byte is touched twice.
  ByteImage result;
  result.reserve(static_cast<std::size_t>(size));
  PreferLargePages(result.data(), result.capacity());
  std::vector<std::uint8_t> buffer(kTransferBufferSize, 0);
  for (;;) {
    const std::size_t n = std::min(source.Read(buffer), buffer.size());
    if (n == 0) break;
    // Each position is tested against the image's length: bytes beyond the size taken first
    // (the file grew meanwhile) are a range error.
    const std::size_t total = result.size();
    const std::size_t fits = std::min<std::size_t>(n, static_cast<std::size_t>(size) - total);
    result.insert(result.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(fits));
    if (fits < n) throw RangeError();
  }
  // A file that shrank meanwhile leaves the rest of the image zero.
  result.resize(static_cast<std::size_t>(size), 0);
  return result;
}

ByteImage ReadUnsizedBytes(ByteSource& source, std::size_t limit) {
  ByteImage result;
  std::vector<std::uint8_t> buffer(kTransferBufferSize, 0);
  for (;;) {
    const std::size_t n = std::min(source.Read(buffer), buffer.size());
    if (n == 0) break;
    if (n > limit - result.size()) throw RangeError();
    // Grows by doubling, but never reserves room past the limit.
    if (result.size() + n > result.capacity())
      result.reserve(std::min(std::max(2 * result.capacity(), result.size() + n), limit));
    result.insert(result.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return result;
}

ByteImage ReadStandardInput() {
  StandardInput input;
  return ReadUnsizedBytes(input);
}

ByteImage ReadFileBytes(const std::filesystem::path& fileName) {
  OpenFile file(fileName);
  ByteImage result = ReadAllBytes(file);
  file.Finish();
  return result;
}

}  // namespace vorlex
