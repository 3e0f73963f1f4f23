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

  // One collation element: its weights at the two levels compared.
  struct Element {
    std::uint32_t primary;
    std::uint16_t secondary;
  };
  // The collation elements of one character on its own, in order; ignorable ones are left out.
  std::vector<Element> Elements(char16_t character) const;

  // Whether this collator compares any two texts made of these characters as the sequences of
  // their elements' non-zero primaries, then of their non-zero secondaries, where a text's
  // elements are its characters' own elements one after the other: the settings are the
  // plain ones of secondary strength and no character joins a neighbour (no contraction or
  // prefix made of these characters alone, no combining mark or surrogate). False when in doubt.
  bool CollatesCharacterByCharacter(std::u16string_view characters) const;
  // Looks up at once what CollatesCharacterByCharacter reads on its first call (the
  // collator's contractions, some milliseconds of work), so that it can be done early, on
  // another thread while the words are still being read.
  void Prepare() const;

  // Whether primaries are compared in another order than that of their values (the collator
  // reorders scripts).
  bool ReordersPrimaries() const;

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
