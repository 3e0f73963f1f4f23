#pragma once
// The reason a system call failed, in words, for messages such as "Cannot write PATH: REASON".

#include <string>

namespace vorlex {

// The text of the system error code `error` (an errno value): the catalogue's translation where
// it has one, otherwise the system's own wording.
std::string SystemErrorText(int error);

}  // namespace vorlex
