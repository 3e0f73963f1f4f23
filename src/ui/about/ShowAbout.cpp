#include "about/ShowAbout.h"

#include "about/AboutWindow.h"

namespace vorlex::ui {

void ShowAboutWindow(QWidget* mainWindow) {
  // Created afresh for each opening, freed as soon as it closes.
  AboutWindow aboutWindow(mainWindow);
  aboutWindow.exec();
}

}  // namespace vorlex::ui
