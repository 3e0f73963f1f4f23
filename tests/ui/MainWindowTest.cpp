// The main window: start-up state, layout and anchoring, focus order, actions and shortcuts,
// the bar between the word list and the log.

#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ApplicationTitle.h"
#include "UiFixture.h"

using vorlex::ui::TfmMain;
using vorlex::ui::testing::UiFixture;

namespace {

void ShowAndWait(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Drags the bar by dy pixels and lets go.
void DragBar(TfmMain& main, int dy) {
  QWidget* bar = main.TntSplitter1;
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
    TfmMain& main = ui.Main();
    QCOMPARE(main.windowTitle(), QStringLiteral("Vorlex v0.14"));
    QCOMPARE(vorlex::ui::ApplicationTitle(), QStringLiteral("Vorlex v0.14"));
    QCOMPARE(main.Words().rowCount(), 0);
    QCOMPARE(main.lbLog->Document().LineCount(), std::size_t{0});
    for (QLineEdit* edit : {main.edSymbols, main.edUnknownBytes, main.edUnknownBytes2}) {
      QVERIFY(edit->text().isEmpty());
      QVERIFY(edit->isReadOnly());
    }
    QVERIFY(main.lbInfo->text().isEmpty());
    QCOMPARE(main.TntLabel1->text(), QStringLiteral("Symbols:"));
    QCOMPARE(main.TntLabel2->text(), QStringLiteral("Unknown 1:"));
    QCOMPARE(main.TntLabel3->text(), QStringLiteral("Unknown 2:"));
  }

  void theActionsCarryTheirTextsHintsAndShortcuts() {
    UiFixture ui;
    TfmMain& main = ui.Main();
    QCOMPARE(main.acOpen->toolTip(), QStringLiteral("Open WDB"));
    QCOMPARE(main.acOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(main.acAbout->toolTip(), QStringLiteral("About Vorlex..."));
    QCOMPARE(main.acAbout->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(main.acHex->text(), QStringLiteral("HEX"));
    QVERIFY(main.acHex->shortcut().isEmpty());
    QCOMPARE(main.TntBitBtn1->toolTip(), QStringLiteral("Open WDB"));
    QCOMPARE(main.PngBitBtn1->toolTip(), QStringLiteral("About Vorlex..."));
    QCOMPARE(main.TntBitBtn2->text(), QStringLiteral("HEX"));
    QVERIFY(main.TntBitBtn2->toolTip().isEmpty());
    QVERIFY(main.TntBitBtn1->text().isEmpty() && main.PngBitBtn1->text().isEmpty());

    QTest::mouseClick(main.TntBitBtn1, Qt::LeftButton);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::mouseClick(main.PngBitBtn1, Qt::LeftButton);
    QCOMPARE(ui.aboutsShown, 1);
    QTest::mouseClick(main.TntBitBtn2, Qt::LeftButton);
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
    for (QAction* action : {ui.Main().acOpen, ui.Main().acAbout}) {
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
    TfmMain& main = ui.Main();
    ShowAndWait(main);
    QCOMPARE(main.size(), QSize(824, 544));
    const QRect desktop = main.screen()->geometry();
    const QSize outer = main.frameGeometry().size();
    QCOMPARE(main.pos(),
             QPoint(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
                    desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2)));
    QCOMPARE(main.TntPanel1->geometry(), QRect(0, 0, 824, 57));
    QCOMPARE(main.lvWords->geometry(), QRect(0, 57, 824, 344));
    QCOMPARE(main.TntSplitter1->geometry(), QRect(0, 401, 824, 3));
    QCOMPARE(main.lbLog->geometry(), QRect(0, 404, 824, 140));
    QCOMPARE(main.edSymbols->geometry(), QRect(144, 4, 309, 21));
    QCOMPARE(main.PngBitBtn1->geometry(), QRect(780, 2, 40, 40));
  }

  void resizingKeepsTheAnchoredDistances_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("stretches");
    QTest::newRow("Open button") << "TntBitBtn1" << 0 << 0;
    QTest::newRow("HEX button") << "TntBitBtn2" << 0 << 0;
    QTest::newRow("Symbols label") << "TntLabel1" << 0 << 0;
    QTest::newRow("symbols field") << "edSymbols" << 0 << 100;
    QTest::newRow("info line") << "lbInfo" << 0 << 100;
    QTest::newRow("Unknown 1 label") << "TntLabel2" << 100 << 0;
    QTest::newRow("Unknown 1 field") << "edUnknownBytes" << 100 << 0;
    QTest::newRow("Unknown 2 label") << "TntLabel3" << 100 << 0;
    QTest::newRow("Unknown 2 field") << "edUnknownBytes2" << 100 << 0;
    QTest::newRow("About button") << "PngBitBtn1" << 100 << 0;
  }
  void resizingKeepsTheAnchoredDistances() {
    QFETCH(QString, control);
    QFETCH(int, moves);
    QFETCH(int, stretches);
    UiFixture ui;
    TfmMain& main = ui.Main();
    ShowAndWait(main);
    const std::map<QString, QWidget*> controls = {{"TntBitBtn1", main.TntBitBtn1},
                                                  {"TntBitBtn2", main.TntBitBtn2},
                                                  {"TntLabel1", main.TntLabel1},
                                                  {"edSymbols", main.edSymbols},
                                                  {"lbInfo", main.lbInfo},
                                                  {"TntLabel2", main.TntLabel2},
                                                  {"edUnknownBytes", main.edUnknownBytes},
                                                  {"TntLabel3", main.TntLabel3},
                                                  {"edUnknownBytes2", main.edUnknownBytes2},
                                                  {"PngBitBtn1", main.PngBitBtn1}};
    QWidget* widget = controls.at(control);
    const QRect before = widget->geometry();
    main.resize(924, 644);
    QTRY_COMPARE(main.TntPanel1->width(), 924);
    QCOMPARE(widget->geometry(), before.adjusted(moves, 0, moves + stretches, 0));
    // The panel keeps its height and the log its own; the list takes the rest.
    QCOMPARE(main.TntPanel1->height(), 57);
    QCOMPARE(main.lbLog->geometry(), QRect(0, 504, 924, 140));
    QCOMPARE(main.lvWords->geometry(), QRect(0, 57, 924, 444));
  }

  void theFocusMovesInTheControlsOrder() {
    UiFixture ui;
    TfmMain& main = ui.Main();
    const QList<QWidget*> order = {
        main.TntBitBtn1,      main.TntBitBtn2, main.edSymbols, main.edUnknownBytes,
        main.edUnknownBytes2, main.PngBitBtn1, main.lvWords,   main.lbLog};
    QList<QWidget*> chain;
    QWidget* widget = main.TntBitBtn1;
    do {
      if (order.contains(widget)) chain << widget;
      widget = widget->nextInFocusChain();
    } while (widget != main.TntBitBtn1);
    QCOMPARE(chain, order);
  }

  void theShortcutsWorkFromEveryWindowOfTheProgram() {
    UiFixture ui;
    TfmMain& main = ui.Main();
    ShowAndWait(main);
    main.lbLog->setFocus();
    QTest::keyClick(main.lbLog, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::keyClick(main.lbLog, Qt::Key_F1);
    QCOMPARE(ui.aboutsShown, 1);

    main.acHexExecute();
    QVERIFY(QTest::qWaitForWindowActive(&ui.Hex()));
    QTest::keyClick(ui.Hex().meHex, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 2);
    QTest::keyClick(ui.Hex().meHex, Qt::Key_F1);
    QCOMPARE(ui.aboutsShown, 2);
  }

  void whileAModalWindowIsOpenTheShortcutsDoNothing() {
    UiFixture ui;
    TfmMain& main = ui.Main();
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
    main.acAbout->trigger();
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
    TfmMain& main = ui.Main();
    ShowAndWait(main);
    for (int dy : drags) DragBar(main, dy);
    QCOMPARE(main.LogHeight(), logHeight);
    QCOMPARE(main.lbLog->geometry(), QRect(0, 544 - logHeight, 824, logHeight));
    QCOMPARE(main.TntSplitter1->y(), 544 - logHeight - 3);
    QCOMPARE(main.lvWords->height(), 544 - logHeight - 3 - 57);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
