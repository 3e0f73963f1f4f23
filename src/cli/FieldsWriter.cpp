/*
 * Turns the field list into a tab-separated table, widening the plain strings to UTF-16 as
 * RowsWriter::TsvLine takes all five cells alike.
 */
#include "FieldsWriter.h"

#include <array>

#include "text/TextFormat.h"
#include "writers/RowsWriter.h"

namespace vorlex::cli {

void FieldsWriter::Tsv() {
  out_.Raw("offset\tlength\tfield\thex\tvalue\n");
  for (const Field& field : fields_.Fields()) {
    // The cells must keep the order of the captions above.
    const std::array<std::u16string, 5> cells = {
        Widen(std::to_string(field.offset)), Widen(std::to_string(field.length)),
        Widen(FieldName(field)), FieldHex(image_, field), field.value};
    RowsWriter::TsvLine(out_, cells);
  }
}

}  // namespace vorlex::cli
