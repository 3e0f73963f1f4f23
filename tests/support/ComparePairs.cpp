/*
 * Builds pairs of dictionary images by describing each dictionary as a map from block number to
 * entries, changing a fresh copy of the base description and encoding it. One routine encodes both
 * sides, so a pair differs only through the edited entry, the symbol order or the inserted bytes.
 * The edits address entries by block number and position, so they depend on the order of the base
 * entries.
 */
#include "ComparePairs.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "WdbBuilder.h"

namespace vorlex::testing {

namespace {

struct Entry {
  std::u16string word;
  std::uint8_t unknown1;
  std::uint8_t unknown2;
};
using Blocks = std::map<int, std::vector<Entry>>;

const std::u16string kAlphabet = u"abcdefghijklmnopqrstuvwxyz";

Blocks BaseBlocks() {
  return {{1, {{u"apple", 0x01, 0x00}, {u"berry", 0x02, 0x00}}},
          {4, {{u"cherry", 0x03, 0x00}, {u"date", 0x04, 0x00}, {u"fig", 0x05, 0x00}}},
          {5, {{u"grape", 0x06, 0x00}, {u"fig", 0x07, 0x00}}},
          {10, {{u"kiwi", 0x08, 0x00}}}};
}

// `extra` bytes follow block `extraBlock`'s records after its first one.
ByteImage Build(const Blocks& blocks, const std::u16string& symbols = kAlphabet, int extraBlock = 0,
                std::vector<std::uint8_t> extra = {}) {
  WdbBuilder builder;
  builder.Bases(EvenBases()).Symbols(symbols);
  for (const auto& [number, entries] : blocks) {
    WdbBlock block;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& entry = entries[i];
      const auto record =
          EncodeWord(entry.word, symbols, EvenBases(), entry.unknown1, entry.unknown2);
      block.body.insert(block.body.end(), record.begin(), record.end());
      // The default extraBlock 0 matches no block, as the base numbers start at 1.
      if (number == extraBlock && i == 0)
        block.body.insert(block.body.end(), extra.begin(), extra.end());
    }
    builder.Block(number, block);
  }
  return builder.Build();
}

}  // namespace

ByteImage BaseDictionary() {
  return Build(BaseBlocks());
}

std::vector<DictionaryPair> ComparePairs() {
  Blocks added = BaseBlocks();
  added[5].push_back({u"lemon", 0x00, 0x00});
  Blocks duplicateRemoved = BaseBlocks();
  // Takes the "fig" of block 4 only; the one in block 5 stays.
  duplicateRemoved[4].pop_back();
  Blocks unknownChanged = BaseBlocks();
  unknownChanged[1][1].unknown2 = 0xEE;
  std::u16string reversed = kAlphabet;
  // The words stay but their data bytes change: "a" moves from index 0 (base digit 0, offset 0) to
  // index 25 (base digit 1, offset 10).
  std::reverse(reversed.begin(), reversed.end());
  // x nibble 12 with len nibble 1: the length rule refuses it.
  const std::vector<std::uint8_t> refused{0xC1, 0x00, 0x00};
  return {{"identical", BaseDictionary(), BaseDictionary()},
          {"added-in-block-5", BaseDictionary(), Build(added)},
          {"removed-in-block-5", Build(added), BaseDictionary()},
          {"duplicate-removed-once", BaseDictionary(), Build(duplicateRemoved)},
          {"unknown-changed", BaseDictionary(), Build(unknownChanged)},
          {"symbols-reordered", BaseDictionary(), Build(BaseBlocks(), reversed)},
          {"b-fails-in-block-4", BaseDictionary(), Build(BaseBlocks(), kAlphabet, 4, refused)}};
}

}  // namespace vorlex::testing
