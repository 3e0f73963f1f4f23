#pragma once
// Writes the field list as the TSV of vorlex-dump --fields.

#include "fields/FieldList.h"
#include "format/ByteImage.h"
#include "writers/Utf8Output.h"

namespace vorlex::cli {

class FieldsWriter {
 public:
  FieldsWriter(Utf8Output& out, const ByteImage& image, const FieldList& fields)
      : out_(out), image_(image), fields_(fields) {}

  // The header line "offset length field hex value", then one line per field: its offset and
  // length in decimal, its name, its bytes as the hex view writes them and its value.
  void Tsv();

 private:
  Utf8Output& out_;
  const ByteImage& image_;
  const FieldList& fields_;
};

}  // namespace vorlex::cli
