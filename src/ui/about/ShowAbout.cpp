#include "ShowAbout.h"

#include "TfmAbout.h"

namespace vorlex::ui {

void ShowAboutWindow(QWidget* mainWindow) {
  // Created afresh for each opening, freed as soon as it closes.
  TfmAbout fmAbout(mainWindow);
  fmAbout.exec();
}

}  // namespace vorlex::ui
