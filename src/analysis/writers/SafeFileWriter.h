#pragma once
// Writes a file whole or not at all. The bytes go to a new temporary file in the target's
// folder; only when every write, the sync to the disk and the close have succeeded does the
// temporary file take the target's name. On any failure the temporary file is removed and an
// earlier file of that name stays byte for byte as it was, and the failure is reported as
// "Cannot write PATH: REASON" with the reason of the call that failed. An existing device or
// FIFO (/dev/null) is written in place instead of being replaced by a regular file.

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlex {

class SafeFileWriter {
 public:
  // Creates the temporary file beside `target` (beside the file a symbolic link names).
  // Throws std::runtime_error with the message to show.
  explicit SafeFileWriter(const std::filesystem::path& target);
  // Removes the temporary file unless Commit() gave it the target's name.
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Appends bytes to the temporary file. Returns false when they could not all be written; the
  // first failure is kept, nothing more is written, and Check() and Commit() report it.
  bool Write(std::string_view bytes);
  bool Failed() const { return error_ != 0; }
  // Throws the first failure so far, after removing the temporary file.
  void Check();
  // Syncs and closes the temporary file and renames it over the target. Throws the first
  // failure of a write, the sync, the close or the rename, after removing the temporary file.
  void Commit();
  // Removes the temporary file without touching the target.
  void Discard();

 private:
  void OpenDevice();
  void Remember(int error);
  [[noreturn]] void Fail(int error);
  // Closes the file; a failure is reported.
  void CloseChecked();

  std::filesystem::path target_;  // as the caller named it, for messages
  std::filesystem::path final_;   // the file that is replaced: the target, links followed
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool inPlace_ = false;  // a device or FIFO, written without a temporary file
  int error_ = 0;         // the system error of the first failure, 0 while none
};

}  // namespace vorlex
