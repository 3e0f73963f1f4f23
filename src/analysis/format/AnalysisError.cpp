/*
 * Builds the messages of file, file-change and block-start failures, and adds the message box's
 * closing full stop.
 */
#include "format/AnalysisError.h"

#include "text/Translate.h"

namespace vorlex {

FileError::FileError(int code, std::u16string details)
    : AnalysisError(MessageFor(code), std::move(details)), code_(code) {}

// Passes finished text to the private constructor, bypassing MessageFor: a systemError of 2 reads
// "I/O error 2", not "File not found", though Code() still returns 2.
FileError FileError::Other(int systemError, std::u16string details) {
  return FileError("I/O error " + std::to_string(systemError), systemError, std::move(details));
}

std::string FileError::MessageFor(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kInvalidFilename:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(code);
  }
}

FileChangedError::FileChangedError(std::u16string details)
    : AnalysisError(TranslateUtf8(N_("The file changed while it was being read")),
                    std::move(details)) {}

InvalidBlockStart::InvalidBlockStart() : AnalysisError(TranslateUtf8(N_("Invalid block start"))) {}

std::u16string MessageBoxText(const std::u16string& message) {
  // Compares code units: a final "d" (0x64) gains a stop, "!" (0x21) does not. Testing for empty
  // first keeps back() valid.
  if (!message.empty() && message.back() > u'.') return message + u'.';
  return message;
}

}  // namespace vorlex
