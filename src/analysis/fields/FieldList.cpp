/*
 * Turns the spans that the analysis recorded in the structure map into a flat list of fields with
 * their values as text. The constructor splits the header spans into fields, sorts them by offset
 * and then appends the blocks, so headerCount_ marks the border on which the header and block
 * views rely. Names, captions and hex are made from a single field on request.
 */
#include "fields/FieldList.h"

#include <algorithm>

#include "format/WdbLayout.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex {

namespace {

std::u16string Decimal(std::uint64_t value) {
  return Widen(std::to_string(value));
}

// Bytes as decimal numbers with a blank between them: "1 2 255".
std::u16string DecimalBytes(const ByteImage& image, std::uint32_t offset, std::uint32_t length) {
  std::string text;
  for (std::uint32_t i = 0; i < length; ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(GetByte(image, offset + i));
  }
  return Widen(text);
}

// The value of a field that is a whole span, or one part of one.
std::u16string ValueOf(const ByteImage& image, SpanKind kind, std::uint32_t offset,
                       std::uint32_t length, std::uint32_t blocksBase) {
  switch (kind) {
    case SpanKind::kActiveCount:
    case SpanKind::kUnknownCount:
    case SpanKind::kSymbolCount:
      return Decimal(GetWord(image, offset));
    // The stored offset is relative to the blocks' base: with a base of 64, a stored 16 shows as
    // "16 → 80". The sum is made in 64 bits.
    case SpanKind::kBlockOffsets: {
      const std::uint16_t relative = GetWord(image, offset);
      return Decimal(relative) + u" → " + Decimal(std::uint64_t{blocksBase} + relative);
    }
    case SpanKind::kSymbols: {
      std::u16string symbols;
      symbols.reserve(length / kWordLength);
      // Takes whole code units only: an odd last byte of the span would be left out.
      for (std::uint32_t at = offset; at + kWordLength <= offset + length; at += kWordLength)
        symbols.push_back(GetWideChar(image, at));
      return symbols;
    }
    default:
      return DecimalBytes(image, offset, length);
  }
}

bool HasKind(std::span<const Span> spans, SpanKind kind) {
  return std::ranges::any_of(spans, [kind](const Span& span) { return span.kind == kind; });
}

}  // namespace

std::string FieldName(const Field& field) {
  if (field.IsBlock()) return "block-" + std::to_string(field.number);
  const SpanKindInfo& info = SpanKindOf(field.kind);
  // Number 0 marks the only field of its span, which goes by the kind's own name; numbered ones
  // add their number to the name of the kind's parts.
  if (field.number == 0) return info.name;
  return std::string(info.parts.name) + '-' + std::to_string(field.number);
}

std::u16string FieldCaption(const Field& field) {
  if (field.IsBlock()) return Fill(N_("block %1"), {Decimal(field.number)});
  const SpanKindInfo& info = SpanKindOf(field.kind);
  if (field.number == 0) return Translate(info.description);
  return Fill(info.parts.caption, {Decimal(field.number)});
}

std::u16string FieldHex(const ByteImage& image, const Field& field) {
  // A field of 65 bytes shows its first 64 and then " …". The field must lie within `image`, since
  // the span below is made straight from its offset.
  const std::size_t shown = std::min<std::size_t>(field.length, kFieldHexBytes);
  std::u16string hex;
  hex.reserve(shown * 3 + 2);
  AppendSpacedHex(std::span<const std::uint8_t>(image.data() + field.offset, shown), hex);
  if (!hex.empty()) hex.pop_back();  // the blank after the last byte
  if (field.length > shown) hex += u" …";
  return hex;
}

FieldList::FieldList(const ByteImage& image, const StructureMap& map) {
  const std::span<const Span> header = map.HeaderSpans();
  // The analysis adds a symbol bases span only for the supported format, so the span's presence
  // tells which blocks base applies.
  const bool supported = HasKind(header, SpanKind::kSymbolBases);
  // The count is read again only if the analysis got that far: a file too short for it has no such
  // span, and 0 is used instead of reading past the image.
  const std::uint32_t symbolCount =
      HasKind(header, SpanKind::kSymbolCount) ? GetWord(image, kSymbolCountOffset) : 0;
  const std::uint32_t blocksBase = BlocksBase(supported, symbolCount);
  for (const Span& span : header) AddHeaderSpan(image, span, blocksBase);
  // The map holds spans in the order they were read, not by offset. The sort must come before the
  // blocks are appended, or they would mix with the header fields.
  std::ranges::stable_sort(fields_, {}, &Field::offset);
  headerCount_ = fields_.size();
  for (int block = 1; block <= kBlockCount; ++block) {
    const std::optional<StructureMap::Extent> extent = map.BlockExtent(block);
    // A block that was not read leaves no gap or placeholder, so a block's place in the list need
    // not match its number.
    if (!extent) continue;
    fields_.push_back({SpanKind::kBlockStart, static_cast<std::uint32_t>(block), extent->start,
                       extent->end - extent->start, Decimal(map.RecordCount(block))});
  }
}

void FieldList::AddHeaderSpan(const ByteImage& image, const Span& span, std::uint32_t blocksBase) {
  const SpanParts& parts = SpanKindOf(span.kind).parts;
  // A part length of 0 means that the span is one field, which takes number 0.
  if (parts.length == 0) {
    fields_.push_back({span.kind, 0, span.offset, span.length,
                       ValueOf(image, span.kind, span.offset, span.length, blocksBase)});
    return;
  }
  // Parts are numbered from 1 while their offsets count from 0: with parts of 2 bytes, number 3
  // lies at span.offset + 4.
  for (std::uint32_t part = 0; part < span.length / parts.length; ++part) {
    const std::uint32_t offset = span.offset + part * parts.length;
    fields_.push_back({span.kind, part + 1, offset, parts.length,
                       ValueOf(image, span.kind, offset, parts.length, blocksBase)});
  }
}

std::span<const Field> FieldList::HeaderFields() const {
  return std::span<const Field>(fields_).first(headerCount_);
}

std::span<const Field> FieldList::Blocks() const {
  return std::span<const Field>(fields_).subspan(headerCount_);
}

const Field* FieldList::HeaderFieldAt(std::uint32_t offset) const {
  // An offset in a gap between the fields, or beyond the header, matches none and gives null.
  for (const Field& field : HeaderFields())
    if (field.Holds(offset)) return &field;
  return nullptr;
}

const Field* FieldList::BlockField(int block) const {
  // Searched by number, not indexed, because blocks that were not read are missing from the list.
  for (const Field& field : Blocks())
    if (field.number == static_cast<std::uint32_t>(block)) return &field;
  return nullptr;
}

}  // namespace vorlex
