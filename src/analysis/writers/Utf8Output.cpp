/*
 * Turns UTF-16 text into UTF-8 or escaped bytes and passes them on in large runs. Text sorts code
 * units into plain ones, surrogate pairs and lone halves; the results collect in buffer_, which
 * Drain hands to the sink once it holds kBufferSize bytes. For a string target, buffer_ is that
 * string and no sink is involved. A high surrogate at the end of a piece waits in pendingHigh_
 * until the next piece or EndText; Raw does not look at it, so bytes added in between come out
 * ahead of it.
 */
#include "writers/Utf8Output.h"

#include <cerrno>
#include <utility>

#include "writers/SafeFileWriter.h"

namespace vorlex {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
constexpr char kHex[] = "0123456789abcdef";

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
}  // namespace

Utf8Output::Utf8Output(Sink sink) : sink_(std::move(sink)), buffer_(ownBuffer_) {
  buffer_.reserve(kBufferSize);
}

// The lambda keeps `this` to store errno, which stays valid because the object can be neither
// copied nor moved. file_ is set in the body, as a delegating constructor takes no other
// initialisers.
Utf8Output::Utf8Output(std::FILE* file)
    : Utf8Output([this, file](std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
        errorCode_ = errno;
        return false;
      }) {
  file_ = file;
}

Utf8Output::Utf8Output(SafeFileWriter& file)
    : Utf8Output([&file](std::string_view bytes) { return file.Write(bytes); }) {}

Utf8Output::Utf8Output(std::string& target)
    : buffer_(target), start_(target.size()), direct_(true) {}

Utf8Output::~Utf8Output() {
  Flush();
}

void Utf8Output::Drain() {
  // The buffer is the caller's own string here: clearing it would erase the output.
  if (direct_) return;
  // After a failed write nothing more is written: a later piece must not follow a gap.
  if (!buffer_.empty() && !failed_ && !sink_(buffer_)) failed_ = true;
  drained_ += buffer_.size();
  // Cleared after a failure too, so output that is being dropped does not pile up in memory.
  buffer_.clear();
}

void Utf8Output::Flush() {
  Drain();
  if (file_ != nullptr && std::fflush(file_) != 0) StreamFailed();
}

void Utf8Output::Close() {
  Flush();
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  // Cleared before fclose so that a later Flush, the destructor's included, does not touch the
  // closed stream.
  file_ = nullptr;
  // Whatever comes after this is not written anywhere.
  sink_ = [](std::string_view) { return false; };
  if (std::fclose(file) != 0) StreamFailed();
}

void Utf8Output::StreamFailed() {
  if (!failed_) errorCode_ = errno;
  failed_ = true;
}

void Utf8Output::Raw(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize && !direct_) Drain();
}

// The lead byte carries the top bits and each further byte six more: U+2192 becomes 0xE0 | 2, 0x80
// | 0x06, 0x80 | 0x12, that is E2 86 92.
void Utf8Output::CodePoint(char32_t c) {
  char bytes[4];
  std::size_t n;
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    n = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    n = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    n = 4;
  }
  Raw(std::string_view(bytes, n));
}

void Utf8Output::CodeUnitEscape(char16_t c) {
  const char escape[6] = {
      '\\', 'u', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
  Raw(std::string_view(escape, 6));
}

void Utf8Output::LoneSurrogate(char16_t c, Escape escape) {
  if (escape == Escape::kJson || escape == Escape::kTsv)
    CodeUnitEscape(c);
  else
    CodePoint(0xFFFD);
}

void Utf8Output::Unit(char16_t c, Escape escape) {
  switch (escape) {
    case Escape::kJson:
      if (c == u'"')
        Raw("\\\"");
      else if (c == u'\\')
        Raw("\\\\");
      else if (c >= 0x20 && c <= 0x7E)
        CodePoint(c);
      else
        CodeUnitEscape(c);
      return;
    case Escape::kTsv:
      if (c == u'\\')
        Raw("\\\\");
      else if (c == u'\t')
        Raw("\\t");
      else if (c == u'\n')
        Raw("\\n");
      else if (c == u'\r')
        Raw("\\r");
      else if (c < 0x20 || c == 0x7F)
        CodeUnitEscape(c);
      else
        CodePoint(c);
      return;
    case Escape::kVisible:
      if (c < 0x20)
        CodePoint(0x2400 + c);
      else if (c == 0x7F)
        CodePoint(0x2421);
      else
        CodePoint(c);
      return;
    case Escape::kNone:
      CodePoint(c);
      return;
  }
}

void Utf8Output::Text(std::u16string_view piece, Escape escape) {
  for (char16_t c : piece) {
    // Printable ASCII other than the two escaped characters is the same byte in every form.
    if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"' && pendingHigh_ == 0) {
      buffer_.push_back(static_cast<char>(c));
      continue;
    }
    if (pendingHigh_ != 0) {
      const char16_t high = pendingHigh_;
      pendingHigh_ = 0;
      if (IsLow(c)) {
        if (escape == Escape::kJson) {
          CodeUnitEscape(high);
          CodeUnitEscape(c);
        } else {
          // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          CodePoint(0x10000 + ((char32_t{high} - 0xD800) << 10) + (c - 0xDC00));
        }
        continue;
      }
      // The waiting half found no partner and is written alone. c is then handled below as usual,
      // so it may itself be a high surrogate that starts the next wait.
      LoneSurrogate(high, escape);
    }
    if (IsHigh(c))
      pendingHigh_ = c;
    else if (IsLow(c))
      LoneSurrogate(c, escape);
    else
      Unit(c, escape);
  }
  // The ASCII path above adds bytes without looking at the size; this empty append makes that
  // check once per piece.
  Raw({});
}

void Utf8Output::EndText(Escape escape) {
  if (pendingHigh_ == 0) return;
  LoneSurrogate(pendingHigh_, escape);
  pendingHigh_ = 0;
}

}  // namespace vorlex
