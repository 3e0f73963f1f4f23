#pragma once
// The dictionary that the main window's one is compared with: read and analysed into outputs of
// its own, so that a file that cannot be read leaves the main window's dictionary as it was. An
// analysis that ends with an error keeps what it decoded, and the comparison says so.

#include <QString>
#include <memory>

#include "format/Analysis.h"
#include "format/RecordedOutputs.h"

class QWidget;

namespace vorlex::ui {

class SecondDictionary {
 public:
  // Reads and analyses fileName, its progress shown over `parent` after `progressDelay`
  // milliseconds. Throws an AnalysisError naming the file when it cannot be read or is empty,
  // and OpenCancelled when the user cancels.
  SecondDictionary(const QString& fileName, QWidget* parent, const QString& title,
                   int progressDelay);

  const Analysis& Dictionary() const { return *analysis_; }
  const RowStore& Rows() const { return outputs_->rows; }
  const QString& FileName() const { return fileName_; }
  // The message of an analysis that ended with an error and where it stopped; empty when it
  // read the whole file.
  const QString& Failure() const { return failure_; }
  const QString& FailureDetails() const { return failureDetails_; }

 private:
  QString fileName_;
  std::unique_ptr<RecordedOutputs> outputs_;
  std::unique_ptr<Analysis> analysis_;
  QString failure_;
  QString failureDetails_;
};

}  // namespace vorlex::ui
