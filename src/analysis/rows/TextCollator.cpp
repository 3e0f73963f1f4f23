#include "rows/TextCollator.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>

namespace vorlex {

namespace {

struct CloseCollator {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

struct CloseElements {
  void operator()(UCollationElements* elements) const { ucol_closeElements(elements); }
};

// "ru_RU.UTF-8@euro" -> "ru_RU"; C and POSIX (with any codeset) -> "" for the root collation.
std::string StripLocaleName(std::string name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

}  // namespace

struct TextCollator::Impl {
  std::unique_ptr<UCollator, CloseCollator> collator;
  // The collator's contractions and characters with prefixes, once looked up; null when that
  // failed.
  std::optional<std::unique_ptr<const icu::UnicodeSet>> joined;
};

std::string TextCollator::EnvironmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return StripLocaleName(value);
  }
  return {};
}

TextCollator::TextCollator() : TextCollator(EnvironmentLocale()) {}

TextCollator::TextCollator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
  const std::string name = StripLocaleName(localeName);
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(ucol_open(name.c_str(), &status));
  if (U_FAILURE(status) || !impl_->collator) {
    status = U_ZERO_ERROR;
    impl_->collator.reset(ucol_open("", &status));
  }
  if (U_FAILURE(status) || !impl_->collator) throw std::runtime_error("no collation available");
  // Secondary strength: accents count, differences of case do not.
  ucol_setStrength(impl_->collator.get(), UCOL_SECONDARY);
}

TextCollator::TextCollator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TextCollator::~TextCollator() = default;

std::unique_ptr<TextCollator> TextCollator::Clone() const {
  auto impl = std::make_unique<Impl>();
  UErrorCode status = U_ZERO_ERROR;
  impl->collator.reset(ucol_clone(impl_->collator.get(), &status));
  if (U_FAILURE(status) || !impl->collator) throw std::bad_alloc();
  return std::unique_ptr<TextCollator>(new TextCollator(std::move(impl)));
}

int TextCollator::Compare(std::u16string_view a, std::u16string_view b) const {
  return ucol_strcoll(impl_->collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                      static_cast<int32_t>(b.size()));
}

void TextCollator::AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  const std::size_t start = out.size();
  out.resize(start + 64);
  const auto length = static_cast<int32_t>(text.size());
  int32_t needed =
      ucol_getSortKey(impl_->collator.get(), text.data(), length, out.data() + start, 64);
  if (needed > 64) {
    out.resize(start + static_cast<std::size_t>(needed));
    needed =
        ucol_getSortKey(impl_->collator.get(), text.data(), length, out.data() + start, needed);
  }
  out.resize(start + static_cast<std::size_t>(needed));
}

// A 32-bit element holds the upper halves of the primary and secondary (the secondary's upper
// byte in bits 8 to 15); a continuation element (low bits 0xC0) that follows holds their lower
// halves in the same places.
std::vector<TextCollator::Element> TextCollator::Elements(char16_t character) const {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCollationElements, CloseElements> elements(
      ucol_openElements(impl_->collator.get(), &character, 1, &status));
  if (U_FAILURE(status)) throw std::runtime_error("collation elements");
  std::vector<Element> result;
  for (;;) {
    const int32_t next = ucol_next(elements.get(), &status);
    if (U_FAILURE(status)) throw std::runtime_error("collation elements");
    if (next == UCOL_NULLORDER) break;
    const auto element = static_cast<std::uint32_t>(next);
    if ((element & 0xC0) == 0xC0 && !result.empty()) {  // a continuation
      result.back().primary |= element >> 16;
      result.back().secondary |= (element >> 8) & 0xFF;
    } else {
      result.push_back({element & 0xFFFF0000u, static_cast<std::uint16_t>(element & 0xFF00)});
    }
  }
  std::erase_if(result, [](const Element& e) { return e.primary == 0 && e.secondary == 0; });
  return result;
}

namespace {

// The settings under which a text's order is that of its primaries, then its secondaries.
bool PlainSecondarySettings(const UCollator* collator) {
  UErrorCode status = U_ZERO_ERROR;
  const auto is = [&](UColAttribute attribute, UColAttributeValue value) {
    return ucol_getAttribute(collator, attribute, &status) == value && U_SUCCESS(status);
  };
  return is(UCOL_STRENGTH, UCOL_SECONDARY) && is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) &&
         is(UCOL_FRENCH_COLLATION, UCOL_OFF) && is(UCOL_CASE_LEVEL, UCOL_OFF) &&
         is(UCOL_NUMERIC_COLLATION, UCOL_OFF);
}

// Whether a character keeps its own elements beside any neighbour of ccc 0: a character of its
// own (no surrogate, no noncharacter that merges levels), of combining class 0, whose canonical
// decomposition begins with one of class 0, so that no normalization moves marks across it.
bool StandsAlone(char16_t character) {
  if (U16_IS_SURROGATE(character) || character >= 0xFFFE) return false;
  if (u_getCombiningClass(character) != 0) return false;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  return U_SUCCESS(status) && nfd->hasBoundaryBefore(character);
}

}  // namespace

bool TextCollator::CollatesCharacterByCharacter(std::u16string_view characters) const {
  const UCollator* collator = impl_->collator.get();
  if (!PlainSecondarySettings(collator)) return false;
  icu::UnicodeSet set;
  for (const char16_t character : characters) {
    if (!StandsAlone(character)) return false;
    set.add(character);
  }
  // A contraction, or a character with a prefix, whose characters all occur in the words.
  Prepare();
  if (!*impl_->joined) return false;
  icu::UnicodeSetIterator each(**impl_->joined);
  while (each.next())
    if (each.isString() ? set.containsAll(each.getString()) : set.contains(each.getCodepoint()))
      return false;
  return true;
}

void TextCollator::Prepare() const {
  if (impl_->joined) return;
  UErrorCode status = U_ZERO_ERROR;
  auto joined = std::make_unique<icu::UnicodeSet>();
  ucol_getContractionsAndExpansions(impl_->collator.get(), joined->toUSet(), nullptr, true,
                                    &status);
  impl_->joined = U_FAILURE(status) ? nullptr : std::move(joined);
}

bool TextCollator::ReordersPrimaries() const {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t codes = ucol_getReorderCodes(impl_->collator.get(), nullptr, 0, &status);
  return codes != 0 || (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR);
}

}  // namespace vorlex
