#pragma once
// The menu of recent files under the Open button: filled from the recent files each time it is
// shown, one numbered entry a file (its caption names the folder too), its full name as the
// tooltip; "No recent files" when there are none. Shown by a right click on the button or below
// it on request; choosing an entry calls back with the file's name.

#include <QMenu>
#include <QString>
#include <functional>

class QToolButton;

namespace vorlex::ui {

class RecentFiles;

class RecentMenu : public QMenu {
 public:
  using OpenFile = std::function<void(const QString& fileName)>;

  // The menu belongs to `button` (its right click shows it) and reads `files`, which outlive it.
  RecentMenu(QToolButton* button, const RecentFiles& files, OpenFile openFile);

  // Shows the menu below its button.
  void PopupBelowButton();

 private:
  void Fill();

  QToolButton* button_;
  const RecentFiles& files_;
  OpenFile openFile_;
};

}  // namespace vorlex::ui
