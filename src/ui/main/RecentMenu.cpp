/*
 * Both ways of showing the menu end in popup(), whose aboutToShow signal runs Fill, so the entries
 * are rebuilt from the list just before they appear.
 */
#include "main/RecentMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include "common/UiText.h"
#include "main/FileCaption.h"
#include "main/RecentFiles.h"

namespace vorlex::ui {

RecentMenu::RecentMenu(QToolButton* button, const RecentFiles& files, OpenFile openFile)
    : QMenu(button), button_(button), files_(files), openFile_(std::move(openFile)) {
  setObjectName(QStringLiteral("recentMenu"));
  setToolTipsVisible(true);
  connect(this, &QMenu::aboutToShow, this, &RecentMenu::Fill);
  // Without this policy the button does not emit customContextMenuRequested.
  button_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(button_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup(button_->mapToGlobal(at)); });
}

void RecentMenu::PopupBelowButton() {
  popup(button_->mapToGlobal(QPoint(0, button_->height())));
}

void RecentMenu::Fill() {
  clear();
  int number = 0;
  for (const QString& fileName : files_.Files()) {
    ++number;
    const QString caption = FileCaption(fileName);
    // The digit after & is the entry's shortcut key: files 1 to 9 get their own number and the
    // tenth gets 0.
    QAction* entry =
        addAction(QStringLiteral("&%1 %2")
                      .arg(number % 10)
                      .arg(caption.isEmpty() ? QFileInfo(fileName).fileName() : caption));
    entry->setToolTip(QDir::toNativeSeparators(fileName));
    entry->setData(fileName);
    // The lambda keeps its own copy of the name, which stays valid if the callback changes the
    // list.
    connect(entry, &QAction::triggered, this, [this, fileName] { openFile_(fileName); });
  }
  if (number == 0) addAction(Tr(N_("No recent files")))->setEnabled(false);
}

}  // namespace vorlex::ui
