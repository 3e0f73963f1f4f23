#pragma once
// The end of what vorlex-dump writes to standard output, the same for every output form: the
// last bytes are flushed and the stream is closed, and a write, flush or close that failed
// (a full disk, a closed descriptor) is reported instead of passing as success.

#include "writers/Utf8Output.h"

namespace vorlex::cli {

// The exit status of a failed output, the same as that of a usage error: trouble, not an
// analysis that ended with an error.
inline constexpr int kOutputFailed = 2;

// Flushes and closes standard output through `out` (which writes to stdout) and returns
// `status` when everything arrived. Otherwise writes "vorlex-dump: cannot write the output:
// REASON" to stderr and returns kOutputFailed; a reader that went away (a closed pipe) ends the
// process quietly instead, as by SIGPIPE.
int CloseStandardOutput(Utf8Output& out, int status);

}  // namespace vorlex::cli
