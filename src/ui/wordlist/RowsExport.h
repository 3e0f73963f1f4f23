#pragma once
// Saves the rows shown in the word list to a file in one of the export formats, through
// SafeFileWriter: a failure leaves an earlier file as it was.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "rows/RowStore.h"
#include "writers/RowsWriter.h"

namespace vorlex::ui {

class RowsExport {
 public:
  // The file types of the save dialog, in the order of the formats below (translated).
  static QStringList Filters();
  static RowsFormat FormatAt(int filterIndex);
  // The file name suffix of a filter ("txt", "tsv", "csv", "json").
  static QString SuffixAt(int filterIndex);

  // The file an export writes and its format, from the name typed and the filter selected.
  struct Target {
    QString fileName;
    RowsFormat format;
  };
  // A known suffix typed (.txt, .tsv, .csv, .json, in any case) chooses its format, whatever the
  // filter; only the last suffix counts ("out.tar.json" is JSON). A name without a suffix gets the
  // filter's ("out" becomes "out.txt"; "out." too). Any other suffix ("out.foo") is kept as typed,
  // since the user named that file on purpose, and the filter's format is written into it.
  static Target TargetFor(const QString& typed, int filterIndex);

  // Whether two names lead to one file (false when either is empty or missing).
  static bool SameFile(const QString& a, const QString& b);

  // Writes the rows; refuses to write onto `examinedFile`. Throws std::runtime_error with the
  // message to show ("Cannot write PATH: REASON").
  static void Write(const QString& target, RowsFormat format, const RowStore& rows,
                    std::span<const std::uint32_t> order, const QString& examinedFile);
};

}  // namespace vorlex::ui
