#pragma once
// The progress of an Open in the main window: the engine's reports (bytes read, then blocks
// scanned) as a TaskProgress over the window, whose bar runs once from empty to full across both
// steps. Cancelling the dialog cancels the Open.

#include <QString>
#include <cstdint>

#include "common/TaskProgress.h"
#include "format/AnalysisProgress.h"

class QWidget;

namespace vorlex::ui {

class OpenProgress final : public AnalysisProgress {
 public:
  // `delay`: how long the Open runs before its dialog shows, in milliseconds.
  OpenProgress(QWidget* parent, const QString& title, int delay);

  bool BytesRead(std::uint64_t read, std::uint64_t total) override;
  bool Scanned(std::int32_t blocks, std::uint64_t offset, std::uint64_t size) override;

 private:
  TaskProgress task_;
};

}  // namespace vorlex::ui
