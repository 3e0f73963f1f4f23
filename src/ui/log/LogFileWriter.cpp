#include "log/LogFileWriter.h"

#include <string>

#include "common/FilePath.h"
#include "common/TaskProgress.h"
#include "common/UiText.h"
#include "writers/SafeFileWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::ui {

namespace {

// Code units read from a line at a time, and how many are written between two progress reports.
constexpr std::size_t kPieceLength = 1 << 16;
constexpr std::uint64_t kReportStep = 1 << 20;

}  // namespace

bool LogFileWriter::Write(const LogDocument& document, const QString& fileName,
                          const Progress& progress) {
  const std::size_t lines = document.LineCount();
  std::uint64_t total = 0;
  for (std::size_t line = 0; line < lines; ++line) total += document.Length(line) + 1;

  SafeFileWriter file(ToFilePath(fileName));
  // UTF-8 as the dump tool writes it: a surrogate pair split between two pieces is joined again,
  // a lone surrogate becomes U+FFFD.
  using Escape = Utf8Output::Escape;
  Utf8Output out(file);
  std::u16string piece;
  std::uint64_t written = 0;
  std::uint64_t reported = 0;
  // Stops at a failed write, and asks now and then whether to go on.
  auto goOn = [&](bool last) {
    file.Check();
    if (!last && written - reported < kReportStep) return true;
    reported = written;
    if (!progress || progress(written, total)) return true;
    file.Discard();
    return false;
  };
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t length = document.Length(line);
    for (std::size_t column = 0; column < length; column += kPieceLength) {
      piece.clear();
      document.AppendText(line, column, kPieceLength, piece);
      out.Text(piece, Escape::kNone);
      written += piece.size();
      if (!goOn(false)) return false;
    }
    out.EndText(Escape::kNone);
    out.Raw("\n");
    ++written;
    if (!goOn(false)) return false;
  }
  out.Flush();
  if (!goOn(true)) return false;
  file.Commit();
  return true;
}

bool LogFileWriter::WriteShowingProgress(const LogDocument& document, const QString& fileName,
                                         QWidget* parent, const QString& title, int delay) {
  TaskProgress progress(parent, title, QStringLiteral("saveProgress"), delay);
  const QString label = Tr(N_("Saving the log…"));
  return Write(document, fileName, [&](std::uint64_t written, std::uint64_t total) {
    return progress.Report(label, written, total);
  });
}

}  // namespace vorlex::ui
