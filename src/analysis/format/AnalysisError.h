#pragma once
// The failures that end an Open: each carries the message the user sees.

#include <stdexcept>
#include <string>
#include <utility>

namespace vorlex {

// Base of every failure of the analysis. what() is the message in UTF-8, without the full stop
// that the message box adds.
class AnalysisError : public std::runtime_error {
 public:
  explicit AnalysisError(const std::string& message, std::u16string details = {})
      : std::runtime_error(message), details_(std::move(details)) {}

  // Why the reading of the file failed, in words, where the message alone does not say it (which
  // part of the name is missing, a folder given as the file, the file changed meanwhile); empty
  // for every other failure, whose place the structure map tells.
  const std::u16string& Details() const { return details_; }

 private:
  std::u16string details_;
};

// A failed bound check: a read outside the byte image, an index outside a text or table, or a
// computed value that does not fit its declared width.
class RangeError : public AnalysisError {
 public:
  explicit RangeError(std::u16string details = {})
      : AnalysisError("Range check error", std::move(details)) {}
};

// A failure to open, size, read or close the file, with the platform's error code.
class FileError : public AnalysisError {
 public:
  // One of the codes of the table below, or any other code shown as "I/O error <code>";
  // `details` says in words why the file could not be read.
  explicit FileError(int code, std::u16string details = {});
  int Code() const { return code_; }

  // A system error that none of the table's codes stands for: "I/O error <systemError>".
  static FileError Other(int systemError, std::u16string details = {});

  // The message of an error code: "File not found" for 2, ..., "I/O error <code>" otherwise.
  static std::string MessageFor(int code);

  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFilename = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;

 private:
  FileError(const std::string& message, int code, std::u16string details)
      : AnalysisError(message, std::move(details)), code_(code) {}
  int code_;
};

// A file whose size or modification time changed while it was read, or of which fewer bytes
// arrived than its size promised: its bytes are not a picture of the file. The message is
// translated; the details give the sizes seen.
class FileChangedError : public AnalysisError {
 public:
  explicit FileChangedError(std::u16string details);
};

// A block whose start byte is neither 0xC0 nor 0xA0. The message is translated.
class InvalidBlockStart : public AnalysisError {
 public:
  InvalidBlockStart();
};

// The message as the message box shows it: a full stop is appended when the last character
// comes after "." in character-code order.
std::u16string MessageBoxText(const std::u16string& message);

}  // namespace vorlex
