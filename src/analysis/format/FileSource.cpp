/*
 * Opens a file, checks through the open descriptor that it is a regular file, and reads it through
 * that same descriptor, so the check and the reads concern one file even if the name is given to
 * another meanwhile. The size is kept from the opening, while each stamp asks the system anew.
 * Close comes after the last read or stamp, since it gives up the descriptor; it reports a failure
 * that the destructor would drop.
 */
#include "format/FileSource.h"

#include <cerrno>

#include "format/AnalysisError.h"
#include "format/FileDescriptor.h"
#include "format/FileErrorDetails.h"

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

#ifdef _WIN32
using FileStatus = struct _stat64;
int StatusOf(int fd, FileStatus& status) {
  return ::_fstat64(fd, &status);
}
// The time is in whole seconds here, so stamps differ in steps of 1000000000.
std::int64_t ModifiedNanoseconds(const FileStatus& status) {
  return static_cast<std::int64_t>(status.st_mtime) * 1000000000;
}
#else
using FileStatus = struct stat;
int StatusOf(int fd, FileStatus& status) {
  return ::fstat(fd, &status);
}
std::int64_t ModifiedNanoseconds(const FileStatus& status) {
#ifdef __APPLE__
  const timespec& modified = status.st_mtimespec;
#else
  const timespec& modified = status.st_mtim;
#endif
  return static_cast<std::int64_t>(modified.tv_sec) * 1000000000 + modified.tv_nsec;
}
#endif

}  // namespace

FileSource::FileSource(const std::filesystem::path& fileName) : fileName_(fileName) {
  if (fileName.empty()) throw NoFileNameError();
#ifdef _WIN32
  // Read-only, and others may read and write the file meanwhile.
  if (_wsopen_s(&fd_, fileName.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0) != 0)
    throw FileErrorFor(errno, fileName);
#else
  // Non-blocking, so that a FIFO cannot hold the open; it is refused just below.
  fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) throw FileErrorFor(errno, fileName);
#endif
  FileStatus status{};
  if (StatusOf(fd_, status) != 0) {
    // Closing may overwrite errno, so the code is saved first. The close is explicit because a
    // constructor that throws does not run its own destructor.
    const int error = errno;
    CloseDescriptor(fd_);
    throw FileErrorFor(error, fileName_);
  }
  if (!S_ISREG(status.st_mode)) {
    CloseDescriptor(fd_);
    throw NotRegularFileError(fileName_, (status.st_mode & S_IFMT) == S_IFDIR);
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
}

FileSource::~FileSource() {
  CloseDescriptor(fd_);
}

std::size_t FileSource::Read(std::span<std::uint8_t> buffer) {
  for (;;) {
#ifdef _WIN32
    const int n = ::_read(fd_, buffer.data(), static_cast<unsigned>(buffer.size()));
#else
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
#endif
    if (n >= 0) return static_cast<std::size_t>(n);
    // A read interrupted by a signal before any byte arrived is tried again; other failures are
    // thrown.
    if (errno != EINTR) throw FileErrorFor(errno, fileName_);
  }
}

std::optional<FileStamp> FileSource::Stamp() {
  FileStatus status{};
  if (StatusOf(fd_, status) != 0) throw FileErrorFor(errno, fileName_);
  return FileStamp{static_cast<std::uint64_t>(status.st_size), ModifiedNanoseconds(status)};
}

void FileSource::Close() {
  // The descriptor is -1 afterwards even on failure, so the destructor does not close it twice.
  if (const int error = CloseDescriptor(fd_); error != 0) throw FileErrorFor(error, fileName_);
}

}  // namespace vorlex
