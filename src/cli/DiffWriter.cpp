/*
 * Walks a finished comparison and writes it to a Utf8Output as text, TSV or JSON: the differing
 * fields, then the words, then, except in TSV, the counts. A word difference holds row indices,
 * and its cells are fetched from the RowStore of side A or B while writing, so the content and the
 * rows must outlive the writer. The loops over the words stop once the output has failed; the
 * writer neither flushes nor reports that failure, which is left to the caller.
 */
#include "DiffWriter.h"

#include <array>

#include "text/TextFormat.h"
#include "text/Translate.h"
#include "writers/RowsWriter.h"

namespace vorlex::cli {

namespace {
using Escape = Utf8Output::Escape;
}  // namespace

// kSame leaves the switch for the final return, which also covers a value outside the enumerators.
// Without a default, compilers can warn when a new enumerator has no case.
const char* ChangeName(WordChange change) {
  switch (change) {
    case WordChange::kRemoved:
      return "removed";
    case WordChange::kAdded:
      return "added";
    case WordChange::kChanged:
      return "changed";
    case WordChange::kSame:
      break;
  }
  return "same";
}

// The captions come in the order of kRecordParts, whatever the mask's bit order. A mask with x and
// unknown set gives "x, unknown" with the separator ", "; a mask of 0 gives an empty string.
std::u16string PartCaptions(std::uint8_t parts, bool translated, std::u16string_view separator) {
  std::u16string text;
  for (const RecordPartColumn& part : kRecordParts) {
    if ((parts & part.part) == 0) continue;
    if (!text.empty()) text += separator;
    const char* caption = kColumnCaptions[part.column];
    text += translated ? Translate(caption) : Utf8ToUtf16(caption);
  }
  return text;
}

// Paired records share their decoded word, so A's row serves for both. B's row is used without a
// check, so a difference needs a row on at least one side.
std::u16string DiffWriter::Word(const WordDifference& difference) const {
  if (difference.a != kNoRow) return content_.a.rows.Cell(difference.a, kColumnDecoded);
  return content_.b.rows.Cell(difference.b, kColumnDecoded);
}

std::u16string DiffWriter::Number(const DiffSide& side, std::uint32_t row) const {
  return row == kNoRow ? std::u16string() : side.rows.Cell(row, kColumnNumber);
}

void DiffWriter::Text() {
  const DictionaryComparison& comparison = content_.comparison;
  const std::u16string none = Translate(N_("(none)"));
  for (const FieldDifference& field : comparison.fields) {
    out_.Raw(field.name + ": ");
    out_.Text(field.a.value_or(none), Escape::kVisible);
    out_.Raw(" \u2192 ");
    out_.Text(field.b.value_or(none), Escape::kVisible);
    if (!field.removed.empty() || !field.added.empty())
      out_.Text(u" (" + Fill(N_("removed: %1; added: %2"), {field.removed, field.added}) + u")",
                Escape::kVisible);
    out_.EndText(Escape::kVisible);
    out_.Raw("\n");
  }
  // " (x, unknown)" for each set of parts, translated once rather than for every record.
  std::array<std::u16string, 1 << kRecordParts.size()> partTexts;
  // The parts mask is itself the index: four parts make 16 slots, and the masks have to stay
  // within those low bits. Slot 0 stays empty, as it names no part.
  for (std::size_t parts = 1; parts < partTexts.size(); ++parts)
    partTexts[parts] = u" (" + PartCaptions(static_cast<std::uint8_t>(parts), true, u", ") + u")";
  for (const WordDifference& difference : comparison.words) {
    if (out_.Failed()) return;  // a closed pipe: the rest would only be dropped
    // Indexed by the numeric value of WordChange, so the marks must keep the order in which its
    // enumerators are declared.
    static constexpr const char* kMarks[] = {"- ", "+ ", "~ ", "= "};
    out_.Raw(kMarks[static_cast<int>(difference.change)]);
    out_.Text(Word(difference), Escape::kVisible);
    out_.EndText(Escape::kVisible);
    if (difference.change == WordChange::kChanged)
      out_.Text(partTexts[difference.parts], Escape::kNone);
    out_.Raw("\n");
  }
  const ComparisonCounts& counts = comparison.counts;
  out_.Text(Fill(N_("%1 removed, %2 added, %3 changed, %4 same"),
                 {Widen(std::to_string(counts.removed)), Widen(std::to_string(counts.added)),
                  Widen(std::to_string(counts.changed)), Widen(std::to_string(counts.same))}),
            Escape::kNone);
  out_.Raw("\n");
}

// Ending the text in each cell keeps a high surrogate at its end from pairing with the start of
// the next cell.
void DiffWriter::TsvCell(std::u16string_view text) {
  out_.Text(text, Escape::kTsv);
  out_.EndText(Escape::kTsv);
}

void DiffWriter::Tsv() {
  out_.Raw("change\tword\ta\tb\tdetail\n");
  for (const FieldDifference& field : content_.comparison.fields) {
    out_.Raw("field\t" + field.name + "\t");
    // A field that a side lacks becomes an empty cell, so TSV does not tell it from an empty
    // value; JSON does, with null against "".
    TsvCell(field.a.value_or(u""));
    out_.Raw("\t");
    TsvCell(field.b.value_or(u""));
    out_.Raw("\t\n");
  }
  for (const WordDifference& difference : content_.comparison.words) {
    if (out_.Failed()) return;
    out_.Raw(std::string(ChangeName(difference.change)) + "\t");
    TsvCell(Word(difference));
    out_.Raw("\t");
    // A side without the record gives an empty number, but its tab is still written, so each line
    // keeps five columns: an added word has an empty "a" cell.
    out_.Text(Number(content_.a, difference.a) + u'\t' + Number(content_.b, difference.b) + u'\t' +
                  PartCaptions(difference.parts, false, u","),
              Escape::kNone);
    out_.Raw("\n");
  }
}

void DiffWriter::JsonValue(const std::optional<std::u16string>& value) {
  if (value)
    RowsWriter::JsonString(out_, *value);
  else
    out_.Raw("null");
}

void DiffWriter::JsonSide(const DiffSide& side) {
  out_.Raw("{\"file\": ");
  RowsWriter::JsonString(out_, Utf8ToUtf16(side.file));
  out_.Raw(", \"error\": ");
  JsonValue(side.error);
  out_.Raw("}");
}

void DiffWriter::JsonField(const FieldDifference& field) {
  // The name goes in without escaping, so it must hold nothing that JSON would need escaped.
  out_.Raw("{\"field\": \"" + field.name + "\", \"a\": ");
  JsonValue(field.a);
  out_.Raw(", \"b\": ");
  JsonValue(field.b);
  // Only this field carries the two lists, and it has them even when they are empty, so a script
  // can rely on the keys.
  if (field.name == "symbols") {
    out_.Raw(", \"removed\": ");
    RowsWriter::JsonString(out_, field.removed);
    out_.Raw(", \"added\": ");
    RowsWriter::JsonString(out_, field.added);
  }
  out_.Raw("}");
}

void DiffWriter::JsonWord(const WordDifference& difference) {
  out_.Raw(std::string("{\"change\": \"") + ChangeName(difference.change) + "\", \"word\": ");
  RowsWriter::JsonString(out_, Word(difference));
  out_.Raw(", \"differ\": [");
  bool first = true;
  for (const RecordPartColumn& part : kRecordParts) {
    if ((difference.parts & part.part) == 0) continue;
    out_.Raw(std::string(first ? "\"" : ", \"") + kColumnCaptions[part.column] + "\"");
    // Set only after a caption was written, not after each pass, so skipped parts leave no stray
    // comma: the array is [] or starts with its first caption.
    first = false;
  }
  out_.Raw("], \"a\": ");
  JsonCells(content_.a, difference.a);
  out_.Raw(", \"b\": ");
  JsonCells(content_.b, difference.b);
  out_.Raw("}");
}

void DiffWriter::JsonCells(const DiffSide& side, std::uint32_t row) {
  if (row == kNoRow)
    out_.Raw("null");
  else
    RowsWriter::JsonArray(out_, side.rows.Cells(row));
}

void DiffWriter::Json() {
  const DictionaryComparison& comparison = content_.comparison;
  out_.Raw("{\"a\": ");
  JsonSide(content_.a);
  out_.Raw(",\n\"b\": ");
  JsonSide(content_.b);
  out_.Raw(",\n\"fields\": [");
  for (std::size_t i = 0; i < comparison.fields.size(); ++i) {
    out_.Raw(i == 0 ? "\n  " : ",\n  ");
    JsonField(comparison.fields[i]);
  }
  // An empty list closes on the line where it opened, as "[]"; otherwise the bracket gets a line
  // of its own. The words below follow the same rule.
  out_.Raw(comparison.fields.empty() ? "],\n\"words\": [" : "\n],\n\"words\": [");
  // Unlike the other two forms, a failure ends just the loop; the closing text below is still
  // passed to out_, which drops it.
  for (std::size_t i = 0; i < comparison.words.size() && !out_.Failed(); ++i) {
    out_.Raw(i == 0 ? "\n  " : ",\n  ");
    JsonWord(comparison.words[i]);
  }
  const ComparisonCounts& counts = comparison.counts;
  out_.Raw(std::string(comparison.words.empty() ? "]" : "\n]") + ",\n\"counts\": {\"removed\": " +
           std::to_string(counts.removed) + ", \"added\": " + std::to_string(counts.added) +
           ", \"changed\": " + std::to_string(counts.changed) +
           ", \"same\": " + std::to_string(counts.same) + "}\n}\n");
}

}  // namespace vorlex::cli
