// Writes the seed corpus of the fuzz target: valid dictionaries made by the test-file builder and
// one file for every way an Open can fail, each named after what it holds. Before writing, each
// seed is analysed and must end the way its name says; a seed that no longer reaches its failure
// stops the program, so the corpus keeps covering every failure kind.
//
// Usage: vorlex-fuzz-seeds FOLDER

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"

namespace {

using vorlex::ByteImage;
using vorlex::testing::EncodeWord;
using vorlex::testing::EvenBases;
using vorlex::testing::WdbBlock;
using vorlex::testing::WdbBuilder;

enum class Outcome { kComplete, kRangeError, kInvalidBlockStart };

struct Seed {
  const char* name;
  Outcome expected;
  std::function<ByteImage()> make;
};

const std::u16string kLetters = u"abcdefghijklmnopqrstuvwxyz";

// A supported header whose symbols are the 26 letters, reached by the even bases.
WdbBuilder LetterHeader() {
  return WdbBuilder()
      .Unknown1({0x10, 0x20, 0x30, 0x40, 0x50, 0x60})
      .ActiveCount(3)
      .UnknownCount(1)
      .Unknown2({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
      .Bases(EvenBases())
      .Symbols(kLetters);
}

std::vector<std::uint8_t> Words(std::initializer_list<std::u16string_view> words) {
  std::vector<std::uint8_t> body;
  for (std::u16string_view word : words) {
    const std::vector<std::uint8_t> record = EncodeWord(word, kLetters, EvenBases(), 0x12, 0x34);
    body.insert(body.end(), record.begin(), record.end());
  }
  return body;
}

WdbBlock BlockOf(std::vector<std::uint8_t> body, std::uint8_t startByte = 0xC0) {
  WdbBlock block;
  block.startByte = startByte;
  block.body = std::move(body);
  return block;
}

// One record for every row of the length rule, and records whose base digits are refused.
std::vector<std::uint8_t> LengthRuleRecords() {
  std::vector<std::uint8_t> body;
  auto add = [&body](std::uint8_t first, std::size_t dataBytes, std::uint8_t fill) {
    body.insert(body.end(), {first, 0x00, 0x01});
    body.insert(body.end(), dataBytes, fill);
  };
  add(0x05, 6, 0x00);  // x 0 to 7: the first byte plus one
  add(0x7F, 128, 0x01);
  add(0x80, 3, 0xEE);  // x 8 to 11: never decoded
  add(0x83, 4, 0xAB);
  add(0xBF, 34, 0x42);
  add(0xC2, 0, 0x00);  // x 12 to 15: len minus two
  add(0xC5, 3, 0x10);
  add(0xEF, 13, 0x00);
  add(0x03, 4, 0xBC);  // base digits B and C: refused
  add(0x01, 2, 0xF0);
  return body;
}

// Letters and the characters that the writers escape: a backslash, a carriage return, a tab, a
// line feed, a quote, a comma, and the two halves of a character beyond 16 bits.
const std::u16string kEscapedSymbols = kLetters + u"\\\r\t\n\",\U0001F600";

// More records than a sort or a writer handles on one thread: each three bytes long (a first
// byte whose data length is 0) with its own unknown bytes, none of them the body's end byte.
// The file's last byte, 0, clicks the column "#", whose texts all differ.
ByteImage ManyRows() {
  constexpr std::uint32_t kRecords = 33000;
  std::vector<std::uint8_t> body;
  for (std::uint32_t i = 0; i < kRecords; ++i)
    body.insert(body.end(), {0xC2, static_cast<std::uint8_t>(i % 255),
                             static_cast<std::uint8_t>(i / 255 % 255)});
  WdbBlock last = BlockOf(std::move(body));
  last.terminated = false;
  return LetterHeader().Block(10, last).Tail({0x00}).Build();
}

std::vector<Seed> Seeds() {
  return {
      {"valid-words", Outcome::kComplete,
       [] {
         return vorlex::testing::EncodeDictionary(
             {u"вода", u"привет", u"hello", u"phone", u"t9", u"ÄÖÜß", u"a", u"abcdefghijkl"});
       }},
      {"valid-synthetic", Outcome::kComplete,
       [] { return vorlex::testing::SyntheticDictionary(2500); }},
      {"valid-a0-starts", Outcome::kComplete,
       [] {
         return LetterHeader()
             .Block(1, BlockOf(Words({u"cat", u"dog"}), 0xA0))
             .Block(5, BlockOf(Words({u"zebra"}), 0xA0))
             .Block(10, BlockOf(Words({u"quiz", u"x"})))
             .Tail({0x01})
             .Build();
       }},
      {"valid-length-rule", Outcome::kComplete,
       [] { return LetterHeader().Block(2, BlockOf(LengthRuleRecords())).Tail({0x02}).Build(); }},
      {"valid-unterminated-blocks", Outcome::kComplete,
       [] {
         WdbBlock open = BlockOf(Words({u"run", u"on"}));
         open.terminated = false;
         return LetterHeader().Block(3, open).Block(4, open).Tail({0x03}).Build();
       }},
      {"valid-truncated-record", Outcome::kComplete,
       [] {
         std::vector<std::uint8_t> body = Words({u"end"});
         body.insert(body.end(), {0x05, 0x11, 0x22});  // asks for six data bytes, none follow
         return LetterHeader()
             .Block(6, BlockOf(body))
             .Block(7, BlockOf({0x82}))
             .Tail({0x04})
             .Build();
       }},
      {"valid-unsupported-header", Outcome::kComplete,
       [] {
         std::array<std::uint8_t, 12> bases = EvenBases();
         bases[0] = 0x01;
         return LetterHeader()
             .Bases(bases)
             .Block(1, BlockOf(Words({u"skip"})))
             .Tail({0x05})
             .Build();
       }},
      {"valid-no-symbols-empty-blocks", Outcome::kComplete,
       [] { return WdbBuilder().Tail({0x06}).Build(); }},
      {"valid-nul-symbol", Outcome::kComplete,
       [] {
         return LetterHeader()
             .Symbols(std::u16string(u"ab\0cd", 5))
             .Block(1, BlockOf({0x01, 0x00, 0x00, 0x00, 0x10}))  // symbols 1 and 2
             .Tail({0x07})
             .Build();
       }},
      {"valid-escapes", Outcome::kComplete,
       [] {
         std::vector<std::uint8_t> body;
         for (std::u16string_view word : {u"a\\b\rc\td", u"e\nf\"g,h", u"\U0001F600i"}) {
           const std::vector<std::uint8_t> record =
               EncodeWord(word, kEscapedSymbols, EvenBases(), 0x12, 0x34);
           body.insert(body.end(), record.begin(), record.end());
         }
         return LetterHeader().Symbols(kEscapedSymbols).Block(1, BlockOf(body)).Build();
       }},
      {"valid-many-rows", Outcome::kComplete, ManyRows},
      {"empty-file", Outcome::kRangeError, [] { return ByteImage(); }},
      {"header-57-bytes", Outcome::kRangeError, [] { return ByteImage(57, 0x00); }},
      {"header-58-bytes-no-blocks", Outcome::kRangeError, [] { return ByteImage(58, 0x00); }},
      {"truncated-symbols", Outcome::kRangeError,
       [] {
         ByteImage image = LetterHeader().SymbolCount(400).Build();
         image.resize(58 + 2 * 30);
         return image;
       }},
      {"largest-symbol-count", Outcome::kRangeError,
       [] { return LetterHeader().SymbolCount(0xFFFF).Build(); }},
      {"invalid-block-start", Outcome::kInvalidBlockStart,
       [] {
         return LetterHeader()
             .Block(1, BlockOf(Words({u"ok"})))
             .Block(3, BlockOf({}, 0xC1))
             .Build();
       }},
      {"block-start-outside-file", Outcome::kRangeError,
       [] {
         return LetterHeader().BlockOffsets({0, 2, 4, 6, 8, 10, 12, 14, 16, 0xFFF0}).Build();
       }},
      {"decreasing-block-offsets", Outcome::kRangeError,
       [] {
         return LetterHeader().BlockOffsets({4, 2, 4, 6, 8, 10, 12, 14, 16, 18}).Build();
       }},
      {"body-beyond-file", Outcome::kRangeError,
       [] {
         // No 0xFF anywhere after block 1, whose extent reaches far past the end of the file.
         WdbBuilder builder = LetterHeader();
         for (int k = 1; k <= 10; ++k) {
           WdbBlock open = BlockOf(k == 1 ? Words({u"lost"}) : std::vector<std::uint8_t>{});
           open.terminated = false;
           builder.Block(k, open);
         }
         return builder
             .BlockOffsets(
                 {0, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000})
             .Tail({})
             .Build();
       }},
      {"last-block-at-last-byte", Outcome::kRangeError,
       [] {
         WdbBlock last = BlockOf({});
         last.terminated = false;
         return LetterHeader().Block(10, last).Tail({}).Build();
       }},
      {"length-rule-c1", Outcome::kRangeError,
       [] {
         std::vector<std::uint8_t> body = Words({u"first"});
         body.insert(body.end(), {0xC1, 0x00, 0x00});
         return LetterHeader().Block(2, BlockOf(body)).Build();
       }},
      {"symbol-index-beyond-symbols", Outcome::kRangeError,
       [] {
         std::vector<std::uint8_t> body = Words({u"fine"});
         body.insert(body.end(), {0x01, 0x00, 0x00, 0x10, 0xE0});  // 15 + 14 + 1 = 30
         return LetterHeader().Block(4, BlockOf(body)).Build();
       }},
      {"decode-without-symbols", Outcome::kRangeError,
       [] {
         return WdbBuilder().Block(1, BlockOf({0x01, 0x00, 0x00, 0x00, 0x00})).Build();
       }},
  };
}

Outcome Analyse(const ByteImage& image) {
  vorlex::RecordedOutputs outputs;
  vorlex::Analysis analysis(outputs);
  try {
    analysis.OpenImage(image);
  } catch (const vorlex::InvalidBlockStart&) {
    return Outcome::kInvalidBlockStart;
  } catch (const vorlex::RangeError&) {
    return Outcome::kRangeError;
  }
  return Outcome::kComplete;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  for (const Seed& seed : Seeds()) {
    const ByteImage image = seed.make();
    if (Analyse(image) != seed.expected) {
      std::fprintf(stderr, "seed %s no longer ends as its name says\n", seed.name);
      return 1;
    }
    std::ofstream out(folder / (std::string("seed-") + seed.name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write seed %s\n", seed.name);
      return 1;
    }
  }
  return 0;
}
