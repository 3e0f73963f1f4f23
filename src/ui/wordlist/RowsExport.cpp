/*
 * Turns what a save dialog returns, a typed name and a filter index, into a file name and format,
 * then writes the rows in that format. One table, kTypes, holds the filter texts, suffixes and
 * formats, so they stay in step. Write reports a refused target by throwing and makes its output
 * final only at the end.
 */
#include "wordlist/RowsExport.h"

#include <QFileInfo>
#include <array>
#include <filesystem>
#include <stdexcept>

#include "common/FilePath.h"
#include "common/UiText.h"
#include "text/Translate.h"
#include "writers/SafeFileWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::ui {

namespace {

struct ExportType {
  const char* filter;
  const char* suffix;
  RowsFormat format;
};
// The position here is the filter index that FormatAt and SuffixAt take, and Filters lists the
// texts in the same order.
constexpr std::array<ExportType, 4> kTypes = {{
    {N_("Words, one a line (*.txt)"), "txt", RowsFormat::kWords},
    {N_("Tab-separated values (*.tsv)"), "tsv", RowsFormat::kTsv},
    {N_("Comma-separated values (*.csv)"), "csv", RowsFormat::kCsv},
    {N_("JSON (*.json)"), "json", RowsFormat::kJson},
}};

[[noreturn]] void Fail(const QString& message) {
  throw std::runtime_error(message.toStdString());
}

}  // namespace

bool RowsExport::SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  std::error_code error;
  // Compares the files themselves, not the names, so a relative path or a link to the same file
  // counts as equal. The error argument makes a missing file give false instead of an exception.
  return std::filesystem::equivalent(ToFilePath(a), ToFilePath(b), error) && !error;
}

QStringList RowsExport::Filters() {
  QStringList filters;
  for (const ExportType& type : kTypes) filters.push_back(Tr(type.filter));
  return filters;
}

RowsFormat RowsExport::FormatAt(int filterIndex) {
  // A negative index becomes a huge one in the cast, so at() throws std::out_of_range for it as
  // well.
  return kTypes.at(static_cast<std::size_t>(filterIndex)).format;
}

QString RowsExport::SuffixAt(int filterIndex) {
  return QString::fromLatin1(kTypes.at(static_cast<std::size_t>(filterIndex)).suffix);
}

RowsExport::Target RowsExport::TargetFor(const QString& typed, int filterIndex) {
  // Looked up first, so the index must be valid even when the typed suffix decides the format.
  const RowsFormat filterFormat = FormatAt(filterIndex);
  const QString suffix = QFileInfo(typed).suffix();
  if (suffix.isEmpty()) {
    // "out." already has its dot: adding another would give "out..txt".
    const QString dot = typed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return {typed + dot + SuffixAt(filterIndex), filterFormat};
  }
  for (const ExportType& type : kTypes)
    if (suffix.compare(QLatin1String(type.suffix), Qt::CaseInsensitive) == 0)
      return {typed, type.format};
  return {typed, filterFormat};
}

void RowsExport::Write(const QString& target, RowsFormat format, const RowStore& rows,
                       std::span<const std::uint32_t> order, const QString& examinedFile) {
  // Checked before the writer is made for the target.
  if (SameFile(target, examinedFile))
    Fail(Tr(N_("The rows cannot be exported onto the file being examined")));
  SafeFileWriter file(ToFilePath(target));
  {
    Utf8Output out(file);
    RowsWriter(out, rows, order).Write(format);
    // Passes on what is still buffered before Commit; an exception here or in the rows' writing
    // skips Commit.
    out.Flush();
  }
  file.Commit();
}

}  // namespace vorlex::ui
