// The keys made from the symbols' prepared weights against the collator itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rows/SymbolWeights.h"
#include "text/TextFormat.h"

namespace vorlex::testing {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

int CompareKeys(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

struct Case {
  const char* locale;
  std::u16string symbols;
  bool prepared;  // whether the collator lets the symbols' weights be combined
};

std::string Name(const Case& c) {
  return std::string(c.locale[0] == '\0' ? "root" : c.locale) + " " + Utf16ToUtf8(c.symbols);
}

// Random words of the symbols, half of each pair a near copy of the other (one symbol changed,
// added or dropped), so that many pairs agree far into their keys.
std::vector<std::pair<std::vector<std::uint16_t>, std::vector<std::uint16_t>>> WordPairs(
    std::size_t symbolCount, std::mt19937& random) {
  auto symbol = [&] { return static_cast<std::uint16_t>(1 + random() % symbolCount); };
  std::vector<std::pair<std::vector<std::uint16_t>, std::vector<std::uint16_t>>> pairs;
  for (int k = 0; k < 20000; ++k) {
    std::vector<std::uint16_t> a(random() % 8), b;
    for (auto& index : a) index = symbol();
    b = a;
    switch (random() % 4) {
      case 0:
        b.resize(random() % 8);
        for (auto& index : b) index = symbol();
        break;
      case 1:
        if (!b.empty()) b[random() % b.size()] = symbol();
        break;
      case 2:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(random() % (b.size() + 1)), symbol());
        break;
      default:
        if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(random() % b.size()));
        break;
    }
    pairs.emplace_back(std::move(a), std::move(b));
  }
  return pairs;
}

// Where the collator lets the weights be combined, every pair of words compares by its keys as
// the collator compares the words; where a contraction, a combining mark, a surrogate or a
// noncharacter could join symbols, no weights are prepared and the words' own keys are used.
TEST(SymbolWeights, KeysCompareAsTheCollatorComparesTheWords) {
  const std::u16string latin = u"aAbBcdeEéÉèêëfghHiíjklLmnñoöøpqrsßtuüvwxyzäåÄæ";
  const std::u16string cyrillic = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЁЯ";
  const std::u16string marks = u"0123456789 -'.,!";
  const std::u16string noCh = u"abcdefgijklmnoprstuvyzáéíóúčřšžý";  // Czech without "h"
  const std::vector<Case> cases = {
      {"", latin + marks, true},
      {"de", latin + marks, true},
      {"sv", latin + marks, true},
      {"ru", cyrillic + marks, true},
      {"ru", latin + cyrillic + marks, true},  // Cyrillic reordered before Latin
      {"", latin + cyrillic + marks, true},
      {"cs", noCh + marks, true},
      {"cs", noCh + u"h", false},      // "ch" is one letter
      {"hu", latin, false},            // "cs", "gy", "ly", "sz", ...
      {"", u"ae\u0301", false},        // a combining acute
      {"", u"ab\xD83D\xDE00", false},  // a surrogate pair
      {"", u"ab\xFFFE", false},
  };
  std::mt19937 random(19);
  for (const Case& c : cases) {
    const TextCollator collator(c.locale);
    const std::unique_ptr<const SymbolWeights> weights =
        SymbolWeights::Prepare(c.symbols, collator);
    EXPECT_EQ(weights != nullptr, c.prepared) << Name(c);
    if (!weights) continue;
    int mismatches = 0;
    for (const auto& [a, b] : WordPairs(c.symbols.size(), random)) {
      std::u16string wordA, wordB;
      for (const auto index : a) wordA += c.symbols[index - 1];
      for (const auto index : b) wordB += c.symbols[index - 1];
      std::vector<std::uint8_t> keyA, keyB;
      weights->AppendKey(a, keyA);
      weights->AppendKey(b, keyB);
      if (CompareKeys(keyA, keyB) != Sign(collator.Compare(wordA, wordB)) && ++mismatches <= 3)
        ADD_FAILURE() << Name(c) << ": " << Utf16ToUtf8(wordA) << " against " << Utf16ToUtf8(wordB);
    }
  }
}

// Case variants share their keys, a completely ignorable symbol adds nothing to a word's key
// (an empty word's key is the terminator alone), and no unit is 0.
TEST(SymbolWeights, CaseAndIgnorableSymbolsAndUnitsThatAreNeverZero) {
  const TextCollator collator("");
  const std::u16string symbols = u"bAa\x01";
  const std::unique_ptr<const SymbolWeights> weights = SymbolWeights::Prepare(symbols, collator);
  ASSERT_NE(weights, nullptr);
  std::vector<std::uint8_t> b, upper, lower, ignorable, lowerIgnorable;
  weights->AppendKey(std::vector<std::uint16_t>{1}, b);
  weights->AppendKey(std::vector<std::uint16_t>{2}, upper);
  weights->AppendKey(std::vector<std::uint16_t>{3}, lower);
  weights->AppendKey(std::vector<std::uint16_t>{4}, ignorable);
  weights->AppendKey(std::vector<std::uint16_t>{4, 3}, lowerIgnorable);
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(lowerIgnorable, lower);
  EXPECT_LT(lower, b);
  EXPECT_EQ(ignorable, std::vector<std::uint8_t>{1});  // the terminator alone
  for (const auto& key : {b, upper, lower}) EXPECT_EQ(std::count(key.begin(), key.end(), 0), 0);
}

}  // namespace
}  // namespace vorlex::testing
