// The main window: start-up state, layout and anchoring, focus order, actions and shortcuts,
// the bar between the word list and the log.

#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "version/ProgramVersion.h"
#include "main/ApplicationTitle.h"
#include "UiFixture.h"

using vorlex::ui::MainWindow;
using vorlex::ui::testing::UiFixture;

namespace {

void ShowAndWait(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Drags the bar by dy pixels and lets go.
void DragBar(MainWindow& main, int dy) {
  QWidget* bar = main.splitter;
  const QPoint grab(20, 1);
  QTest::mousePress(bar, Qt::LeftButton, {}, grab);
  QTest::mouseMove(bar, grab + QPoint(0, dy));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(0, dy));
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void atStartEverythingIsEmpty() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    QCOMPARE(main.windowTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(vorlex::ui::ApplicationTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(main.Words().rowCount(), 0);
    QCOMPARE(main.logPane->Document().LineCount(), std::size_t{0});
    for (QLineEdit* edit : {main.symbolsEdit, main.unknown1Edit, main.unknown2Edit}) {
      QVERIFY(edit->text().isEmpty());
      QVERIFY(edit->isReadOnly());
    }
    QVERIFY(main.infoLabel->text().isEmpty());
    QCOMPARE(main.symbolsLabel->text(), QStringLiteral("Symbols:"));
    QCOMPARE(main.unknown1Label->text(), QStringLiteral("Unknown 1:"));
    QCOMPARE(main.unknown2Label->text(), QStringLiteral("Unknown 2:"));
  }

  void theActionsCarryTheirTextsHintsAndShortcuts() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    QCOMPARE(main.openAction->toolTip(), QStringLiteral("Open WDB"));
    QCOMPARE(main.openAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(main.aboutAction->toolTip(), QStringLiteral("About Vorlex..."));
    QCOMPARE(main.aboutAction->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(main.hexAction->text(), QStringLiteral("HEX"));
    QVERIFY(main.hexAction->shortcut().isEmpty());
    QCOMPARE(main.openButton->toolTip(), QStringLiteral("Open WDB"));
    QCOMPARE(main.aboutButton->toolTip(), QStringLiteral("About Vorlex..."));
    QCOMPARE(main.hexButton->text(), QStringLiteral("HEX"));
    QVERIFY(main.hexButton->toolTip().isEmpty());
    QVERIFY(main.openButton->text().isEmpty() && main.aboutButton->text().isEmpty());

    QTest::mouseClick(main.openButton, Qt::LeftButton);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::mouseClick(main.aboutButton, Qt::LeftButton);
    QCOMPARE(ui.aboutsShown, 1);
    QTest::mouseClick(main.hexButton, Qt::LeftButton);
    QVERIFY(ui.Hex().isVisible());
  }

  void thePicturesAreSharpAtEveryScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  void thePicturesAreSharpAtEveryScale() {
    QFETCH(qreal, scale);
    UiFixture ui;
    for (QAction* action : {ui.Main().openAction, ui.Main().aboutAction}) {
      const QPixmap picture = action->icon().pixmap(QSize(32, 32), scale);
      // Drawn for the device pixels, not scaled up from 32 pixels.
      QCOMPARE(picture.size(), QSize(qRound(32 * scale), qRound(32 * scale)));
      QCOMPARE(picture.devicePixelRatio(), scale);
      const QImage image = picture.toImage();
      QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);  // transparent corner
      QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0);
    }
  }

  void theWindowIsLaidOutAndCentredOnTheDesktop() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    QCOMPARE(main.size(), QSize(824, 544));
    const QRect desktop = main.screen()->geometry();
    const QSize outer = main.frameGeometry().size();
    QCOMPARE(main.pos(),
             QPoint(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
                    desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2)));
    QCOMPARE(main.headerPanel->geometry(), QRect(0, 0, 824, 57));
    QCOMPARE(main.wordList->geometry(), QRect(0, 57, 824, 344));
    QCOMPARE(main.splitter->geometry(), QRect(0, 401, 824, 3));
    QCOMPARE(main.logPane->geometry(), QRect(0, 404, 824, 140));
    QCOMPARE(main.symbolsEdit->geometry(), QRect(144, 4, 309, 21));
    QCOMPARE(main.aboutButton->geometry(), QRect(780, 2, 40, 40));
  }

  void resizingKeepsTheAnchoredDistances_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("stretches");
    QTest::newRow("Open button") << "openButton" << 0 << 0;
    QTest::newRow("HEX button") << "hexButton" << 0 << 0;
    QTest::newRow("Symbols label") << "symbolsLabel" << 0 << 0;
    QTest::newRow("symbols field") << "symbolsEdit" << 0 << 100;
    QTest::newRow("info line") << "infoLabel" << 0 << 100;
    QTest::newRow("Unknown 1 label") << "unknown1Label" << 100 << 0;
    QTest::newRow("Unknown 1 field") << "unknown1Edit" << 100 << 0;
    QTest::newRow("Unknown 2 label") << "unknown2Label" << 100 << 0;
    QTest::newRow("Unknown 2 field") << "unknown2Edit" << 100 << 0;
    QTest::newRow("About button") << "aboutButton" << 100 << 0;
  }
  void resizingKeepsTheAnchoredDistances() {
    QFETCH(QString, control);
    QFETCH(int, moves);
    QFETCH(int, stretches);
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    const std::map<QString, QWidget*> controls = {
        {"openButton", main.openButton},     {"hexButton", main.hexButton},
        {"symbolsLabel", main.symbolsLabel}, {"symbolsEdit", main.symbolsEdit},
        {"infoLabel", main.infoLabel},       {"unknown1Label", main.unknown1Label},
        {"unknown1Edit", main.unknown1Edit}, {"unknown2Label", main.unknown2Label},
        {"unknown2Edit", main.unknown2Edit}, {"aboutButton", main.aboutButton}};
    QWidget* widget = controls.at(control);
    const QRect before = widget->geometry();
    main.resize(924, 644);
    QTRY_COMPARE(main.headerPanel->width(), 924);
    QCOMPARE(widget->geometry(), before.adjusted(moves, 0, moves + stretches, 0));
    // The panel keeps its height and the log its own; the list takes the rest.
    QCOMPARE(main.headerPanel->height(), 57);
    QCOMPARE(main.logPane->geometry(), QRect(0, 504, 924, 140));
    QCOMPARE(main.wordList->geometry(), QRect(0, 57, 924, 444));
  }

  void theFocusMovesInTheControlsOrder() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    const QList<QWidget*> order = {main.openButton,   main.hexButton,    main.symbolsEdit,
                                   main.unknown1Edit, main.unknown2Edit, main.aboutButton,
                                   main.wordList,     main.logPane};
    QList<QWidget*> chain;
    QWidget* widget = main.openButton;
    do {
      if (order.contains(widget)) chain << widget;
      widget = widget->nextInFocusChain();
    } while (widget != main.openButton);
    QCOMPARE(chain, order);
  }

  void theShortcutsWorkFromEveryWindowOfTheProgram() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    main.logPane->setFocus();
    QTest::keyClick(main.logPane, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::keyClick(main.logPane, Qt::Key_F1);
    QCOMPARE(ui.aboutsShown, 1);

    main.ShowHexWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ui.Hex()));
    QTest::keyClick(ui.Hex().hexMemo, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 2);
    QTest::keyClick(ui.Hex().hexMemo, Qt::Key_F1);
    QCOMPARE(ui.aboutsShown, 2);
  }

  void whileAModalWindowIsOpenTheShortcutsDoNothing() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    int aboutsOpened = 0;
    main.Hooks().showAbout = [&](QWidget* parent) {
      ++aboutsOpened;
      QDialog about(parent);
      QTimer::singleShot(0, &about, [&about] {
        QTest::keyClick(&about, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&about, Qt::Key_F1);
        about.accept();
      });
      about.exec();
    };
    main.aboutAction->trigger();
    QCOMPARE(aboutsOpened, 1);
    QCOMPARE(ui.dialogsRun, 0);
  }

  void theBarMovesTheBorderBetweenListAndLog_data() {
    QTest::addColumn<QList<int>>("drags");
    QTest::addColumn<int>("logHeight");
    QTest::newRow("up by 100") << QList<int>{-100} << 240;
    QTest::newRow("down to 31 pixels") << QList<int>{109} << 31;
    QTest::newRow("down to 30 pixels closes the log") << QList<int>{110} << 0;
    QTest::newRow("a closed log is pulled open again") << QList<int>{200, -150} << 150;
    QTest::newRow("the list keeps 30 pixels") << QList<int>{-1000} << 544 - 57 - 30 - 3;
  }
  void theBarMovesTheBorderBetweenListAndLog() {
    QFETCH(QList<int>, drags);
    QFETCH(int, logHeight);
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    for (int dy : drags) DragBar(main, dy);
    QCOMPARE(main.LogHeight(), logHeight);
    QCOMPARE(main.logPane->geometry(), QRect(0, 544 - logHeight, 824, logHeight));
    QCOMPARE(main.splitter->y(), 544 - logHeight - 3);
    QCOMPARE(main.wordList->height(), 544 - logHeight - 3 - 57);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
