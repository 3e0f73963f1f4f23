#include "format/FileReader.h"

#include <algorithm>
#include <cerrno>

#include "format/AnalysisError.h"
#include "format/FileSource.h"
#include "format/OpenCancelled.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vorlex {

namespace {

std::u16string Decimal(std::uint64_t value) {
  return Widen(std::to_string(value));
}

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

ByteImage ReadAllBytes(ByteSource& source, AnalysisProgress* progress) {
  const std::optional<FileStamp> before = source.Stamp();
  const std::uint64_t size = before ? before->size : source.Size();
  // The image's length and every position in it are 32-bit signed numbers.
  if (size > kMaxImageSize)
    throw RangeError(Fill(N_("The file has %1 bytes; at most %2 bytes can be read"),
                          {Decimal(size), Decimal(kMaxImageSize)}));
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
    if (fits < n)
      throw RangeError(Fill(N_("The file grew while it was read: it had %1 bytes when the read "
                               "began, and at least %2 arrived"),
                            {Decimal(size), Decimal(total + n)}));
    if (progress && !progress->BytesRead(result.size(), size)) throw OpenCancelled();
  }
  // Fewer bytes than promised, or a file whose size or time differs now: what was read is not
  // the file as it stands, and nothing of it may be shown as if it were.
  if (result.size() < size)
    throw FileChangedError(Fill(N_("The file shrank while it was read: it had %1 bytes when the "
                                   "read began, and %2 arrived"),
                                {Decimal(size), Decimal(result.size())}));
  const std::optional<FileStamp> after = source.Stamp();
  if (before && after && *after != *before) {
    if (after->size != before->size)
      throw FileChangedError(Fill(N_("The file changed while it was read: it had %1 bytes when "
                                     "the read began and %2 after it"),
                                  {Decimal(before->size), Decimal(after->size)}));
    throw FileChangedError(Fill(N_("The file was modified while it was read: it had %1 bytes "
                                   "when the read began and after it"),
                                {Decimal(size)}));
  }
  return result;
}

ByteImage ReadUnsizedBytes(ByteSource& source, std::size_t limit) {
  ByteImage result;
  std::vector<std::uint8_t> buffer(kTransferBufferSize, 0);
  for (;;) {
    const std::size_t n = std::min(source.Read(buffer), buffer.size());
    if (n == 0) break;
    if (n > limit - result.size())
      throw RangeError(Fill(N_("The input has more than %1 bytes; at most %1 bytes can be read"),
                            {Decimal(limit)}));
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

ByteImage ReadFileBytes(const std::filesystem::path& fileName, AnalysisProgress* progress) {
  FileSource file(fileName);
  ByteImage result = ReadAllBytes(file, progress);
  file.Close();
  return result;
}

}  // namespace vorlex
