/*
 * Splits a wdb.t9 image into header bytes, symbol table and pieces, and joins them again after a
 * caller's edits. Parse takes the boundaries from the engine's analysis, even one that stopped
 * early. The pieces it makes cover the blocks' area without gap or overlap, which is why Write can
 * rebuild the image by appending them in order. Blocks refer to pieces by index, so the list is
 * changed through InsertPiece and ErasePiece, which shift those indexes, and Write turns them back
 * into byte offsets.
 */
#include "WdbModel.h"

#include <algorithm>

#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"

namespace vorlex::fuzz {

namespace {

// Every kind but these four counts as a header field, so a kind added to SpanKind ends up in
// fields_ unless it is named here.
bool IsHeaderField(SpanKind kind) {
  return kind != SpanKind::kBlockStart && kind != SpanKind::kRecord && kind != SpanKind::kBodyEnd &&
         kind != SpanKind::kStop;
}

// Parse calls this after setting header fields and stops aside, so only body ends are left for the
// default case.
WdbModel::PieceKind PieceKindOf(SpanKind kind) {
  switch (kind) {
    case SpanKind::kBlockStart:
      return WdbModel::PieceKind::kBlockStart;
    case SpanKind::kRecord:
      return WdbModel::PieceKind::kRecord;
    default:
      return WdbModel::PieceKind::kBodyEnd;
  }
}

}  // namespace

std::optional<WdbModel> WdbModel::Parse(std::span<const std::uint8_t> image) {
  RecordedOutputs outputs;
  Analysis analysis(outputs);
  try {
    analysis.OpenImage(ByteImage(image.begin(), image.end()));
  } catch (const AnalysisError&) {
    // What was read before the failure is structure enough.
  }
  const StructureMap& map = analysis.Map();
  const std::vector<Span> spans = map.Spans(outputs.rows);
  WdbModel model;
  std::optional<Span> count, symbols;
  for (const Span& span : spans) {
    if (!IsHeaderField(span.kind)) continue;
    if (span.kind == SpanKind::kFormat) return std::nullopt;
    if (span.kind == SpanKind::kSymbolCount) count = span;
    if (span.kind == SpanKind::kSymbols) symbols = span;
    model.fields_.push_back({span.kind, span.offset, span.length});
  }
  if (!count) return std::nullopt;
  // The symbol table follows its count; without one the blocks do.
  const std::uint32_t symbolsOffset = symbols ? symbols->offset : count->End();
  model.header_.assign(image.begin(), image.begin() + symbolsOffset);
  if (symbols) {
    model.symbols_.assign(image.begin() + symbols->offset, image.begin() + symbols->End());
    // A table of 60 bytes for 30 symbols gives a width of 2. The max keeps a count of 0 from
    // dividing by zero.
    model.symbolWidth_ = symbols->length / std::max<std::uint32_t>(analysis.SymbolCount(), 1);
    model.countFromSymbols_ = true;
  }

  // The blocks' area: the spans the map lists there, the bytes between them as plain pieces. A
  // block that starts where another does is tied to the same piece.
  std::uint32_t cursor = model.BlocksBase();
  std::uint32_t lastStart = cursor;  // where the last piece begins
  const auto plainUpTo = [&](std::uint32_t end) {
    if (end <= cursor) return;
    model.pieces_.push_back({PieceKind::kBytes, {image.begin() + cursor, image.begin() + end}});
    lastStart = cursor;
    cursor = end;
  };
  for (const Span& span : spans) {
    // Without spans of length 0, each piece made here holds at least one byte, which
    // ChangeFirstByte needs when it reads a record's first byte.
    if (IsHeaderField(span.kind) || span.kind == SpanKind::kStop || span.length == 0) continue;
    // This test has to come before the overlap test: the cursor is already past the shared start
    // bytes, so the span would be dropped there and its block left untied.
    if (span.kind == SpanKind::kBlockStart && span.offset == lastStart && !model.pieces_.empty() &&
        model.pieces_.back().kind == PieceKind::kBlockStart) {
      model.anchors_.at(span.block - 1) = model.pieces_.size() - 1;
      continue;
    }
    // A span that begins inside bytes already taken would put them in the file twice. With the
    // cursor at 107, a record at 105 is dropped, while one at 110 first gets a plain piece for
    // bytes 107 to 109.
    if (span.offset < cursor) continue;
    plainUpTo(span.offset);
    if (span.kind == SpanKind::kBlockStart)
      model.anchors_.at(span.block - 1) = model.pieces_.size();
    model.pieces_.push_back(
        {PieceKindOf(span.kind), {image.begin() + span.offset, image.begin() + span.End()}});
    lastStart = span.offset;
    cursor = span.End();
  }
  plainUpTo(static_cast<std::uint32_t>(image.size()));
  return model;
}

std::uint32_t WdbModel::BlocksBase() const {
  return static_cast<std::uint32_t>(header_.size() + symbols_.size());
}

std::optional<WdbModel::Field> WdbModel::FieldOf(SpanKind kind) const {
  const auto found = std::find_if(fields_.begin(), fields_.end(),
                                  [kind](const Field& f) { return f.kind == kind; });
  if (found == fields_.end()) return std::nullopt;
  return *found;
}

std::optional<WdbModel::Field> WdbModel::BlockOffsetField(int block) const {
  const std::optional<Field> offsets = FieldOf(SpanKind::kBlockOffsets);
  if (!offsets) return std::nullopt;
  const std::uint32_t width = kWordLength;  // one 16-bit offset per block
  return Field{SpanKind::kBlockOffsets,
               offsets->offset + width * static_cast<std::uint32_t>(block - 1), width};
}

// Goes from the last byte to the first, so the bytes 34 12 read as 0x1234. Of a field longer than
// four bytes only the first four count, and at() throws for a field outside the header's bytes.
std::uint32_t WdbModel::FieldValue(const Field& field) const {
  std::uint32_t value = 0;
  for (std::uint32_t i = std::min<std::uint32_t>(field.length, 4); i-- > 0;)
    value = (value << 8) | header_.at(field.offset + i);
  return value;
}

// Bits beyond the field are dropped: 0x12345 in a field of 2 bytes is stored as 45 23.
void WdbModel::SetFieldValue(const Field& field, std::uint32_t value) {
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(field.length, 4); ++i, value >>= 8)
    header_.at(field.offset + i) = static_cast<std::uint8_t>(value);
}

// The piece comes by value, so a caller may pass one of this model's own pieces: the copy exists
// before the vector shifts its elements.
void WdbModel::InsertPiece(std::size_t at, Piece piece) {
  at = std::min(at, pieces_.size());
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
  for (std::optional<std::size_t>& anchor : anchors_)
    if (anchor && *anchor >= at) ++*anchor;
}

// An anchor equal to the cut index stays as it is and so names the next piece, or the file's end
// after the last one. Cutting piece 2 turns anchors 2 and 3 into 2 and 2.
void WdbModel::ErasePiece(std::size_t at) {
  if (at >= pieces_.size()) return;
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(at));
  for (std::optional<std::size_t>& anchor : anchors_)
    if (anchor && *anchor > at) --*anchor;
}

std::vector<std::size_t> WdbModel::PiecesOf(PieceKind kind) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < pieces_.size(); ++i)
    if (pieces_[i].kind == kind) found.push_back(i);
  return found;
}

std::vector<std::uint8_t> WdbModel::Write() const {
  // Counts and offsets are set in a copy, so the model itself keeps the header values it had.
  WdbModel written = *this;
  if (countFromSymbols_ && symbolWidth_ > 0) {
    if (const std::optional<Field> count = FieldOf(SpanKind::kSymbolCount))
      written.SetFieldValue(*count, static_cast<std::uint32_t>(symbols_.size() / symbolWidth_));
  }
  // Where each piece lands, and the offset of each tied block from the blocks' base.
  std::vector<std::uint32_t> starts;
  std::uint32_t at = BlocksBase();
  for (const Piece& piece : pieces_) {
    starts.push_back(at);
    at += static_cast<std::uint32_t>(piece.bytes.size());
  }
  // One entry more than there are pieces: the file's end, for a block tied to Pieces().size().
  starts.push_back(at);
  for (int block = 1; block <= kBlockCount; ++block) {
    const std::optional<std::size_t> anchor = Anchor(block);
    const std::optional<Field> field = BlockOffsetField(block);
    if (!anchor || !field) continue;
    // Counted from the base, so a grown symbol table moves the blocks without changing their
    // offsets. After pieces of 4 and 6 bytes the third has offset 10. The length test below comes
    // first because shifting a 32-bit value by 32 is undefined.
    const std::uint32_t offset = starts.at(std::min(*anchor, pieces_.size())) - BlocksBase();
    // An offset wider than its field cannot be written; the block keeps its old one.
    if (field->length >= 4 || offset >> (8 * field->length) == 0)
      written.SetFieldValue(*field, offset);
  }
  std::vector<std::uint8_t> bytes = written.header_;
  bytes.insert(bytes.end(), symbols_.begin(), symbols_.end());
  for (const Piece& piece : pieces_)
    bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
  return bytes;
}

}  // namespace vorlex::fuzz
