#pragma once
// The dialogs that the main window's actions open, as replaceable functions: the program uses
// the real ones, tests put in their own so that nothing waits for a user.

#include <QString>
#include <functional>

class QWidget;

namespace vorlex::ui {

struct UiHooks {
  // Runs the open dialog with its one filter; the chosen file's name, or an empty text when the
  // user cancels.
  std::function<QString(QWidget* parent, const QString& filter)> chooseFile;
  // Shows a failure modally: an error icon, one OK button, `title` as the caption. A non-empty
  // `details` text (where the analysis stopped and why) is shown on request by a
  // "Show Details…" button.
  std::function<void(QWidget* parent, const QString& title, const QString& message,
                     const QString& details)>
      showError;
  // Opens the About window modally and frees it when it closes.
  std::function<void(QWidget* parent)> showAbout;
  // Asks for one line of text; an empty text when the user cancels.
  std::function<QString(QWidget* parent, const QString& title, const QString& label)> askText;
};

// The program's own dialogs.
UiHooks DefaultUiHooks();

QString RunOpenDialog(QWidget* parent, const QString& filter);
QString AskText(QWidget* parent, const QString& title, const QString& label);
void ShowErrorBox(QWidget* parent, const QString& title, const QString& message,
                  const QString& details);

}  // namespace vorlex::ui
