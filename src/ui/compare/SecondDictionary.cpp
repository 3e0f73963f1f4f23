#include "compare/SecondDictionary.h"

#include <QDir>
#include <QFileInfo>

#include "common/FilePath.h"
#include "format/AnalysisError.h"
#include "main/OpenProgress.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {

[[noreturn]] void Refuse(const QString& fileName, const std::u16string& reason,
                         std::u16string details = {}) {
  const std::u16string message =
      Fill(N_("Cannot compare with %1: %2"),
           {QDir::toNativeSeparators(fileName).toStdU16String(), reason});
  throw AnalysisError(Utf16ToUtf8(message), std::move(details));
}

}  // namespace

SecondDictionary::SecondDictionary(const QString& fileName, QWidget* parent, const QString& title,
                                   int progressDelay)
    : fileName_(fileName),
      outputs_(std::make_unique<RecordedOutputs>()),
      analysis_(std::make_unique<Analysis>(*outputs_)) {
  // An empty file holds no header: there is nothing to compare, and no analysis to run.
  const QFileInfo file(fileName);
  if (file.isFile() && file.size() == 0) Refuse(fileName, Translate(N_("The file is empty.")));
  OpenProgress progress(parent, title, progressDelay);
  try {
    analysis_->Open(ToFilePath(fileName), &progress);
  } catch (const AnalysisError& e) {
    // A file that could not be read leaves nothing to compare; one that stopped in a block
    // is compared as far as it was decoded.
    if (analysis_->FileData().empty()) Refuse(fileName, Utf8ToUtf16(e.what()), e.Details());
    failure_ = QString::fromStdU16String(MessageBoxText(Utf8ToUtf16(e.what())));
    if (analysis_->Map().HasStop())
      failureDetails_ = QString::fromStdU16String(analysis_->Map().StopDetails());
  }
  if (analysis_->FileData().empty()) Refuse(fileName, Translate(N_("The file is empty.")));
}

}  // namespace vorlex::ui
