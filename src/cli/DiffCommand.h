#pragma once
// vorlex-dump --diff A B: reads and analyses both dictionaries, compares them and writes the
// comparison in the form asked for.

#include "DumpOptions.h"

namespace vorlex::cli {

// The exit statuses of a comparison, as diff's.
inline constexpr int kNoDifference = 0;
inline constexpr int kDifferences = 1;
inline constexpr int kDiffTrouble = 2;

// Runs the comparison of options.diff and returns its exit status. An input that could not be
// read, an empty one, or the same file twice writes nothing on stdout; an analysis that ended
// with an error has what it decoded compared, and stderr says where it stopped.
int RunDiff(const DumpOptions& options);

}  // namespace vorlex::cli
