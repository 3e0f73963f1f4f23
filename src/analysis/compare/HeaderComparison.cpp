#include "compare/HeaderComparison.h"

#include <unordered_map>

#include "format/Analysis.h"
#include "format/ByteImage.h"
#include "format/WdbLayout.h"
#include "text/TextFormat.h"

namespace vorlex {

namespace {

struct FieldValue {
  std::string name;
  std::optional<std::u16string> value;
};

// The header's bytes as hex text, a blank between bytes.
std::u16string HexBytes(const ByteImage& image, std::uint32_t offset, std::uint32_t count) {
  std::string hex;
  for (std::uint32_t i = 0; i < count; ++i) hex += HexNumber(GetByte(image, offset + i), 2);
  std::string spaced = AddSpaces(hex);
  if (!spaced.empty()) spaced.pop_back();  // the blank after the last byte
  return Widen(spaced);
}

std::u16string Decimal(std::uint64_t value) {
  return Widen(std::to_string(value));
}

bool Supported(const ByteImage& image) {
  return GetByte(image, kFormatOffset) == kSupportedFormat;
}

// The header fields that ParseHeader reads before the symbols: all or none, since a file that
// holds the symbol count holds every field before it.
bool HeaderRead(const ByteImage& image) {
  return image.size() >= kSymbolsOffset;
}

std::vector<FieldValue> FieldValues(const Analysis& analysis, bool withBases) {
  const ByteImage& image = analysis.FileData();
  const bool read = HeaderRead(image);
  std::vector<FieldValue> fields;
  auto add = [&](std::string name, auto&& value) {
    fields.push_back({std::move(name), read ? std::optional(value()) : std::nullopt});
  };
  add("unknown1", [&] { return HexBytes(image, kUnknown1Offset, kUnknown1Length); });
  add("active-count", [&] { return Decimal(GetWord(image, kActiveCountOffset)); });
  add("unknown-count", [&] { return Decimal(GetWord(image, kUnknownCountOffset)); });
  add("unknown2", [&] { return HexBytes(image, kUnknown2Offset, kUnknown2Length); });
  for (int k = 0; k < kBlockCount; ++k)
    add("block-offset-" + std::to_string(k + 1), [&] {
      return u"$" + Widen(HexNumber(GetWord(image, kBlockOffsetsOffset + kWordLength * k), 4));
    });
  if (withBases) {
    for (int i = 0; i < kSymbolBaseCount; ++i)
      add("symbol-base-" + std::to_string(i + 1),
          [&] { return Decimal(GetByte(image, kSymbolBasesOffset + i)); });
  } else {
    add("format", [&] { return u"$" + Widen(HexNumber(GetByte(image, kFormatOffset), 2)); });
  }
  add("symbol-count", [&] { return Decimal(GetWord(image, kSymbolCountOffset)); });
  const bool symbolsRead =
      read && image.size() >=
                  kSymbolsOffset + std::uint64_t{kWordLength} * GetWord(image, kSymbolCountOffset);
  fields.push_back({"symbols", symbolsRead ? std::optional(analysis.Symbols()) : std::nullopt});
  return fields;
}

// The code units of `from` that `other` does not hold as often, in `from`'s order.
std::u16string Missing(const std::u16string& from, const std::u16string& other) {
  std::unordered_map<char16_t, std::size_t> left;
  for (char16_t c : other) ++left[c];
  std::u16string missing;
  for (char16_t c : from) {
    auto it = left.find(c);
    if (it != left.end() && it->second > 0)
      --it->second;
    else
      missing.push_back(c);
  }
  return missing;
}

// Both headers' fields in header order; `all` keeps the fields whose values are equal too.
std::vector<FieldDifference> PairFields(const Analysis& a, const Analysis& b, bool all) {
  const ByteImage& imageA = a.FileData();
  const ByteImage& imageB = b.FileData();
  // The bases are compared only when both headers hold them; otherwise the format byte is.
  const bool withBases =
      HeaderRead(imageA) && HeaderRead(imageB) && Supported(imageA) && Supported(imageB);
  const std::vector<FieldValue> valuesA = FieldValues(a, withBases);
  const std::vector<FieldValue> valuesB = FieldValues(b, withBases);
  std::vector<FieldDifference> fields;
  for (std::size_t i = 0; i < valuesA.size(); ++i) {
    const bool differs = valuesA[i].value != valuesB[i].value;
    if (!differs && !all) continue;
    FieldDifference field{valuesA[i].name, valuesA[i].value, valuesB[i].value, {}, {}};
    if (differs && field.name == "symbols") {
      const std::u16string symbolsA = valuesA[i].value.value_or(u"");
      const std::u16string symbolsB = valuesB[i].value.value_or(u"");
      field.removed = Missing(symbolsA, symbolsB);
      field.added = Missing(symbolsB, symbolsA);
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

}  // namespace

std::vector<FieldDifference> CompareHeaders(const Analysis& a, const Analysis& b) {
  return PairFields(a, b, false);
}

std::vector<FieldDifference> HeaderFieldsSideBySide(const Analysis& a, const Analysis& b) {
  return PairFields(a, b, true);
}

}  // namespace vorlex
