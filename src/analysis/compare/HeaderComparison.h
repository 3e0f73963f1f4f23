#pragma once
// The header fields of two analysed dictionaries side by side: every field whose value differs,
// in header order, with both values.

#include <optional>
#include <string>
#include <vector>

namespace vorlex {

class Analysis;

struct FieldDifference {
  std::string name;  // "unknown1", "active-count", ..., "symbols": the same in every language
  // The values as text; none where that dictionary's analysis never read the field.
  std::optional<std::u16string> a;
  std::optional<std::u16string> b;
  // For "symbols": the symbols of A that B lacks and those of B that A lacks, each in its own
  // table's order (a symbol that occurs twice in one table counts twice).
  std::u16string removed;
  std::u16string added;
};

// The fields of both headers that differ, in header order: "unknown1", "active-count",
// "unknown-count", "unknown2", "block-offset-1" to "block-offset-10", "symbol-base-1" to
// "symbol-base-12" when both headers are supported (else "format", the format byte),
// "symbol-count" and "symbols". A field is read where the analysis read it: a file too short
// for the header has none, one that ends inside the symbols has no symbols.
std::vector<FieldDifference> CompareHeaders(const Analysis& a, const Analysis& b);

// Every one of those fields, equal or not, both values side by side (the compare window's table).
std::vector<FieldDifference> HeaderFieldsSideBySide(const Analysis& a, const Analysis& b);

}  // namespace vorlex
