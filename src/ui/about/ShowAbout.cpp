#include "ShowAbout.h"

#include <QMessageBox>

namespace vorlex::ui {

// Until the About window exists: a plain box with the program's name.
void ShowAboutWindow(QWidget* mainWindow) {
  QMessageBox::about(mainWindow, QStringLiteral("About Vorlex"), QStringLiteral("Vorlex v0.14"));
}

}  // namespace vorlex::ui
