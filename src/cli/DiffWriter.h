#pragma once
// Writes the comparison of two dictionaries in the forms of vorlex-dump --diff: text, TSV and
// one JSON object.

#include <optional>
#include <string>

#include "compare/DictionaryComparison.h"
#include "rows/RowStore.h"
#include "writers/Utf8Output.h"

namespace vorlex::cli {

// One side of the comparison: the file as given, its rows and its error, if any.
struct DiffSide {
  std::string file;
  const RowStore& rows;
  std::optional<std::u16string> error;  // the message as the message box shows it
};

struct DiffContent {
  DiffSide a;
  DiffSide b;
  const DictionaryComparison& comparison;
};

class DiffWriter {
 public:
  DiffWriter(Utf8Output& out, const DiffContent& content) : out_(out), content_(content) {}

  // "field: A → B" per field, "- word", "+ word", "~ word (x, unknown)" (and "= word" for the
  // same pairs listed) per record, then the counts.
  void Text();
  // "change word a b detail": the fields, then the records, the row numbers as "#" shows them.
  void Tsv();
  // {"a": {"file", "error"}, "b": {...}, "fields": [...], "words": [...], "counts": {...}}.
  void Json();

 private:
  // The decoded word of a difference, from A's row where it has one.
  std::u16string Word(const WordDifference& difference) const;
  std::u16string Number(const DiffSide& side, std::uint32_t row) const;
  void JsonSide(const DiffSide& side);
  void JsonField(const FieldDifference& field);
  void JsonWord(const WordDifference& difference);
  // The row's cells as a JSON array, or null for no row.
  void JsonCells(const DiffSide& side, std::uint32_t row);
  void JsonValue(const std::optional<std::u16string>& value);
  void TsvCell(std::u16string_view text);

  Utf8Output& out_;
  const DiffContent& content_;
};

// The name of a change as --tsv and --json write it: "removed", "added", "changed", "same".
const char* ChangeName(WordChange change);

// The captions of the parts that differ, as written ("blk", "x", "len", "unknown") or
// translated, joined by `separator`.
std::u16string PartCaptions(std::uint8_t parts, bool translated, std::u16string_view separator);

}  // namespace vorlex::cli
