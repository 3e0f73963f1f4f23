#pragma once
// The dialogs that the main window's actions open, as replaceable functions: the program uses
// the real ones, tests put in their own so that nothing waits for a user.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vorlex::ui {

struct UiHooks {
  // Runs the open dialog with `filter` as its default file type, starting in `folder` (the
  // dialog's own choice when empty); the chosen file's name, or an empty text when the user
  // cancels.
  std::function<QString(QWidget* parent, const QString& filter, const QString& folder)> chooseFile;
  // Shows a failure modally: an error icon, one OK button, `title` as the caption. A non-empty
  // `details` text (where the analysis stopped and why) is shown on request by a
  // "Show Details…" button.
  std::function<void(QWidget* parent, const QString& title, const QString& message,
                     const QString& details)>
      showError;
  // Opens the About window modally and frees it when it closes.
  std::function<void(QWidget* parent)> showAbout;
  // Runs the save dialog for the log; the chosen file's name, or an empty text on cancel.
  std::function<QString(QWidget* parent, const QString& filter)> chooseSaveFile;
  // Says that a copy is too large for the clipboard and offers to save the log instead; true
  // when the user takes the offer.
  std::function<bool(QWidget* parent, const QString& title, const QString& message)> offerSaveLog;
  // Runs the save dialog of Export with its file types; the chosen file's name (with the type's
  // suffix when it has none) and, in filterIndex, the chosen type; an empty text on cancel.
  std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)>
      chooseExportFile;
  // Asks for one line of text; an empty text when the user cancels.
  std::function<QString(QWidget* parent, const QString& title, const QString& label)> askText;
  // Opens the "Keyboard shortcuts" page modally.
  std::function<void(QWidget* parent)> showShortcuts;
  // The settings file that keeps the recent files between runs; empty keeps them in memory.
  QString settingsFile;
  // How long a long task (an Open, saving the log) runs before its progress dialog shows, in
  // milliseconds.
  int progressDelay = 500;
};

// The program's own dialogs.
UiHooks DefaultUiHooks();

// The open dialog lists the dictionary files by `filter` (the default) or all files.
QString RunOpenDialog(QWidget* parent, const QString& filter, const QString& folder);
QString RunExportDialog(QWidget* parent, const QStringList& filters, int& filterIndex);
QString RunSaveDialog(QWidget* parent, const QString& filter);
bool AskToSaveLog(QWidget* parent, const QString& title, const QString& message);
QString AskText(QWidget* parent, const QString& title, const QString& label);
// The user's settings file of the program.
QString UserSettingsFile();
void ShowErrorBox(QWidget* parent, const QString& title, const QString& message,
                  const QString& details);

}  // namespace vorlex::ui
