#pragma once
// The field list of an analysis, as the hex window's field panel and vorlex-dump --fields show
// it: header fields inside the file, in offset order and apart from one another, then the blocks
// in block order; the TSV a line per field; a record's parts inside its record; the data
// inspector at an offset taken from the input.

#include "InputChoices.h"
#include "format/ByteImage.h"
#include "rows/RowStore.h"
#include "structure/StructureMap.h"

namespace vorlex::fuzz {

void ListFields(const ByteImage& image, const StructureMap& map, const RowStore& rows,
                const std::u16string& symbols, InputChoices& choices);

}  // namespace vorlex::fuzz
