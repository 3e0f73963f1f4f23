/*
 * Makes a new wdb.t9 image by a few random edits to the parsed structure of an old one. Mutate and
 * CrossOver parse into a WdbModel, apply their edits to it one after another, and write it back
 * through Written. Each edit first looks for the field, piece or symbols it needs and returns
 * false, with the model unchanged, when they are missing. Both give nothing when the image has no
 * structure, no edit applied or the result is too large, and libFuzzer's hooks then fall back to
 * plain bytes.
 */
#include "WdbMutator.h"

#include <algorithm>
#include <array>

#include "format/AnalysisError.h"

namespace vorlex::fuzz {

namespace {

using PieceKind = WdbModel::PieceKind;

// The data length the length rule gives each first byte of a record header, or nothing where
// the rule fails.
const std::array<std::optional<std::uint32_t>, 256>& DataLengths() {
  // Built on the first call and kept, since FirstBytesOf alone looks into it 256 times.
  static const std::array<std::optional<std::uint32_t>, 256> lengths = [] {
    std::array<std::optional<std::uint32_t>, 256> table{};
    for (int first = 0; first < 256; ++first) {
      // A RangeError leaves the entry empty, and the empty entry is what marks a first byte the
      // rule refuses.
      try {
        table[first] = RecordDataLength(static_cast<std::uint8_t>(first));
      } catch (const RangeError&) {
      }
    }
    return table;
  }();
  return lengths;
}

// The first bytes whose data length is `length` (nothing: where the rule fails).
std::vector<std::uint8_t> FirstBytesOf(std::optional<std::uint32_t> length) {
  // Two empty optionals compare equal, so asking for nothing collects exactly the bytes where the
  // rule fails.
  std::vector<std::uint8_t> firsts;
  for (int first = 0; first < 256; ++first)
    if (DataLengths()[first] == length) firsts.push_back(static_cast<std::uint8_t>(first));
  return firsts;
}

}  // namespace

namespace {

std::optional<std::vector<std::uint8_t>> Written(const WdbModel& model, bool changed,
                                                 std::size_t maxSize) {
  if (!changed) return std::nullopt;
  std::vector<std::uint8_t> bytes = model.Write();
  // The caller copies the result into a buffer of maxSize bytes, so a larger one is given up
  // whole.
  if (bytes.size() > maxSize) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WdbMutator::Mutate(std::span<const std::uint8_t> image,
                                                            std::size_t maxSize) {
  std::optional<WdbModel> model = WdbModel::Parse(image);
  if (!model) return std::nullopt;
  const std::size_t mutations = 1 + Below(3);
  bool changed = false;
  // One to three edits, each working on what the earlier ones left. The |= does not short-circuit,
  // so every edit runs even after one has succeeded.
  for (std::size_t i = 0; i < mutations; ++i) changed |= MutateOnce(*model);
  return Written(*model, changed, maxSize);
}

std::optional<std::vector<std::uint8_t>> WdbMutator::CrossOver(std::span<const std::uint8_t> image,
                                                               std::span<const std::uint8_t> donor,
                                                               std::size_t maxSize) {
  std::optional<WdbModel> model = WdbModel::Parse(image);
  const std::optional<WdbModel> donorModel = WdbModel::Parse(donor);
  if (!model || !donorModel) return std::nullopt;
  const std::size_t records = 1 + Below(4);
  bool changed = false;
  // The donor is only read, so one of its records may be taken more than once.
  for (std::size_t i = 0; i < records; ++i) changed |= InsertRecord(*model, *donorModel);
  return Written(*model, changed, maxSize);
}

bool WdbMutator::MutateOnce(WdbModel& model) {
  // ChangeFirstByte has two of the thirteen cases and so is drawn twice as often as any other
  // edit.
  switch (Below(13)) {
    case 0:
      return SetCount(model);
    case 1:
      return MoveBlockToBoundary(model);
    case 2:
      return MoveBlockIntoHeader(model);
    case 3:
      return ShuffleBases(model);
    case 4:
    case 5:
      return ChangeFirstByte(model);
    case 6:
      return InsertRecord(model, model);
    case 7:
      return CutRecord(model);
    case 8:
      return RemoveBodyEnd(model);
    case 9:
      return AddBodyEnd(model);
    case 10:
      return SwapBlocks(model);
    case 11:
      return GrowSymbols(model);
    default:
      return ShrinkSymbols(model);
  }
}

// Gives an index to insert before: that of a record or body end, or the one right after a block
// start. The pieces start, record, record, end give 1, 1, 2 and 3, so the place behind a start
// byte is the likeliest.
std::optional<std::size_t> WdbMutator::RecordBoundary(const WdbModel& model) {
  std::vector<std::size_t> places;
  const std::vector<WdbModel::Piece>& pieces = model.Pieces();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].kind == PieceKind::kRecord || pieces[i].kind == PieceKind::kBodyEnd)
      places.push_back(i);
    if (pieces[i].kind == PieceKind::kBlockStart) places.push_back(i + 1);
  }
  return AnyOf(places);
}

bool WdbMutator::SetCount(WdbModel& model) {
  const std::array kinds{SpanKind::kActiveCount, SpanKind::kUnknownCount, SpanKind::kSymbolCount};
  const std::optional<WdbModel::Field> field = model.FieldOf(kinds[Below(kinds.size())]);
  if (!field) return false;
  const std::uint32_t current = model.FieldValue(*field);
  // A field of 2 bytes gives 65535. Four bytes are handled apart because shifting by 32 bits is
  // undefined.
  const std::uint32_t largest = field->length >= 4 ? UINT32_MAX : (1u << (8 * field->length)) - 1;
  const std::size_t symbols =
      model.SymbolWidth() == 0 ? 0 : model.Symbols().size() / model.SymbolWidth();
  // current - 1 wraps when the count is 0, and the mask below fits the result to the field:
  // 0xFFFFFFFF becomes 65535 in 2 bytes.
  const std::array<std::uint32_t, 7> values{0,
                                            1,
                                            current + 1,
                                            current - 1,
                                            static_cast<std::uint32_t>(symbols),
                                            static_cast<std::uint32_t>(random_()),
                                            largest};
  // Without this, Write would replace the number chosen here with the count of symbols in the
  // table.
  if (field->kind == SpanKind::kSymbolCount) model.KeepSymbolCount();
  model.SetFieldValue(*field, values[Below(values.size())] & largest);
  return true;
}

bool WdbMutator::MoveBlockToBoundary(WdbModel& model) {
  const int block = 1 + static_cast<int>(Below(kBlockCount));
  // The draw includes Pieces().size(), which ties the block to the file's end.
  std::size_t at = Below(model.Pieces().size() + 1);
  if (const std::optional<std::size_t> boundary = RecordBoundary(model); boundary && Below(2))
    at = *boundary;
  // On some runs a copy of a start byte goes there first, so that the block is valid.
  const std::optional<std::size_t> start = AnyOf(model.PiecesOf(PieceKind::kBlockStart));
  if (start && Below(2)) model.InsertPiece(at, model.Pieces()[*start]);
  // The tie comes after the insertion, which would otherwise push the block's anchor past the
  // copied start byte.
  model.TieBlock(block, at);
  return true;
}

bool WdbMutator::MoveBlockIntoHeader(WdbModel& model) {
  // An unsupported header puts the blocks' base on the symbol bases field, so that a block's
  // offset can point into the header.
  const std::optional<WdbModel::Field> bases = model.FieldOf(SpanKind::kSymbolBases);
  const int block = 1 + static_cast<int>(Below(kBlockCount));
  const std::optional<WdbModel::Field> offset = model.BlockOffsetField(block);
  if (!bases || !offset) return false;
  // A field of one byte laid over the start of the bases changes the format byte alone, to a value
  // from 1 to 255.
  model.SetFieldValue({bases->kind, bases->offset, 1}, 1 + Below(255));
  // Write would overwrite the offset of a tied block with the place of its piece.
  model.UntieBlock(block);
  model.SetFieldValue(*offset, static_cast<std::uint32_t>(Below(bases->length + 16)));
  return true;
}

bool WdbMutator::ShuffleBases(WdbModel& model) {
  const std::optional<WdbModel::Field> bases = model.FieldOf(SpanKind::kSymbolBases);
  // At least one base has to follow the format byte, or the draw from the values below would have
  // nothing to pick.
  if (!bases || bases->length < 2) return false;
  // The first byte selects the format: the bases proper follow it.
  std::vector<std::uint8_t> values;
  for (std::uint32_t i = kFormatLength; i < bases->length; ++i)
    values.push_back(
        static_cast<std::uint8_t>(model.FieldValue({bases->kind, bases->offset + i, 1})));
  if (Below(2)) {
    std::shuffle(values.begin(), values.end(), random_);
  } else {
    const std::size_t symbols =
        model.SymbolWidth() == 0 ? 0 : model.Symbols().size() / model.SymbolWidth();
    // With 30 symbols the new base is 0 to 45, so that it can also lie past the end of the table.
    values[Below(values.size())] = static_cast<std::uint8_t>(Below(symbols + 16));
  }
  for (std::uint32_t i = kFormatLength; i < bases->length; ++i)
    model.SetFieldValue({bases->kind, bases->offset + i, 1}, values[i - kFormatLength]);
  return true;
}

bool WdbMutator::ChangeFirstByte(WdbModel& model) {
  const std::optional<std::size_t> index = AnyOf(model.PiecesOf(PieceKind::kRecord));
  if (!index) return false;
  std::vector<std::uint8_t>& record = model.PieceAt(*index).bytes;
  // Read before the first byte is replaced, because the old length decides how much of the record
  // counts as header.
  const std::optional<std::uint32_t> oldLength = DataLengths()[record.front()];
  // The record header's size: what the record holds beyond its data, when it is whole.
  const std::size_t headerSize =
      oldLength && record.size() >= *oldLength ? record.size() - *oldLength : record.size();
  std::optional<std::uint32_t> newLength;
  switch (Below(3)) {
    case 0:  // the same length: the split stays, the decoding changes
      newLength = oldLength;
      break;
    case 1:  // where the rule fails
      newLength = std::nullopt;
      break;
    default:  // any other case of the rule
      // Drawn by way of a first byte, so a length that many first bytes share comes up more often,
      // and a failing one can come up too.
      newLength = DataLengths()[Below(256)];
      break;
  }
  // Nothing is found when no first byte has the wanted length, and the record then stays as it
  // was.
  const std::optional<std::uint8_t> first = AnyOf(FirstBytesOf(newLength));
  if (!first) return false;
  record.front() = *first;
  // On some runs the record takes the data the new length asks for, so that the next record
  // still starts where it did.
  if (newLength && Below(2)) {
    // A record of 9 bytes with 6 of data has a header of 3. For a new length of 8 it grows to 11
    // with bytes drawn from itself, and for 2 it is cut to 5.
    const std::size_t size = headerSize + *newLength;
    while (record.size() < size) record.push_back(record[Below(record.size())]);
    record.resize(size);
  }
  return true;
}

// The source may be the model itself, as in MutateOnce, because InsertPiece gets a copy of the
// record. Blocks tied at or behind the place move along with their pieces.
bool WdbMutator::InsertRecord(WdbModel& model, const WdbModel& from) {
  const std::optional<std::size_t> source = AnyOf(from.PiecesOf(PieceKind::kRecord));
  const std::optional<std::size_t> at = RecordBoundary(model);
  if (!source || !at) return false;
  model.InsertPiece(*at, from.Pieces()[*source]);
  return true;
}

// Blocks tied to later pieces get lower offsets from Write, so the cut shortens one body without
// misplacing the others.
bool WdbMutator::CutRecord(WdbModel& model) {
  const std::optional<std::size_t> index = AnyOf(model.PiecesOf(PieceKind::kRecord));
  if (!index) return false;
  model.ErasePiece(*index);
  return true;
}

// With the end gone, whatever follows it in the file stands directly behind the piece before it,
// while blocks tied to other pieces still point at them.
bool WdbMutator::RemoveBodyEnd(WdbModel& model) {
  const std::optional<std::size_t> index = AnyOf(model.PiecesOf(PieceKind::kBodyEnd));
  if (!index) return false;
  model.ErasePiece(*index);
  return true;
}

// The end is copied from one in the image, so its bytes need not be known here, and a model
// without one stays unchanged. Put between two records, it places an end in the middle of a body.
bool WdbMutator::AddBodyEnd(WdbModel& model) {
  const std::optional<std::size_t> end = AnyOf(model.PiecesOf(PieceKind::kBodyEnd));
  const std::optional<std::size_t> at = RecordBoundary(model);
  if (!end || !at) return false;
  model.InsertPiece(*at, model.Pieces()[*end]);
  return true;
}

// The pieces stay where they are and only the ties trade places: with block 2 on piece 3 and block
// 5 on piece 9, Write gives block 2 the offset of piece 9 and block 5 that of piece 3. An untied
// block has nothing to trade.
bool WdbMutator::SwapBlocks(WdbModel& model) {
  const int a = 1 + static_cast<int>(Below(kBlockCount));
  const int b = 1 + static_cast<int>(Below(kBlockCount));
  const std::optional<std::size_t> anchorA = model.Anchor(a);
  const std::optional<std::size_t> anchorB = model.Anchor(b);
  if (!anchorA || !anchorB || a == b) return false;
  model.TieBlock(a, *anchorB);
  model.TieBlock(b, *anchorA);
  return true;
}

// Write brings the symbol count in the header up to date, unless SetCount fixed it earlier in the
// same run.
bool WdbMutator::GrowSymbols(WdbModel& model) {
  const std::size_t width = model.SymbolWidth();
  std::vector<std::uint8_t>& symbols = model.Symbols();
  if (width == 0 || symbols.empty()) return false;
  const std::size_t count = 1 + Below(8);
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of a symbol of the table, or a new one, at a symbol's place.
    std::vector<std::uint8_t> symbol(width);
    const std::size_t copied = Below(symbols.size() / width) * width;
    // Each byte is drawn by itself, so a symbol of 2 bytes may be a full copy, fully random or
    // half of each.
    for (std::size_t j = 0; j < width; ++j)
      symbol[j] = Below(2) ? symbols[copied + j] : static_cast<std::uint8_t>(random_());
    // A multiple of the width, so no symbol is split: 30 symbols of 2 bytes give places from 0 to
    // 60. The symbols behind the place each move up by one index.
    const std::size_t at = Below(symbols.size() / width + 1) * width;
    symbols.insert(symbols.begin() + static_cast<std::ptrdiff_t>(at), symbol.begin(), symbol.end());
  }
  return true;
}

bool WdbMutator::ShrinkSymbols(WdbModel& model) {
  const std::size_t width = model.SymbolWidth();
  std::vector<std::uint8_t>& symbols = model.Symbols();
  if (width == 0 || symbols.empty()) return false;
  // The cut may take the whole table. The model keeps the symbol width even then, so Write can
  // still set the count to 0, and later symbol edits of this run stop at the empty check.
  const std::size_t count = 1 + Below(std::min<std::size_t>(8, symbols.size() / width));
  // From the end on most runs, so that the symbols words use keep their places.
  const std::size_t first =
      Below(4) ? symbols.size() / width - count : Below(symbols.size() / width - count + 1);
  // With 30 symbols and a count of 5, three draws in four cut from symbol 25 to the end, and the
  // fourth starts anywhere from 0 to 25.
  symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(first * width),
                symbols.begin() + static_cast<std::ptrdiff_t>((first + count) * width));
  return true;
}

}  // namespace vorlex::fuzz
