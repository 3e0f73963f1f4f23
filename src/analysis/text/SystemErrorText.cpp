#include "text/SystemErrorText.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "text/Translate.h"

namespace vorlex {

namespace {

// The errors that writing, syncing and renaming a file can meet, worded as the C library words
// them, so that the catalogue can translate them where the system has no translation of its own.
constexpr std::pair<int, const char*> kReasons[] = {
    {ENOSPC, N_("No space left on device")},
    {EFBIG, N_("File too large")},
#ifdef EDQUOT
    {EDQUOT, N_("Disk quota exceeded")},
#endif
    {EROFS, N_("Read-only file system")},
    {EACCES, N_("Permission denied")},
    {EPERM, N_("Operation not permitted")},
    {ENOENT, N_("No such file or directory")},
    {ENOTDIR, N_("Not a directory")},
    {EISDIR, N_("Is a directory")},
    {EIO, N_("Input/output error")},
    {ENAMETOOLONG, N_("File name too long")},
#ifdef ELOOP
    {ELOOP, N_("Too many levels of symbolic links")},
#endif
    {EMFILE, N_("Too many open files")},
    {ENFILE, N_("Too many open files in system")},
    {EBADF, N_("Bad file descriptor")},
    {EBUSY, N_("Device or resource busy")},
    {EINVAL, N_("Invalid argument")},
};

}  // namespace

std::string SystemErrorText(int error) {
  for (const auto& [code, reason] : kReasons) {
    if (code != error) continue;
    std::string translated = TranslateUtf8(reason);
    if (translated != reason) return translated;
    break;
  }
  return std::generic_category().message(error);
}

}  // namespace vorlex
