#include "text/Translate.h"

#include <libintl.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "text/TextFormat.h"

namespace vorlex {

namespace {
constexpr const char* kDomain = "default";

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}
}  // namespace

void InitTranslation(const std::filesystem::path& localeDir) {
  bindtextdomain(kDomain, localeDir.string().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

std::filesystem::path DefaultLocaleDir(const std::filesystem::path& programFile) {
  const std::filesystem::path programDir = programFile.parent_path();
  // A build tree or a portable install keeps "locale" beside the program; an installed program
  // lives in <prefix>/bin and its catalogues in <prefix>/share/locale.
  const std::array candidates{programDir / "locale", programDir.parent_path() / "share" / "locale"};
  for (const std::filesystem::path& candidate : candidates) {
    if (IsDirectory(candidate)) return candidate;
  }
  return candidates.front();
}

std::string TranslateUtf8(const char* msgid) {
  // gettext answers the empty text with the catalogue's header entry.
  if (msgid == nullptr || *msgid == '\0') return {};
  return dgettext(kDomain, msgid);
}

std::string TranslationLanguage() {
  // The empty text translates to the catalogue's header entry, one "Field: value" a line.
  constexpr const char* kHeaderEntry = "";
  const std::string header = dgettext(kDomain, kHeaderEntry);
  constexpr std::string_view kField = "Language:";
  std::size_t at = 0;
  while (at < header.size()) {
    const std::size_t end = std::min(header.find('\n', at), header.size());
    std::string_view line(header.data() + at, end - at);
    if (line.starts_with(kField)) {
      line.remove_prefix(kField.size());
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      return std::string(line);
    }
    at = end + 1;
  }
  return {};
}

std::u16string Translate(const char* msgid) {
  return Utf8ToUtf16(TranslateUtf8(msgid));
}

std::u16string Fill(const char* pattern, std::initializer_list<std::u16string> args) {
  const std::u16string text = Translate(pattern);
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t arg = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - u'1') : 9;
    if (text[i] == u'%' && arg < args.size()) {
      out += *(args.begin() + arg);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vorlex
