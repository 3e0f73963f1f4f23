#include "text/Translate.h"

#include <libintl.h>

#include <array>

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
