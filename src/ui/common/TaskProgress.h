#pragma once
// A long task of the window: from its start the busy cursor shows and the user's input is
// refused (BusyCursor); once the task has run for a moment (half a second) a window-modal progress
// dialog over the window shows what the task last reported, and Esc, its Cancel button or closing
// it cancels the task. Events are let through only while that dialog holds the window's input, so
// nothing typed meanwhile reaches the window beneath it. The dialog goes when this does.

#include <QProgressDialog>
#include <QString>
#include <cstdint>

#include "common/BusyCursor.h"

class QWidget;

namespace vorlex::ui {

class TaskProgress {
 public:
  // The steps of the dialog's bar.
  static constexpr int kSteps = 1000;

  // The dialog stands over `parent`, titled `title` and named `objectName`; it shows once the
  // task has run for `delay` milliseconds (earlier when the reports so far promise that it will
  // take longer than that).
  TaskProgress(QWidget* parent, const QString& title, const QString& objectName, int delay);

  // Shows `label` and a bar filled `done` of `total` (full when `total` is 0). True while the
  // task may go on, false once the user cancelled.
  bool Report(const QString& label, std::uint64_t done, std::uint64_t total);

  const QProgressDialog& Dialog() const { return dialog_; }

 private:
  BusyCursor busy_;  // declared first, so it ends last: the dialog is gone before the input goes
  QProgressDialog dialog_;
  bool shown_ = false;
};

}  // namespace vorlex::ui
