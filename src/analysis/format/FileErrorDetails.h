#pragma once
// The file errors of a file that could not be opened or read, each with details that say in the
// user's words what is wrong: a missing folder or a missing file, a folder given as the file, a
// name that runs through a file, missing read rights. The message stays the file-error table's.

#include <filesystem>

#include "format/AnalysisError.h"

namespace vorlex {

// The file error of a failed open, size, read or close of fileName with the system error code
// `error` (an errno value).
FileError FileErrorFor(int error, const std::filesystem::path& fileName);

// fileName names no regular file but a folder (isFolder), a device, a FIFO or a socket:
// "File access denied".
FileError NotRegularFileError(const std::filesystem::path& fileName, bool isFolder);

// No name at all: "File not found".
FileError NoFileNameError();

}  // namespace vorlex
