/*
 * Turns a system error code into a FileError whose details name the part of the path at fault.
 * FileErrorFor picks the case; for a missing name or a file used as a folder, helpers look at the
 * file system again to find that part. This second look comes after the failed call and may find
 * nothing wrong by then, so both helpers have a wording for that. The lookups take an error_code,
 * so a failing lookup does not replace the error being reported with a filesystem exception.
 */
#include "format/FileErrorDetails.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "text/PathText.h"
#include "text/SystemErrorText.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex {

namespace {

namespace fs = std::filesystem;

// The folder that the name's file lies in; "." for a bare file name.
fs::path FolderOf(const fs::path& fileName) {
  return fileName.has_parent_path() ? fileName.parent_path() : fs::path(".");
}

// The folder as the user knows it: absolute, without "." and "..".
fs::path ShownFolder(const fs::path& folder) {
  std::error_code ignored;
  fs::path shown = fs::absolute(folder, ignored).lexically_normal();
  // Normalising can leave a separator at the end, which parent_path removes: "." in /data/in
  // becomes /data/in/. and then /data/in/, shown as /data/in. A bare root has no relative path and
  // stays as it is.
  if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();
  return shown;
}

// The outermost folder on the way to fileName that does not exist; empty when every folder on
// the way exists.
fs::path OutermostMissingFolder(const fs::path& fileName) {
  std::error_code ignored;
  fs::path missing;
  // Walks from the innermost folder outwards and keeps the last one that was missing. For /a/b/c/f
  // with only /a present, it passes /a/b/c and /a/b, stops at /a and returns /a/b.
  for (fs::path folder = fileName.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder, ignored)) break;
    missing = folder;
    // A root is its own parent, so without this test a root that does not exist would keep the
    // loop running forever. A relative path ends with an empty parent instead.
    if (folder == folder.parent_path()) break;
  }
  return missing;
}

// The first thing on the way to fileName that exists but is not a folder; empty when there is
// none.
fs::path FileOnTheWay(const fs::path& fileName) {
  std::error_code ignored;
  fs::path prefix;
  const fs::path folder = fileName.parent_path();
  // Builds the path up from its start, so the first hit is the outermost one: for
  // data/log.txt/x/f, data is a folder and data/log.txt is returned. The last name, f, is not
  // tested.
  for (const fs::path& part : folder) {
    prefix /= part;
    if (fs::exists(prefix, ignored) && !fs::is_directory(prefix, ignored)) return prefix;
  }
  return {};
}

FileError MissingError(const fs::path& fileName) {
  std::error_code ignored;
  const fs::path folder = FolderOf(fileName);
  // If the folder is there, the file itself is what is missing; this decides between kFileNotFound
  // and kInvalidFilename.
  if (fs::is_directory(folder, ignored))
    return FileError(FileError::kFileNotFound,
                     Fill(N_("The folder “%1” holds no file named “%2”"),
                          {PathText(ShownFolder(folder)), PathText(fileName.filename())}));
  // A missing folder on the way makes the name itself invalid.
  const fs::path missing = OutermostMissingFolder(fileName);
  // With no missing folder found, as for a bare file name, the message names the folder directly
  // above the file.
  return FileError(FileError::kInvalidFilename,
                   missing.empty()
                       ? Fill(N_("The folder “%1” does not exist"), {PathText(folder)})
                       : Fill(N_("The folder “%1” does not exist"), {PathText(missing)}));
}

FileError NotAFolderError(const fs::path& fileName) {
  const fs::path file = FileOnTheWay(fileName);
  if (file.empty())
    return FileError(
        FileError::kInvalidFilename,
        Fill(N_("A part of the name “%1” is a file, not a folder"), {PathText(fileName)}));
  return FileError(
      FileError::kInvalidFilename,
      Fill(N_("“%1” is a file, not a folder: no file can lie inside it"), {PathText(file)}));
}

}  // namespace

// The code arrives by value, so the lookups made for the details may change errno without
// affecting the result.
FileError FileErrorFor(int error, const fs::path& fileName) {
  switch (error) {
    case ENOENT:
      return MissingError(fileName);
    case ENOTDIR:
      return NotAFolderError(fileName);
    case ENAMETOOLONG:
      return FileError(FileError::kInvalidFilename,
                       Translate(N_("The name is too long for the file system")));
#ifdef ELOOP
    case ELOOP:
      return FileError(FileError::kInvalidFilename,
                       Translate(N_("The name leads through too many symbolic links")));
#endif
    case EINVAL:
      return FileError(FileError::kInvalidFilename,
                       Fill(N_("The name “%1” is not valid here"), {PathText(fileName)}));
    // EMFILE is the limit of this process and ENFILE that of the whole system; both get the same
    // error.
    case EMFILE:
    case ENFILE:
      return FileError(FileError::kTooManyOpenFiles,
                       Translate(N_("Too many files are open to open one more")));
    case EACCES:
    case EPERM:
      return FileError(FileError::kAccessDenied,
                       Fill(N_("You may not read “%1”: the file, or a folder on the way to it, "
                               "does not give you the right"),
                            {PathText(fileName)}));
    case EISDIR:
      return NotRegularFileError(fileName, true);
    default:
      return FileError::Other(error, Utf8ToUtf16(SystemErrorText(error)));
  }
}

FileError NotRegularFileError(const fs::path& fileName, bool isFolder) {
  return FileError(FileError::kAccessDenied,
                   isFolder
                       ? Fill(N_("“%1” is a folder, not a file"), {PathText(fileName)})
                       : Fill(N_("“%1” is not a regular file but a device, a pipe or a socket"),
                              {PathText(fileName)}));
}

FileError NoFileNameError() {
  return FileError(FileError::kFileNotFound, Translate(N_("No file name was given")));
}

}  // namespace vorlex
