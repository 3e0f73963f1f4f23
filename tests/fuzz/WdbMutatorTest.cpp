// The fuzzer's structure-aware mutator: the model of an image writes back the same bytes, and
// its edits keep a dictionary whole where they mean to, which byte flips rarely do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AnalysisRun.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "WdbModel.h"
#include "WdbMutator.h"

namespace vorlex::fuzz {
namespace {

using testing::RunImage;
using testing::WdbBlock;
using testing::WdbBuilder;

const std::u16string kLetters = u"abcdefghijklmnopqrstuvwxyz";

// Puts two records in the block, the given word and then "zz", which is why the expected lists
// below show "zz" after a block's word and why two such blocks give four records.
WdbBlock BlockOf(std::u16string_view word, bool terminated = true) {
  WdbBlock block;
  block.body = testing::EncodeWord(word, kLetters, testing::EvenBases(), 0x12, 0x34);
  const std::vector<std::uint8_t> second =
      testing::EncodeWord(u"zz", kLetters, testing::EvenBases(), 0x01, 0x02);
  block.body.insert(block.body.end(), second.begin(), second.end());
  block.terminated = terminated;
  return block;
}

// Gives a fresh builder by value on each call, so a test can add blocks or override a header field
// without touching the other tests.
WdbBuilder Letters() {
  return WdbBuilder().ActiveCount(4).Bases(testing::EvenBases()).Symbols(kLetters);
}

struct RoundTripCase {
  const char* name;
  ByteImage image;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase; a failing case is then reported by its name.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<RoundTripCase> RoundTripCases() {
  // The count promises 400 symbols, more than the 100 bytes kept below can hold, so the symbol
  // table runs past the end of the image.
  ByteImage truncatedSymbols = Letters().SymbolCount(400).Build();
  truncatedSymbols.resize(100);
  ByteImage cutInRecord = Letters().Block(3, BlockOf(u"cut")).Build();
  cutInRecord.resize(cutInRecord.size() - 20);
  // Sound dictionaries stand beside damaged ones on purpose: a model that repaired or normalised
  // an odd image while parsing or writing would change its bytes and fail the round trip.
  return {
      {"words", testing::EncodeDictionary({u"вода", u"hello", u"t9", u"abcdefghijkl"})},
      {"synthetic", testing::SyntheticDictionary(3000)},
      {"unterminated blocks", Letters()
                                  .Block(2, BlockOf(u"open", false))
                                  .Block(3, BlockOf(u"on", false))
                                  .Tail({0x03})
                                  .Build()},
      {"blocks sharing a start",
       Letters().Block(1, BlockOf(u"same")).BlockOffsets({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Build()},
      {"invalid block start",
       Letters().Block(1, BlockOf(u"ok")).Block(2, {0xC1, {}, true}).Build()},
      {"cut in a record", cutInRecord},
      {"no symbols", WdbBuilder().Tail({0x06}).Build()},
      {"truncated symbols", truncatedSymbols},
      {"header without blocks", ByteImage(58, 0x00)},
  };
}

class WdbModelRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The damaged images have to parse too; the assertion stops the test before an empty model is
// dereferenced.
TEST_P(WdbModelRoundTrip, WritesBackTheSameBytes) {
  const ByteImage& image = GetParam().image;
  const std::optional<WdbModel> model = WdbModel::Parse(image);
  ASSERT_TRUE(model.has_value());
  EXPECT_EQ(model->Write(), image);
}

// With no name generator the tests are numbered by position, so a case added in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Images, WdbModelRoundTrip, ::testing::ValuesIn(RoundTripCases()));

// One zero byte less than the 58-byte header that the round trip accepts is refused, and so is a
// complete image once its first base is changed to 0x01.
TEST(WdbModel, NoStructureWithoutASymbolCountOrInAnUnsupportedHeader) {
  EXPECT_FALSE(WdbModel::Parse(ByteImage(57, 0x00)).has_value());
  std::array<std::uint8_t, 12> bases = testing::EvenBases();
  bases[0] = 0x01;
  EXPECT_FALSE(WdbModel::Parse(Letters().Bases(bases).Block(1, BlockOf(u"skip")).Build()));
}

// The decoded cells of the word rows, block header rows left out.
std::vector<std::string> Words(const testing::AnalysisRun& run) {
  std::vector<std::string> words;
  // Columns are taken by position: index 2 reads "000" on a block header row and index 6 holds the
  // decoded word, so a new column order in Rows() has to be followed here.
  for (const std::vector<std::string>& row : run.Rows())
    if (row[2] != "000") words.push_back(row[6]);
  return words;
}

TEST(WdbModel, ARecordInsertedOrCutMovesTheLaterBlocks) {
  const ByteImage image = Letters().Block(1, BlockOf(u"first")).Block(4, BlockOf(u"later")).Build();
  WdbModel model = *WdbModel::Parse(image);
  const std::vector<std::size_t> records = model.PiecesOf(WdbModel::PieceKind::kRecord);
  ASSERT_EQ(records.size(), 4u);
  // The copy takes the index of the original and pushes the later pieces up by one, so the indices
  // in records are out of date from here on.
  model.InsertPiece(records[0], model.Pieces()[records[0]]);
  const auto grown = RunImage(model.Write());
  EXPECT_EQ(grown->error, "");
  EXPECT_EQ(Words(*grown), (std::vector<std::string>{"first", "first", "zz", "later", "zz"}));

  // The higher index goes first: erasing records[0] before it would shift "later" back by one, and
  // the + 1 would then miss it.
  model.ErasePiece(records[2] + 1);  // "later", one place further on now
  model.ErasePiece(records[0]);
  const auto cut = RunImage(model.Write());
  EXPECT_EQ(cut->error, "");
  EXPECT_EQ(Words(*cut), (std::vector<std::string>{"first", "zz", "zz"}));
}

TEST(WdbModel, TheSymbolTableGrowsWithItsCountAndTheBlocksMoveWithIt) {
  const ByteImage image = Letters().Block(2, BlockOf(u"grow")).Build();
  WdbModel model = *WdbModel::Parse(image);
  ASSERT_EQ(model.SymbolWidth(), 2u);
  const std::u16string more = u"xyz";
  // Each symbol is two bytes, low byte first, matching the width asserted above. The three letters
  // repeat ones already in the table, which must therefore grow from 26 to 29 entries without
  // merging duplicates.
  for (char16_t c : more)
    model.Symbols().insert(model.Symbols().end(), {static_cast<std::uint8_t>(c & 0xFF),
                                                   static_cast<std::uint8_t>(c >> 8)});
  const auto run = RunImage(model.Write());
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(run->out.symbols, kLetters + more);
  EXPECT_EQ(Words(*run), (std::vector<std::string>{"grow", "zz"}));
}

TEST(WdbModel, ABlockTiedToAnotherPieceGetsThatPiecesOffset) {
  const ByteImage image = Letters().Block(1, BlockOf(u"one")).Build();
  WdbModel model = *WdbModel::Parse(image);
  const std::size_t start2 = *model.Anchor(2);
  // Block 1 starts where block 2 does after this, so its records "one" and "zz" no longer show up
  // as word rows.
  model.TieBlock(1, start2);
  const auto run = RunImage(model.Write());
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(Words(*run), std::vector<std::string>{});  // block 1 is now as empty as block 2
}

// Structure-aware mutations keep many results analysable to the end with a different set of
// rows, and none is longer than allowed.
TEST(WdbMutator, MutationsKeepDictionariesWholeAndWithinTheirSize) {
  const ByteImage image = testing::EncodeDictionary({u"alpha", u"beta", u"gamma", u"delta"});
  const std::size_t rows = RunImage(image)->out.rows.Size();
  const std::size_t maxSize = image.size() + 64;
  int whole = 0, changedRows = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    WdbMutator mutator(seed);
    const std::optional<std::vector<std::uint8_t>> bytes = mutator.Mutate(image, maxSize);
    // A mutator may give no result; such a seed counts towards neither total, while the thresholds
    // below still refer to all 300 seeds.
    if (!bytes) continue;
    EXPECT_LE(bytes->size(), maxSize);
    const auto run = RunImage(*bytes);
    if (!run->error.empty()) continue;
    ++whole;
    // Only a different number of rows counts, and only in a run without an error; an edit that
    // alters a word but keeps the row count is not seen here.
    if (run->out.rows.Size() != rows) ++changedRows;
  }
  EXPECT_GE(whole, 60);
  EXPECT_GE(changedRows, 20);
}

}  // namespace
}  // namespace vorlex::fuzz
