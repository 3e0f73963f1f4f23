#pragma once
// Whole dictionaries for samples, benchmarks and fuzzing seeds, made from word lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/ByteImage.h"

namespace vorlex::testing {

// A valid dictionary with one record per word: the symbol table holds the characters the words
// use (at most 165 distinct ones), the bases reach all of them, and the records are spread over
// the ten blocks, block 10 taking whatever does not fit into the 16-bit offsets of the others.
// Throws std::invalid_argument for an empty word, a word longer than 128 characters or too many
// distinct characters.
ByteImage EncodeDictionary(const std::vector<std::u16string>& words);

// `count` made-up lower-case words of 2 to 12 letters, the same for the same seed.
std::vector<std::u16string> SyntheticWords(std::size_t count, std::uint32_t seed = 1);

// A dictionary of synthetic words whose file is about `bytes` long.
ByteImage SyntheticDictionary(std::size_t bytes);

// A dictionary whose blocks 1 to 9 are empty and whose block 10 holds about `blockBytes` bytes
// of word records. With `editEvery`, an edited version of it: of every `editEvery` words the
// middle one is left out and the last one is followed by a new word (itself with a "q" after
// it); every other record is byte for byte the one of the unedited dictionary.
ByteImage LargeBlockDictionary(std::size_t blockBytes, std::size_t editEvery = 0);

}  // namespace vorlex::testing
