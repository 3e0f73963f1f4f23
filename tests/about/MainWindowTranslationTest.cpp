// The main window's texts in Russian when the Russian catalogue is found, and as written when it
// is not; the caption is never translated.

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "main/MainWindow.h"
#include "text/Translate.h"
#include "version/ProgramVersion.h"

namespace vorlex::ui {

// Checks translated texts where the user meets them: in the main window's controls, its table
// header, the open dialog's filter and the error box. Each test slot runs once per row of its data
// slot, with LANGUAGE set to Russian in both rows, so the folder given to InitTranslation alone
// decides the outcome. InitTranslation runs before the window or box is made. The hooks stand in
// for real dialogs, while the error box is a real modal one, driven by a timer.
class MainWindowTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void translatesItsTextsAtCreation_data();
  void translatesItsTextsAtCreation();
  void theDetailsButtonSpeaksTheCatalogue_data();
  void theDetailsButtonSpeaksTheCatalogue();
};

void MainWindowTranslationTest::translatesItsTextsAtCreation_data() {
  QTest::addColumn<bool>("catalogue");
  QTest::addColumn<QStringList>("texts");
  // Labels, the Open and About hints with their shortcuts, the HEX text, the file type of the open
  // dialog, then the eight column captions.
  QTest::newRow("Russian") << true
                           << QStringList{"Символы:",
                                          "Неизв. 1:",
                                          "Неизв. 2:",
                                          "Открыть WDB (Ctrl+O)",
                                          "О программе Vorlex... (Shift+F1)",
                                          "HEX",
                                          "Файлы T9 WDB (wdb.t9)",
                                          "№",
                                          "блк",
                                          "№ в блк",
                                          "x",
                                          "дл",
                                          "неизв.",
                                          "декодировано",
                                          "весь hex"};
  QTest::newRow("no catalogue") << false
                                << QStringList{"Symbols:",
                                               "Unknown 1:",
                                               "Unknown 2:",
                                               "Open WDB (Ctrl+O)",
                                               "About Vorlex... (Shift+F1)",
                                               "HEX",
                                               "T9 WDB Files (wdb.t9)",
                                               "#",
                                               "blk",
                                               "# in blk",
                                               "x",
                                               "len",
                                               "unknown",
                                               "decoded",
                                               "full hex"};
}

// Gathers the texts into one list and compares it with the row's list in a single step, so the
// order of gathering must match the order in the data slot.
void MainWindowTranslationTest::translatesItsTextsAtCreation() {
  QFETCH(bool, catalogue);
  QFETCH(QStringList, texts);
  qputenv("LANGUAGE", "ru");
  // The folder is deleted when this object goes out of scope, so it is a local of the whole test
  // and outlives the window.
  const QTemporaryDir noCatalogues;
  InitTranslation(catalogue ? VORLEX_LOCALE_DIR : noCatalogues.path().toStdString());

  QString filter;
  UiHooks hooks;
  // Captures filter by reference, so filter is declared before the hooks and the window. Returning
  // an empty name makes OpenFile end without a file, after the filter has been recorded.
  hooks.chooseFile = [&filter](QWidget*, const QString& f, const QString&) {
    filter = f;
    return QString();  // cancelled
  };
  hooks.showError = [](QWidget*, const QString&, const QString&, const QString&) {};
  hooks.showAbout = [](QWidget*) {};
  MainWindow main(hooks);
  main.OpenFile();

  // A text of the window's control or action of that name.
  auto text = [&main](const char* name, const char* property) {
    // Reading by property name serves labels and actions alike, with no cast to their types. A
    // control that is not found yields a marker text, so the comparison fails and shows its place
    // in the list instead of crashing.
    const QObject* control = main.findChild<QObject*>(QLatin1String(name));
    return control ? control->property(property).toString() : QStringLiteral("(missing)");
  };
  QStringList seen{text("symbolsLabel", "text"),
                   text("unknown1Label", "text"),
                   text("unknown2Label", "text"),
                   text("openAction", "toolTip"),
                   text("aboutAction", "toolTip"),
                   text("hexAction", "text"),
                   filter};
  // Eight captions after the seven texts above make the fifteen of each data row.
  for (int column = 0; column < 8; ++column) {
    seen << main.Words().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  QCOMPARE(seen, texts);
  QCOMPARE(main.windowTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
  qunsetenv("LANGUAGE");
}

void MainWindowTranslationTest::theDetailsButtonSpeaksTheCatalogue_data() {
  QTest::addColumn<bool>("catalogue");
  QTest::addColumn<QStringList>("captions");
  QTest::newRow("Russian") << true << QStringList{"Показать подробности…", "Скрыть подробности…"};
  QTest::newRow("no catalogue") << false << QStringList{"Show Details…", "Hide Details…"};
}

// The message box's own button takes its captions from our catalogue, not the toolkit's.
void MainWindowTranslationTest::theDetailsButtonSpeaksTheCatalogue() {
  QFETCH(bool, catalogue);
  QFETCH(QStringList, captions);
  qputenv("LANGUAGE", "ru");
  const QTemporaryDir noCatalogues;
  InitTranslation(catalogue ? VORLEX_LOCALE_DIR : noCatalogues.path().toStdString());
  QStringList seen;
  // Has to be queued before ShowErrorBox, which does not return until the box is closed. The timer
  // then fires inside the box's own event loop, where the box is the active modal widget.
  // Capturing by reference is sound because the lambda runs while this function is still waiting.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QMessageBox::ActionRole) {
        // Read on both sides of the click, as the click toggles the details and with them the
        // caption.
        seen << button->text();
        button->click();
        seen << button->text();
      }
    // Closes the box; without it ShowErrorBox would keep waiting and the comparison below would
    // not be reached.
    box->button(QMessageBox::Ok)->click();
  });
  ShowErrorBox(nullptr, QStringLiteral("Vorlex v" VORLEX_VERSION),
               QStringLiteral("Invalid block start."),
               QStringLiteral("Block 3 at offset 0x00000044"));
  // Each button with the action role adds two captions, so a match also shows that the box has
  // exactly one such button.
  QCOMPARE(seen, captions);
  qunsetenv("LANGUAGE");
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::MainWindowTranslationTest)
#include "MainWindowTranslationTest.moc"
