#pragma once
// Locale-aware comparison of texts with differences of case ignored (ICU collation at
// secondary strength).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlex {

class TextCollator {
 public:
  // The user's default locale from the environment (LC_ALL, LC_COLLATE, LANG); the root
  // collation when that is C or POSIX or unset.
  TextCollator();
  // A named locale such as "de_DE"; "" or "C" or "POSIX" gives the root collation.
  explicit TextCollator(const std::string& localeName);
  ~TextCollator();
  TextCollator(const TextCollator&) = delete;
  TextCollator& operator=(const TextCollator&) = delete;

  // Negative, zero or positive as a sorts before, with or after b.
  int Compare(std::u16string_view a, std::u16string_view b) const;

  // Appends the sort key of text; keys compare bytewise as the texts collate.
  void AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const;

  // The locale name that the environment selects ("" for the root collation).
  static std::string EnvironmentLocale();

  // A collator with the same rules for another thread: one collator is not shared between
  // threads that make keys at the same time.
  std::unique_ptr<TextCollator> Clone() const;

 private:
  struct Impl;
  explicit TextCollator(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlex
