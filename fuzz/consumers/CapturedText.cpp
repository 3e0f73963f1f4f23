/*
 * Runs a writer against one shared output and catches its bytes in a string, then reads that text
 * back under strict checks. The sink appends to whichever string captureTarget points at, so a
 * capture sets the target, writes, flushes and clears it again. Since output and target are
 * shared, captures must neither nest nor run on two threads at once.
 */
#include "CapturedText.h"

#include <algorithm>
#include <cctype>

#include "Require.h"

namespace vorlex::fuzz {

namespace {

// Every form of a run goes through one output kept from run to run: an output holds a buffer of
// a megabyte, which under AddressSanitizer costs a fresh mapping of memory each time.
std::string* captureTarget = nullptr;

Utf8Output& CaptureOutput() {
  static Utf8Output output([](std::string_view bytes) {
    captureTarget->append(bytes);
    return true;
  });
  return output;
}

}  // namespace

std::string Captured(const std::function<void(Utf8Output&)>& write) {
  std::string bytes;
  captureTarget = &bytes;
  Utf8Output& out = CaptureOutput();
  write(out);
  // Flushing has to come before the target is cleared: buffered bytes reach the string only here,
  // and the sink would otherwise append through a null pointer.
  out.Flush();
  captureTarget = nullptr;
  Require(!out.Failed(), "writing into a string");
  return bytes;
}

// The views point into the given text, which must outlive them. "a\n\nb\n" gives "a", "" and "b";
// an empty text gives no lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    Require(end != std::string_view::npos, "every line ends in a line break");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::size_t JsonStrings(std::string_view json) {
  std::size_t strings = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    Require(json[i] == '\n' || (json[i] >= 0x20 && json[i] < 0x7F), "JSON stays printable ASCII");
    if (json[i] != '"') continue;
    ++strings;
    // Stops on the closing quote, which the outer loop then steps past, so {"a":"b"} counts 2.
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      Require(json[i] >= 0x20 && json[i] < 0x7F, "a JSON string stays printable ASCII");
      if (json[i] != '\\') continue;
      Require(i + 1 < json.size(), "an escape inside the string");
      const char e = json[++i];
      if (e == 'u') {
        Require(
            i + 4 < json.size() &&
                std::all_of(json.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            json.begin() + static_cast<std::ptrdiff_t>(i) + 5,
                            [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); }),
            "four hex digits after \\u");
        // Lands on the last hex digit; the loop's own step moves beyond it.
        i += 4;
      } else {
        Require(e == '"' || e == '\\', "a JSON escape");
      }
    }
    Require(i < json.size(), "every JSON string closed");
  }
  return strings;
}

}  // namespace vorlex::fuzz
