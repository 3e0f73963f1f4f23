#pragma once
// The fields of the opened file as values: each header field that the analysis read, with its
// offset, length and value, in offset order, then each block that it read. It is made from the
// structure map and the byte image alone, so it costs the same for any number of records: a
// block's records are asked of the map and the rows when they are shown.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/ByteImage.h"
#include "structure/SpanKinds.h"
#include "structure/StructureMap.h"

namespace vorlex {

struct Field {
  // The kind of span that holds the field; a whole block, from its start byte up to its body
  // end, takes the kind of its first byte, kBlockStart.
  SpanKind kind = SpanKind::kUnknown1;
  // Which of its span's several fields (a block offset, a symbol base) or which block, from 1;
  // 0 for a span of one field.
  std::uint32_t number = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // The value in words that need no translation: numbers in decimal, a block offset with the
  // file offset it points to ("16 → 80"), the symbols as text, a block's record count.
  std::u16string value;

  bool IsBlock() const { return kind == SpanKind::kBlockStart; }
  std::uint32_t End() const { return offset + length; }
  bool Holds(std::uint32_t at) const { return at >= offset && at < End(); }
  bool operator==(const Field&) const = default;
};

// The field's name in vorlex-dump --fields: "unknown1", "block-offset-3", "symbols", "block-2".
std::string FieldName(const Field& field);
// The field's caption in the user's language: "unknown 1", "block offset 3", "block 2".
std::u16string FieldCaption(const Field& field);

// The bytes a field's hex shows at most; more end in "…".
inline constexpr std::size_t kFieldHexBytes = 64;
// The field's bytes as the hex view writes them, "0A 1B 2C", the first kFieldHexBytes of a
// longer field followed by " …".
std::u16string FieldHex(const ByteImage& image, const Field& field);

class FieldList {
 public:
  FieldList() = default;
  // The fields that `map` says the analysis read from `image`; after a failure, those read up to
  // where it stopped.
  FieldList(const ByteImage& image, const StructureMap& map);

  // The header fields in offset order, then the blocks in block order.
  std::span<const Field> Fields() const { return fields_; }
  std::span<const Field> HeaderFields() const;
  std::span<const Field> Blocks() const;
  // The header field that holds the byte at offset, or null.
  const Field* HeaderFieldAt(std::uint32_t offset) const;
  // Block `block`'s field, or null when the analysis did not read its start byte.
  const Field* BlockField(int block) const;

 private:
  void AddHeaderSpan(const ByteImage& image, const Span& span, std::uint32_t blocksBase);

  std::vector<Field> fields_;
  std::size_t headerCount_ = 0;
};

}  // namespace vorlex
