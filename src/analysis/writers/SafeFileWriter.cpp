#include "writers/SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "format/FileDescriptor.h"
#include "text/PathText.h"
#include "text/SystemErrorText.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorlex {

namespace {

namespace fs = std::filesystem;

// Tries with another temporary name this often when a name is taken.
constexpr int kNameAttempts = 64;

// A name part that no other writer of this or another process is likely to choose.
std::string UniqueSuffix() {
  static std::atomic<std::uint64_t> counter{0};
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
  const auto process = static_cast<std::uint64_t>(::GetCurrentProcessId());
#else
  const auto process = static_cast<std::uint64_t>(::getpid());
#endif
  const std::uint64_t mixed = (now * 0x9E3779B97F4A7C15ull) ^ (process << 40) ^ (counter++ << 20);
  return HexNumber(mixed & 0xFFFFFFFFFFFFull, 12);
}

// The hidden temporary file beside `target`: ".NAME.SUFFIX.tmp".
fs::path TemporaryName(const fs::path& target) {
  fs::path name(".");
  name += target.filename();
  name += "." + UniqueSuffix() + ".tmp";
  return target.parent_path() / name;
}

// Creates `path`, which must not exist, for writing; returns the descriptor or -1 with errno.
int CreateNew(const fs::path& path, int mode) {
#ifdef _WIN32
  (void)mode;
  int fd = -1;
  const errno_t error =
      ::_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYRW, _S_IREAD | _S_IWRITE);
  if (error != 0) errno = error;
  return error == 0 ? fd : -1;
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                static_cast<mode_t>(mode));
#endif
}

// Renames `from` over `to`, replacing it; 0 or the errno of the failure.
int Replace(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  const int error =
      std::system_category().default_error_condition(static_cast<int>(::GetLastError())).value();
  return error != 0 ? error : EIO;
#else
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
}

// Asks the system to put the folder's new entry on the disk. Not every file system can sync a
// folder, and the file has its name by now, so a failure changes nothing.
void SyncFolder(const fs::path& file) {
#ifndef _WIN32
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  (void)file;
#endif
}

}  // namespace

SafeFileWriter::SafeFileWriter(const fs::path& target) : target_(target), final_(target) {
  // A link is followed, so that the file it names is replaced and the link stays.
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) final_ = resolved;
  }
  int mode = 0666;  // less the process' umask
#ifdef _WIN32
  if (::_waccess(final_.c_str(), 0) == 0 && ::_waccess(final_.c_str(), 2) != 0) Fail(errno);
#else
  struct stat existing {};
  if (::stat(final_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) Fail(EISDIR);
    // An earlier file that may not be written is not replaced either.
    if (::access(final_.c_str(), W_OK) != 0) Fail(errno);
    if (!S_ISREG(existing.st_mode)) {
      OpenDevice();
      return;
    }
    mode = static_cast<int>(existing.st_mode & 07777);
  }
#endif
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = TemporaryName(final_);
    fd_ = CreateNew(name, mode);
    if (fd_ >= 0) {
      temporary_ = name;
      break;
    }
    if (errno != EEXIST) Fail(errno);
  }
  if (fd_ < 0) Fail(EEXIST);
#ifndef _WIN32
  // The replacement keeps the earlier file's permissions; where the file system cannot set
  // them, it has the usual ones.
  if (mode != 0666) static_cast<void>(::fchmod(fd_, static_cast<mode_t>(mode)));
#endif
}

SafeFileWriter::~SafeFileWriter() {
  Discard();
}

bool SafeFileWriter::Write(std::string_view bytes) {
  if (error_ != 0 || fd_ < 0) return false;
  while (!bytes.empty()) {
#ifdef _WIN32
    const int n = ::_write(fd_, bytes.data(), static_cast<unsigned>(bytes.size()));
#else
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes no byte without a reason leaves the file short all the same.
      Remember(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SafeFileWriter::Check() {
  if (error_ != 0) Fail(error_);
}

void SafeFileWriter::Commit() {
  Check();
  if (inPlace_) {
    // A device or FIFO: there is nothing to sync or rename, only the close to check.
    CloseChecked();
    return;
  }
#ifdef _WIN32
  if (::_commit(fd_) != 0) Fail(errno);
#else
  if (::fsync(fd_) != 0) Fail(errno);
#endif
  CloseChecked();
  if (const int error = Replace(temporary_, final_); error != 0) Fail(error);
  temporary_.clear();
  SyncFolder(final_);
}

void SafeFileWriter::Discard() {
  CloseDescriptor(fd_);
  if (temporary_.empty()) return;
  std::error_code ignored;
  fs::remove(temporary_, ignored);
  temporary_.clear();
}

void SafeFileWriter::Remember(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

void SafeFileWriter::Fail(int error) {
  Remember(error);
  Discard();
  throw std::runtime_error(Utf16ToUtf8(
      Fill(N_("Cannot write %1: %2"), {PathText(target_), Utf8ToUtf16(SystemErrorText(error_))})));
}

void SafeFileWriter::OpenDevice() {
#ifndef _WIN32
  // Written in place: replacing a device or a FIFO by a regular file would destroy it. The open
  // does not wait for a FIFO's reader; one without a reader is refused.
  fd_ = ::open(final_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) Fail(errno);
  inPlace_ = true;
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(errno);
#endif
}

void SafeFileWriter::CloseChecked() {
  if (const int error = CloseDescriptor(fd_); error != 0) Fail(error);
}

}  // namespace vorlex
