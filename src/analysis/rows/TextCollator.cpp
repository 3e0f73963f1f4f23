#include "rows/TextCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace vorlex {

struct TextCollator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU"; C and POSIX (with any codeset) -> "" for the root collation.
std::string StripLocaleName(std::string name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

}  // namespace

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
  const icu::Locale locale = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
  impl_->collator.reset(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !impl_->collator) {
    status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (U_FAILURE(status) || !impl_->collator) throw std::runtime_error("no collation available");
  // Secondary strength: accents count, differences of case do not.
  impl_->collator->setStrength(icu::Collator::SECONDARY);
}

TextCollator::TextCollator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TextCollator::~TextCollator() = default;

std::unique_ptr<TextCollator> TextCollator::Clone() const {
  auto impl = std::make_unique<Impl>();
  impl->collator.reset(impl_->collator->clone());
  if (!impl->collator) throw std::bad_alloc();
  return std::unique_ptr<TextCollator>(new TextCollator(std::move(impl)));
}

int TextCollator::Compare(std::u16string_view a, std::u16string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  return impl_->collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                  static_cast<int32_t>(b.size()), status);
}

void TextCollator::AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  const std::size_t start = out.size();
  out.resize(start + 64);
  int32_t needed = impl_->collator->getSortKey(text.data(), static_cast<int32_t>(text.size()),
                                               out.data() + start, 64);
  if (needed > 64) {
    out.resize(start + static_cast<std::size_t>(needed));
    needed = impl_->collator->getSortKey(text.data(), static_cast<int32_t>(text.size()),
                                         out.data() + start, needed);
  }
  out.resize(start + static_cast<std::size_t>(needed));
}

}  // namespace vorlex
