/*
 * Makes complete dictionary images out of word lists: the symbols are gathered from the words, the
 * words are encoded against them and the even bases, and WdbBuilder lays out the blocks of
 * records. The same symbols and bases must reach both EncodeWord and the builder, or the records
 * would stand for other characters.
 */
#include "WdbDictionary.h"

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

#include "WdbBuilder.h"

namespace vorlex::testing {

namespace {

constexpr std::size_t kMaxSymbols = 165;        // base digits 0 to 10, 15 symbols each
constexpr std::size_t kLowBlocksLimit = 60000;  // blocks 1 to 9 must start below 64 KB

std::u16string SymbolsOf(const std::vector<std::u16string>& words) {
  // The set drops duplicates and sorts, so the symbol table doesn't depend on the order of the
  // words.
  std::set<char16_t> used;
  for (const std::u16string& word : words) used.insert(word.begin(), word.end());
  if (used.size() > kMaxSymbols) throw std::invalid_argument("too many distinct characters");
  return std::u16string(used.begin(), used.end());
}

}  // namespace

ByteImage EncodeDictionary(const std::vector<std::u16string>& words) {
  const std::u16string symbols = SymbolsOf(words);
  const std::array<std::uint8_t, 12> bases = EvenBases();
  std::array<WdbBlock, 10> blocks;
  // Rounded up, so ten blocks suffice: 25 words give 3 per block, with the last word in block 9
  // and block 10 empty.
  const std::size_t perBlock = (words.size() + 9) / 10;
  std::size_t lowBytes = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::vector<std::uint8_t> record =
        EncodeWord(words[i], symbols, bases, static_cast<std::uint8_t>(i & 0x7F),
                   static_cast<std::uint8_t>(words[i].size()));
    std::size_t block = std::min<std::size_t>(i / std::max<std::size_t>(perBlock, 1), 9);
    // lowBytes counts records only; the start bytes and terminators of nine blocks add 18 bytes,
    // so block 10 still starts below 65536. After one record has moved to block 10, a later
    // shorter one may still fit its own block.
    if (block < 9 && lowBytes + record.size() + 2 > kLowBlocksLimit) block = 9;
    if (block < 9) lowBytes += record.size();
    std::vector<std::uint8_t>& body = blocks[block].body;
    body.insert(body.end(), record.begin(), record.end());
  }
  WdbBuilder builder;
  builder.Unknown1({0x01, 0x02, 0x03, 0x04, 0x05, 0x06})
      .ActiveCount(static_cast<std::uint16_t>(std::min<std::size_t>(words.size(), 0xFFFF)))
      .UnknownCount(0)
      .Bases(bases)
      .Symbols(symbols);
  for (int k = 1; k <= 10; ++k) builder.Block(k, blocks[static_cast<std::size_t>(k - 1)]);
  return builder.Build();
}

std::vector<std::u16string> SyntheticWords(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(2, 12);
  std::uniform_int_distribution<int> letter(0, 25);
  std::vector<std::u16string> words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::u16string word;
    // Changing the order or the ranges of the draws changes the words that a seed gives.
    const int n = length(random);
    for (int j = 0; j < n; ++j) word.push_back(static_cast<char16_t>(u'a' + letter(random)));
    words.push_back(std::move(word));
  }
  return words;
}

ByteImage SyntheticDictionary(std::size_t bytes) {
  // A word of 2 to 12 letters takes 3 + 7 bytes on average.
  return EncodeDictionary(SyntheticWords(bytes / 10));
}

ByteImage LargeBlockDictionary(std::size_t blockBytes, std::size_t editEvery) {
  const std::vector<std::u16string> words = SyntheticWords(blockBytes / 10, 7);
  // Taken from the unedited words, so both versions share one symbol table; the appended "q" must
  // be in it or EncodeWord throws.
  const std::u16string symbols = SymbolsOf(words);
  const std::array<std::uint8_t, 12> bases = EvenBases();
  WdbBlock block10;
  block10.body.reserve(blockBytes + 16);
  auto add = [&](const std::u16string& word, std::size_t i) {
    const std::vector<std::uint8_t> record =
        EncodeWord(word, symbols, bases, static_cast<std::uint8_t>(i & 0x7F), 0x10);
    block10.body.insert(block10.body.end(), record.begin(), record.end());
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    // With editEvery 4, words 0 to 3 become 0, 1, 3 and 3 with a "q". The original index i goes
    // into the header byte, so kept records match the unedited version.
    if (editEvery > 0 && i % editEvery == editEvery / 2) continue;
    add(words[i], i);
    if (editEvery > 0 && i % editEvery == editEvery - 1) add(words[i] + u"q", i);
  }
  return WdbBuilder()
      .ActiveCount(static_cast<std::uint16_t>(std::min<std::size_t>(words.size(), 0xFFFF)))
      .Bases(bases)
      .Symbols(symbols)
      .Block(10, std::move(block10))
      .Build();
}

}  // namespace vorlex::testing
