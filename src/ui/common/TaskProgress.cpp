#include "common/TaskProgress.h"

#include <QCoreApplication>
#include <algorithm>

#include "common/UiText.h"

namespace vorlex::ui {

TaskProgress::TaskProgress(QWidget* parent, const QString& title, const QString& objectName,
                           int delay)
    : dialog_(parent) {
  dialog_.setObjectName(objectName);
  dialog_.setWindowTitle(title);
  dialog_.setCancelButtonText(Tr(N_("Cancel")));
  dialog_.setWindowModality(Qt::WindowModal);
  // Esc cancels: through the dialog's shortcut once it is the active window, and through its
  // rejection before that.
  QObject::connect(&dialog_, &QDialog::rejected, &dialog_, &QProgressDialog::cancel);
  // The dialog stays up until the task ends, also when its bar is full.
  dialog_.setAutoReset(false);
  dialog_.setAutoClose(false);
  dialog_.setRange(0, kSteps);
  dialog_.setMinimumDuration(delay);
  dialog_.setMinimumWidth(dialog_.fontMetrics().averageCharWidth() * 50);
}

bool TaskProgress::Report(const QString& label, std::uint64_t done, std::uint64_t total) {
  if (dialog_.labelText() != label) dialog_.setLabelText(label);
  const auto value = total == 0 ? kSteps : std::min(done, total) * kSteps / total;
  // Once the dialog shows, each new value lets the waiting events through; the dialog holds
  // the window's input meanwhile.
  dialog_.setValue(static_cast<int>(value));
  if (!shown_ && dialog_.isVisible()) {
    shown_ = true;
    busy_.LetThrough(&dialog_);
    dialog_.activateWindow();  // Esc reaches it also where no window manager gives it the focus
    QCoreApplication::processEvents();  // painted at once: it is never shown empty
  }
  return !dialog_.wasCanceled();
}

}  // namespace vorlex::ui
