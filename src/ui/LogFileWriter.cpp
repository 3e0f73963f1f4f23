#include "LogFileWriter.h"

#include <QSaveFile>
#include <stdexcept>
#include <string>

namespace vorlex::ui {

namespace {

// Code units read from a line at a time, and bytes gathered before each write.
constexpr std::size_t kPieceLength = 1 << 16;
constexpr std::size_t kWriteSize = 1 << 20;

// UTF-16 to UTF-8 over pieces: a surrogate pair split between two pieces is joined again, a lone
// surrogate becomes U+FFFD.
class Utf8Encoder {
 public:
  void Encode(std::u16string_view piece, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + 3 * piece.size() + 4);
    char* at = out.data() + start;
    for (char16_t c : piece) {
      if (c < 0x80 && pendingHigh_ == 0) {
        *at++ = static_cast<char>(c);
        continue;
      }
      at = Unit(c, at);
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
  }
  // The end of a line: a high surrogate still waiting for its pair is written alone.
  void EndLine(std::string& out) {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    char buffer[4];
    out.append(buffer, static_cast<std::size_t>(CodePoint(0xFFFD, buffer) - buffer));
  }

 private:
  char* Unit(char16_t c, char* at) {
    if (pendingHigh_ != 0) {
      const char16_t high = pendingHigh_;
      pendingHigh_ = 0;
      if (c >= 0xDC00 && c <= 0xDFFF)
        return CodePoint(0x10000 + ((char32_t{high} - 0xD800) << 10) + (c - 0xDC00), at);
      at = CodePoint(0xFFFD, at);
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      pendingHigh_ = c;
      return at;
    }
    return CodePoint(c >= 0xDC00 && c <= 0xDFFF ? 0xFFFD : c, at);
  }
  static char* CodePoint(char32_t c, char* at) {
    if (c < 0x80) {
      *at++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *at++ = static_cast<char>(0xC0 | (c >> 6));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *at++ = static_cast<char>(0xE0 | (c >> 12));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *at++ = static_cast<char>(0xF0 | (c >> 18));
      *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return at;
  }

  char16_t pendingHigh_ = 0;
};

void Flush(QSaveFile& file, std::string& bytes) {
  if (bytes.empty()) return;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size()))
    throw std::runtime_error(file.errorString().toStdString());
  bytes.clear();
}

}  // namespace

bool LogFileWriter::Write(const LogDocument& document, const QString& fileName,
                          const Progress& progress) {
  const std::size_t lines = document.LineCount();
  std::uint64_t total = 0;
  for (std::size_t line = 0; line < lines; ++line) total += document.Length(line) + 1;

  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
  Utf8Encoder encoder;
  std::string bytes;
  bytes.reserve(kWriteSize + 3 * kPieceLength + 8);
  std::u16string piece;
  std::uint64_t written = 0;
  // Writes what is gathered once there is enough of it (or at the end) and asks whether to go on.
  auto flushed = [&](bool last) {
    if (!last && bytes.size() < kWriteSize) return true;
    Flush(file, bytes);
    if (!progress || progress(written, total)) return true;
    file.cancelWriting();
    return false;
  };
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t length = document.Length(line);
    for (std::size_t column = 0; column < length; column += kPieceLength) {
      piece.clear();
      document.AppendText(line, column, kPieceLength, piece);
      encoder.Encode(piece, bytes);
      written += piece.size();
      if (!flushed(false)) return false;
    }
    encoder.EndLine(bytes);
    bytes.push_back('\n');
    ++written;
    if (!flushed(false)) return false;
  }
  if (!flushed(true)) return false;
  if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
  return true;
}

}  // namespace vorlex::ui
