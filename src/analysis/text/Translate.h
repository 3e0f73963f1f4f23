#pragma once
// Translation of the fixed texts through the GNU gettext catalogues of the text domain
// "default".

#include <filesystem>
#include <initializer_list>
#include <string>

namespace vorlex {

// Marks a text for extraction into the message catalogue without translating it.
#define N_(text) text

// Binds the text domain "default" to the catalogues below localeDir (with UTF-8 output).
// Programs call it once at start; without it texts stay as written.
void InitTranslation(const std::filesystem::path& localeDir);

// The locale folder that belongs to the program file: "locale" beside it, else the install
// prefix's share/locale (<prefix>/bin/program -> <prefix>/share/locale); when neither exists,
// the folder beside the program, so that texts stay as written.
std::filesystem::path DefaultLocaleDir(const std::filesystem::path& programFile);

// The translation of msgid in the current catalogue, as UTF-16; msgid itself without one.
// The empty text stays empty.
std::u16string Translate(const char* msgid);

// The same in UTF-8.
std::string TranslateUtf8(const char* msgid);

// The language of the catalogue in use, as its header names it ("ru"); empty when texts stay as
// written. The toolkit's own texts follow it, so that a window never speaks two languages.
std::string TranslationLanguage();

// The translated pattern with %1, %2, ... (up to %9) replaced by args; a number without an
// argument stays as it stands.
std::u16string Fill(const char* pattern, std::initializer_list<std::u16string> args);

}  // namespace vorlex
