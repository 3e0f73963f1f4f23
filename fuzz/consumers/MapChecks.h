#pragma once
// The structure map as the hex view and vorlex-dump --map read it.

#include <cstddef>

#include "rows/RowStore.h"
#include "structure/StructureMap.h"

namespace vorlex::fuzz {

// The spans come in ascending offset order and lie inside the file; a record span is its row's
// bytes; the span found at a byte holds that byte; each listed block ends after its start within
// the file; the map has a stop exactly when the Open failed, and the stop says why.
void CheckMap(const StructureMap& map, const RowStore& rows, std::size_t imageSize, bool failed);

}  // namespace vorlex::fuzz
