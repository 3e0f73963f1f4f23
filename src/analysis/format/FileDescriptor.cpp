/*
 * Sets the caller's descriptor to -1 before closing it, so a second call does nothing, even after
 * a failed close.
 */
#include "format/FileDescriptor.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vorlex {

int CloseDescriptor(int& fd) {
  if (fd < 0) return 0;
  const int closing = fd;
  fd = -1;
#ifdef _WIN32
  return ::_close(closing) == 0 ? 0 : errno;
#else
  return ::close(closing) == 0 || errno == EINTR ? 0 : errno;
#endif
}

}  // namespace vorlex
