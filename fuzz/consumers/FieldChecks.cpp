/*
 * Builds one FieldList from the image and its structure map and holds it against the image, the
 * rows and its own TSV text; a check that fails aborts through Require. The header fields and the
 * blocks are walked apart, once their counts are found to add up to the whole list. Record parts
 * and inspected bytes come from the rows and the image instead. Those two steps draw on the same
 * InputChoices, so their order decides which input bytes each one gets.
 */
#include "FieldChecks.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "CapturedText.h"
#include "FieldsWriter.h"
#include "Require.h"
#include "fields/DataInspector.h"
#include "fields/FieldList.h"
#include "fields/RecordParts.h"

namespace vorlex::fuzz {

namespace {

// Records whose parts are made for every run; beyond them, one record chosen by the input.
constexpr std::size_t kAllPartsLimit = 64;

// A field's hex: three characters a byte, less the last blank, cut after kFieldHexBytes bytes.
void CheckHex(const ByteImage& image, const Field& field) {
  const std::size_t shown = std::min<std::size_t>(field.length, kFieldHexBytes);
  // Three whole bytes take 3 * 3 - 1 = 8 characters, and a cut field two more for its mark. Zero
  // is handled apart because 3 * 0 - 1 would wrap round.
  const std::size_t expected = shown == 0 ? 0 : 3 * shown - 1 + (field.length > shown ? 2 : 0);
  Require(FieldHex(image, field).size() == expected, "a field's hex shows its bytes");
}

void CheckHeaderFields(const ByteImage& image, const FieldList& fields) {
  std::uint32_t end = 0;
  std::set<std::string> names;
  for (const Field& field : fields.HeaderFields()) {
    Require(!field.IsBlock(), "header fields before the blocks");
    // `end` is the previous field's end: a gap between fields passes, an overlap does not.
    Require(field.offset >= end, "header fields in offset order, apart from one another");
    Require(field.End() <= image.size(), "a header field inside the file");
    Require(names.insert(FieldName(field)).second, "each header field named once");
    Require(!FieldCaption(field).empty(), "every header field has a caption");
    // Compares addresses, so the lookup must return the list's own element, not an equal copy.
    for (std::uint32_t at = field.offset; at < field.End(); ++at)
      Require(fields.HeaderFieldAt(at) == &field, "the field at each of its bytes");
    CheckHex(image, field);
    end = field.End();
  }
}

void CheckBlocks(const FieldList& fields, const RowStore& rows, std::size_t imageSize) {
  // Starting at 0 makes the first block number at least 1; the strict comparison below also
  // rejects a repeated number.
  int previous = 0;
  for (const Field& block : fields.Blocks()) {
    Require(block.IsBlock(), "the blocks after the header fields");
    Require(static_cast<int>(block.number) > previous, "the blocks in block order");
    Require(block.End() <= imageSize, "a block inside the file");
    Require(fields.BlockField(static_cast<int>(block.number)) == &block, "a block by its number");
    previous = static_cast<int>(block.number);
  }
  // The other direction: a block with word rows must have a field, while a field without word rows
  // is accepted.
  rows.ForEachWordRow([&](std::size_t row, const BlockRows&, std::size_t) {
    Require(fields.BlockField(rows.Row(row).block) != nullptr, "a field for every block read");
  });
}

void CheckTsv(const ByteImage& image, const FieldList& fields) {
  const std::string tsv =
      Captured([&](Utf8Output& out) { cli::FieldsWriter(out, image, fields).Tsv(); });
  const std::vector<std::string_view> lines = Lines(tsv);
  Require(lines.size() == fields.Fields().size() + 1, "a TSV line per field");
  // Four tabs part five cells, so a tab left unescaped inside a cell fails here too.
  for (std::string_view line : lines)
    Require(std::count(line.begin(), line.end(), '\t') == 4, "five cells on every line");
}

void CheckParts(const RowStore& rows, std::size_t row) {
  const WordRow word = rows.Row(row);
  for (const RecordPart& part : RecordParts(rows, row)) {
    Require(part.offset >= word.start && part.offset + part.length <= word.end,
            "a record's part inside its record");
    Require(!part.caption.empty(), "every part has a caption");
  }
}

void CheckRecordParts(const RowStore& rows, InputChoices& choices) {
  std::vector<std::size_t> wordRows;
  rows.ForEachWordRow(
      [&](std::size_t row, const BlockRows&, std::size_t) { wordRows.push_back(row); });
  if (wordRows.empty()) return;
  if (wordRows.size() <= kAllPartsLimit) {
    for (std::size_t row : wordRows) CheckParts(rows, row);
  } else {
    // Below draws two bytes, so an index past 65535 is never picked. The branch above draws none,
    // which leaves those bytes to CheckInspector.
    CheckParts(rows, wordRows[choices.Below(wordRows.size())]);
  }
}

void CheckInspector(const ByteImage& image, const std::u16string& symbols, InputChoices& choices) {
  // Below divides by its bound, so an empty image must leave first.
  if (image.empty()) return;
  const std::size_t at = choices.Below(image.size());
  const auto values = InspectBytes({image.data() + at, image.size() - at}, symbols);
  Require(!values.empty(), "a byte is at least a u8");
  for (const InspectedValue& value : values)
    Require(value.type != nullptr && !value.value.empty(), "every inspected value is shown");
}

}  // namespace

void ListFields(const ByteImage& image, const StructureMap& map, const RowStore& rows,
                const std::u16string& symbols, InputChoices& choices) {
  const FieldList fields(image, map);
  Require(fields.Fields().size() == fields.HeaderFields().size() + fields.Blocks().size(),
          "the fields are the header fields and the blocks");
  CheckHeaderFields(image, fields);
  CheckBlocks(fields, rows, image.size());
  CheckTsv(image, fields);
  CheckRecordParts(rows, choices);
  CheckInspector(image, symbols, choices);
}

}  // namespace vorlex::fuzz
