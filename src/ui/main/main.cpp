// Start-up: --help and --version answered without a display, then the translation, the
// application title, the main window, the hidden hex view window, and the event loop until the
// main window is closed. A file named on the command line (beyond the toolkit's own options) is
// opened once the window shows; the program stores nothing.

#include <QApplication>

#include "about/ProgramIcon.h"
#include "common/FilePath.h"
#include "common/ToolkitTranslation.h"
#include "hex/HexWindow.h"
#include "main/ApplicationTitle.h"
#include "main/CommandLine.h"
#include "main/MainWindow.h"
#include "text/Translate.h"

int main(int argc, char* argv[]) {
  if (vorlex::ui::AnswerHelpOrVersion(argc, argv)) return 0;
  QApplication application(argc, argv);
  vorlex::ui::AnswerHelpAll(QCoreApplication::arguments());
  vorlex::InitTranslation(
      vorlex::DefaultLocaleDir(vorlex::ui::ToFilePath(QCoreApplication::applicationFilePath())));
  vorlex::ui::InstallToolkitTranslation(application, QCoreApplication::applicationDirPath());
  vorlex::ui::SetApplicationTitle(QStringLiteral("Vorlex"));
  QApplication::setWindowIcon(vorlex::ui::ProgramIcon());

  vorlex::ui::MainWindow mainWindow;
  vorlex::ui::HexWindow hexWindow(mainWindow);  // hidden until the HEX action shows it
  mainWindow.SetHexWindow(&hexWindow);
  mainWindow.show();
  // `vorlex FILE` opens FILE through the Open flow.
  mainWindow.OpenAtStart(QCoreApplication::arguments().mid(1));
  return QApplication::exec();
}
