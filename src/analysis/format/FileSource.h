#pragma once
// An existing file opened by its full name for reading only, while other programs may read and
// write it, as a ByteSource. It is closed when it goes out of scope.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "format/FileReader.h"

namespace vorlex {

class FileSource final : public ByteSource {
 public:
  // Anything that is not a regular file (a folder, FIFO, socket or device, which may never end)
  // is refused with "File access denied". Throws FileError.
  explicit FileSource(const std::filesystem::path& fileName);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // The size seen when the file was opened.
  std::uint64_t Size() override { return size_; }
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  std::optional<FileStamp> Stamp() override;
  // Closes the file; a failure to close it is a FileError.
  void Close();

 private:
  std::filesystem::path fileName_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace vorlex
