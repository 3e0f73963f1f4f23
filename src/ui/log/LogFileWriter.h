#pragma once
// Saves the log, with the user's edits, to a UTF-8 text file: every line ends with a line feed.
// The text is streamed line by line in pieces, so a trace of gigabytes passes through constant
// memory. The file is written through SafeFileWriter, so a failed or cancelled save leaves no
// file and an older file of that name as it was.

#include <QString>
#include <cstdint>
#include <functional>

#include "log/LogDocument.h"

class QWidget;

namespace vorlex::ui {

class LogFileWriter {
 public:
  // Told how many code units of how many are written; returns false to cancel the save.
  using Progress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

  // Writes the whole document to `fileName`. Returns false when cancelled; throws
  // std::runtime_error ("Cannot write PATH: REASON") when the file cannot be written.
  static bool Write(const LogDocument& document, const QString& fileName,
                    const Progress& progress = {});
  // Writes as Write does as a TaskProgress over `parent`: the window takes no input meanwhile,
  // and from `delay` milliseconds on a progress dialog titled `title` shows; Esc or its Cancel
  // button cancels the save.
  static bool WriteShowingProgress(const LogDocument& document, const QString& fileName,
                                   QWidget* parent, const QString& title, int delay);
};

}  // namespace vorlex::ui
