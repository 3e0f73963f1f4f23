/*
 * Looks up messages through gettext in a single domain; a msgid without a translation comes back
 * unchanged.
 */
#include "Translate.h"

#include <libintl.h>

#include "TextFormat.h"

namespace vorlex {

namespace {
constexpr const char* kDomain = "default";
}

void InitTranslation(const std::filesystem::path& localeDir) {
  bindtextdomain(kDomain, localeDir.string().c_str());
  // Without this, gettext would answer in the locale's own charset, while Utf8ToUtf16 takes UTF-8.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

std::filesystem::path DefaultLocaleDir(const std::filesystem::path& programFile) {
  const std::filesystem::path beside = programFile.parent_path() / "locale";
  // With an error code, a failed check yields false instead of throwing.
  std::error_code error;
  if (std::filesystem::is_directory(beside, error)) return beside;
  // An installed program: <prefix>/bin/program -> <prefix>/share/locale.
  return programFile.parent_path().parent_path() / "share" / "locale";
}

std::string TranslateUtf8(const char* msgid) {
  return dgettext(kDomain, msgid);
}

std::u16string Translate(const char* msgid) {
  return Utf8ToUtf16(TranslateUtf8(msgid));
}

}  // namespace vorlex
