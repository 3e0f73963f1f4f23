#pragma once
// Pairs of small dictionaries that differ in one known way each, for the tests of comparing two
// dictionaries: the engine's, the dump tool's and the window's.

#include <string>
#include <vector>

#include "format/ByteImage.h"

namespace vorlex::testing {

struct DictionaryPair {
  std::string name;
  ByteImage a;
  ByteImage b;
};

// The base dictionary, over the symbols a to z with even bases. Rows as the word list numbers
// them, with the unknown bytes of each record:
//   00001 block 1 header, 00002 "apple" 01 00, 00003 "berry" 02 00,
//   00004 block 4 header, 00005 "cherry" 03 00, 00006 "date" 04 00, 00007 "fig" 05 00,
//   00008 block 5 header, 00009 "grape" 06 00, 00010 "fig" 07 00,
//   00011 block 10 header, 00012 "kiwi" 08 00.
// Block offsets $0000 $0012 $0014 $0016 $002E $003E $0040 $0042 $0044 $0046.
ByteImage BaseDictionary();

// "identical"; "added-in-block-5" ("lemon" 00 00 after the second "fig"); "removed-in-block-5"
// (the same pair the other way round); "duplicate-removed-once" (B lacks block 4's "fig");
// "unknown-changed" ("berry" has 02 EE in B); "symbols-reordered" (B's symbol table runs z to a,
// the same words); "b-fails-in-block-4" (B's block 4 holds a record the length rule refuses
// after "cherry").
std::vector<DictionaryPair> ComparePairs();

}  // namespace vorlex::testing
