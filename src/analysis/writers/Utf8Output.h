#pragma once
// Buffered output of UTF-16 texts as UTF-8, plain or escaped, streamed in pieces so that a
// line of any length passes through constant memory. The bytes go to a sink: a C stream, a
// file written whole or not at all (SafeFileWriter), a string, or a function.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace vorlex {

class SafeFileWriter;

class Utf8Output {
 public:
  enum class Escape {
    kNone,     // UTF-8; a lone surrogate becomes U+FFFD
    kJson,     // printable ASCII as is (with \" and \\), every other code unit as \uXXXX
    kTsv,      // \\, \t, \n, \r and \uXXXX for other control characters and lone surrogates
    kVisible,  // control characters as their visible pictures (U+2400 + code)
  };

  // Takes a run of bytes; false when they could not be written.
  using Sink = std::function<bool(std::string_view bytes)>;

  explicit Utf8Output(Sink sink);
  // Writes to a C stream, flushing it with every Flush().
  explicit Utf8Output(std::FILE* file);
  // Writes into the file's temporary file; the file's Commit() reports a failed write.
  explicit Utf8Output(SafeFileWriter& file);
  // Appends to a string, straight: the string is the buffer.
  explicit Utf8Output(std::string& target);
  ~Utf8Output();
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;

  void Raw(std::string_view bytes);
  // Writes one piece of a text; a surrogate pair may be split between two pieces.
  void Text(std::u16string_view piece, Escape escape);
  // Ends a text written in pieces: a high surrogate still waiting for its pair is written alone.
  void EndText(Escape escape);
  void Flush();
  // How many bytes were written so far, handed to the sink or still in the buffer.
  std::size_t Size() const { return drained_ + buffer_.size() - start_; }
  // Flushes and closes the C stream; nothing can be written after it.
  void Close();
  // Whether some bytes could not be written (nothing after them was written either).
  bool Failed() const { return failed_; }
  // The system error (errno) of the C stream's failed write, flush or close; 0 when there was
  // none or the sink did not say.
  int ErrorCode() const { return errorCode_; }

 private:
  void CodePoint(char32_t c);
  void CodeUnitEscape(char16_t c);
  void Unit(char16_t c, Escape escape);
  void LoneSurrogate(char16_t c, Escape escape);

  void Drain();
  // Keeps errno of the C stream's first failure.
  void StreamFailed();

  Sink sink_;
  std::FILE* file_ = nullptr;
  std::string ownBuffer_;
  // Where bytes wait for the sink; a string target is written straight, without a sink.
  std::string& buffer_;
  std::size_t drained_ = 0;  // bytes handed to the sink
  std::size_t start_ = 0;    // what a string target held before
  bool direct_ = false;
  char16_t pendingHigh_ = 0;
  bool failed_ = false;
  int errorCode_ = 0;
};

}  // namespace vorlex
