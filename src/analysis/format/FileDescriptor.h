#pragma once
// Closing a file descriptor the same way on every platform.

namespace vorlex {

// Closes `fd` unless it is negative and sets it to -1. Returns 0, or the system error (errno) of
// a close that failed; an interrupted close has closed the descriptor all the same and counts as
// done.
int CloseDescriptor(int& fd);

}  // namespace vorlex
