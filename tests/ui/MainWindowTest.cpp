// The main window: start-up state, layout and anchoring, focus order, actions and shortcuts,
// the bar between the word list and the log.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "UiFixture.h"
#include "common/SplitterBar.h"
#include "main/ApplicationTitle.h"
#include "version/ProgramVersion.h"

using vorlex::ui::MainWindow;
using vorlex::ui::SplitterBar;
using vorlex::ui::testing::Named;
using vorlex::ui::testing::UiFixture;

namespace {

// Returns void because QVERIFY leaves the function with a bare return. A window that never gets
// exposed therefore ends only this helper: the test is marked as failed, but its remaining lines
// still run.
void ShowAndWait(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Drags the bar by dy pixels and lets go.
void DragBar(MainWindow& main, int dy) {
  QWidget* bar = Named<QWidget>(main, "splitter");
  // Press, move and release are given in the bar's own coordinates, so only the difference dy
  // matters to the result. A negative dy drags up and makes the log taller.
  const QPoint grab(20, 1);
  QTest::mousePress(bar, Qt::LeftButton, {}, grab);
  QTest::mouseMove(bar, grab + QPoint(0, dy));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(0, dy));
}

// A control's place in the main window.
QRect PlaceInWindow(const QWidget* control) {
  // mapTo goes through all parents up to the top-level window, so a field inside the header panel
  // and the log can be checked against the same origin, whatever widgets lie between.
  return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

}  // namespace

// QtTest runs the private slots as tests, and each test builds its own UiFixture, so counters,
// sizes and log contents never carry over from one to the next. The tests share one set of start
// measures: a client area of 824 x 544, split from the top into a header of 57, a list of 344, a
// bar of 3 and a log of 140. Changing one of these means changing the expected numbers in several
// tests.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void atStartEverythingIsEmpty() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    QCOMPARE(main.windowTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(vorlex::ui::ApplicationTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(main.Words().rowCount(), 0);
    // The braces give the expected value the type std::size_t, since QCOMPARE wants both sides to
    // have the same type.
    QCOMPARE(ui.Log()->Document().LineCount(), std::size_t{0});
    for (QLineEdit* edit : {ui.Named<QLineEdit>("symbolsEdit"), ui.Named<QLineEdit>("unknown1Edit"),
                            ui.Named<QLineEdit>("unknown2Edit")}) {
      QVERIFY(edit->text().isEmpty());
      QVERIFY(edit->isReadOnly());
    }
    QVERIFY(ui.Named<QLabel>("infoLabel")->text().isEmpty());
    QCOMPARE(ui.Named<QLabel>("symbolsLabel")->text(), QStringLiteral("Symbols:"));
    QCOMPARE(ui.Named<QLabel>("unknown1Label")->text(), QStringLiteral("Unknown 1:"));
    QCOMPARE(ui.Named<QLabel>("unknown2Label")->text(), QStringLiteral("Unknown 2:"));
  }

  void theActionsCarryTheirTextsHintsAndShortcuts() {
    UiFixture ui;
    QAction* open = ui.Named<QAction>("openAction");
    QAction* about = ui.Named<QAction>("aboutAction");
    QAction* hex = ui.Named<QAction>("hexAction");
    QToolButton* openButton = ui.Named<QToolButton>("openButton");
    QToolButton* aboutButton = ui.Named<QToolButton>("aboutButton");
    QToolButton* hexButton = ui.Named<QToolButton>("hexButton");
    // Each button's tooltip names its action and its shortcut.
    QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(about->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
    QCOMPARE(hex->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    QCOMPARE(hex->text(), QStringLiteral("HEX"));
    QCOMPARE(openButton->toolTip(), QStringLiteral("Open WDB (Ctrl+O)"));
    QCOMPARE(aboutButton->toolTip(), QStringLiteral("About Vorlex... (Shift+F1)"));
    QCOMPARE(hexButton->toolTip(), QStringLiteral("Show the hex view (Ctrl+H)"));
    QCOMPARE(hexButton->text(), QStringLiteral("HEX"));
    QCOMPARE(ui.Named<QAction>("shortcutsAction")->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(openButton->text().isEmpty() && aboutButton->text().isEmpty());

    // The fixture's counters start at zero for this test, so 1 means that the click reached its
    // action exactly once. The HEX button has no counter here; the visible window is the evidence.
    QTest::mouseClick(openButton, Qt::LeftButton);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::mouseClick(aboutButton, Qt::LeftButton);
    QCOMPARE(ui.aboutsShown, 1);
    QTest::mouseClick(hexButton, Qt::LeftButton);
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
    for (QAction* action : {ui.Named<QAction>("openAction"), ui.Named<QAction>("aboutAction")}) {
      // The size is in device-independent pixels and the scale multiplies it: at 1.5 the pixmap
      // must measure 48 x 48 and report a ratio of 1.5. QIcon may hand back a smaller pixmap than
      // requested, so an icon without enough detail shows up in the size check.
      const QPixmap picture = action->icon().pixmap(QSize(32, 32), scale);
      // Drawn for the device pixels, not scaled up from 32 pixels.
      QCOMPARE(picture.size(), QSize(qRound(32 * scale), qRound(32 * scale)));
      QCOMPARE(picture.devicePixelRatio(), scale);
      const QImage image = picture.toImage();
      QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);  // transparent corner
      // Guards against an entirely transparent picture, which would pass the size, ratio and
      // corner checks.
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
    // pos() includes the window frame, so the centring is computed from the frame's size and not
    // from the 824 x 544 client area. The max keeps a window larger than the screen at the
    // desktop's top left corner instead of at a negative offset. Without a frame, a 1920 x 1080
    // desktop at the origin would give (548, 268).
    QCOMPARE(main.pos(),
             QPoint(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
                    desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2)));
    // The four areas must join without a gap: 57 + 344 = 401 is the bar's top, 401 + 3 = 404 the
    // log's, and 404 + 140 = 544 the window's height.
    QCOMPARE(PlaceInWindow(ui.Named<QWidget>("headerPanel")), QRect(0, 0, 824, 57));
    QCOMPARE(PlaceInWindow(ui.WordList()), QRect(0, 57, 824, 344));
    QCOMPARE(Named<SplitterBar>(main, "splitter")->BarGeometry(), QRect(0, 401, 824, 3));
    QCOMPARE(PlaceInWindow(ui.Log()), QRect(0, 404, 824, 140));
    QCOMPARE(PlaceInWindow(ui.Named<QWidget>("symbolsEdit")), QRect(144, 4, 309, 21));
    QCOMPARE(PlaceInWindow(ui.Named<QWidget>("aboutButton")), QRect(780, 2, 40, 40));
  }

  void resizingKeepsTheAnchoredDistances_data() {
    QTest::addColumn<QString>("control");
    // Both numbers are for a window made 100 pixels wider: "moves" is the shift of the left edge,
    // "stretches" the gain in width. 0 and 0 means anchored to the left, 100 and 0 to the right, 0
    // and 100 to both sides.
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
    QWidget* widget = ui.Named<QWidget>(qPrintable(control));
    QWidget* panel = ui.Named<QWidget>("headerPanel");
    const QRect before = PlaceInWindow(widget);
    main.resize(924, 644);
    // The resize may take effect only after events are processed, so this retries until the panel
    // has its new width; the places compared below depend on it.
    QTRY_COMPARE(panel->width(), 924);
    // The right edge takes both amounts. The symbols field keeps its left edge at 144 and grows
    // from 309 to 409, while the About button goes from 780 to 880 and stays 40 wide. The vertical
    // zeros demand that no header control moves down.
    QCOMPARE(PlaceInWindow(widget), before.adjusted(moves, 0, moves + stretches, 0));
    // The panel keeps its height and the log its own; the list takes the rest.
    QCOMPARE(panel->height(), 57);
    QCOMPARE(PlaceInWindow(ui.Log()), QRect(0, 504, 924, 140));
    QCOMPARE(PlaceInWindow(ui.WordList()), QRect(0, 57, 924, 444));
  }

  void theFocusMovesInTheControlsOrder() {
    UiFixture ui;
    QList<QWidget*> order;
    for (const char* name : {"openButton", "hexButton", "symbolsEdit", "unknown1Edit",
                             "unknown2Edit", "aboutButton", "wordList", "logPane"})
      order << ui.Named<QWidget>(name);
    QList<QWidget*> chain;
    QWidget* widget = order.first();
    // The focus chain is a ring that also holds widgets outside the list, so those are skipped and
    // the walk ends when it is back at the first button. The test is at the end of the loop
    // because the walk starts on the very widget that stops it.
    do {
      if (order.contains(widget)) chain << widget;
      widget = widget->nextInFocusChain();
    } while (widget != order.first());
    QCOMPARE(chain, order);
  }

  void theShortcutsWorkFromEveryWindowOfTheProgram() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    ui.Log()->setFocus();
    QTest::keyClick(ui.Log(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 1);
    QTest::keyClick(ui.Log(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(ui.aboutsShown, 1);
    QTest::keyClick(ui.Log(), Qt::Key_F1);
    QCOMPARE(ui.shortcutsShown, 1);

    main.ShowHexWindow();
    // The hex window is a window of its own, and shortcuts depend on which window is active, so
    // the keys are sent only once it has become active.
    QVERIFY(QTest::qWaitForWindowActive(&ui.Hex()));
    QTest::keyClick(ui.Hex().hexMemo, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.dialogsRun, 2);
    QTest::keyClick(ui.Hex().hexMemo, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(ui.aboutsShown, 2);
    QTest::keyClick(ui.Hex().hexMemo, Qt::Key_F1);
    QCOMPARE(ui.shortcutsShown, 2);
    // ShowHexWindow has already made the window visible. Unless it is hidden first, the last check
    // would hold even if Ctrl+H did nothing.
    ui.Hex().hide();
    QTest::keyClick(ui.Log(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(ui.Hex().isVisible());
  }

  void whileAModalWindowIsOpenTheShortcutsDoNothing() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    int aboutsOpened = 0;
    // Replaces the fixture's hook, so this test counts in its own variable. A count that stays at
    // 1 also shows that Shift+F1 inside the dialog opened no second one.
    main.Hooks().showAbout = [&](QWidget* parent) {
      ++aboutsOpened;
      QDialog about(parent);
      // exec() blocks in its own event loop, so the keys must be queued before it and are sent
      // once that loop runs. The accept() at the end lets exec() return; without it the test would
      // hang.
      QTimer::singleShot(0, &about, [&about] {
        QTest::keyClick(&about, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(&about, Qt::Key_F1);
        QTest::keyClick(&about, Qt::Key_F1, Qt::ShiftModifier);
        about.accept();
      });
      about.exec();
    };
    ui.Named<QAction>("aboutAction")->trigger();
    QCOMPARE(aboutsOpened, 1);
    QCOMPARE(ui.dialogsRun, 0);
    QCOMPARE(ui.shortcutsShown, 0);
  }

  void theBarMovesTheBorderBetweenListAndLog_data() {
    QTest::addColumn<QList<int>>("drags");
    QTest::addColumn<int>("logHeight");
    // The log starts at 140, so a drag by 109 leaves 31 and one by 110 reaches 30, where the log
    // snaps to 0.
    QTest::newRow("up by 100") << QList<int>{-100} << 240;
    QTest::newRow("down to 31 pixels") << QList<int>{109} << 31;
    QTest::newRow("down to 30 pixels closes the log") << QList<int>{110} << 0;
    // The overshoot of the first drag is not remembered: 200 down closes the log at 0, not at -60,
    // and 150 up then gives 150.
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
    // List, bar and log must still fill the window after the drags. With the log closed, it sits
    // at 544 with no height, the bar at 541, and the list is 484 high.
    QCOMPARE(PlaceInWindow(ui.Log()), QRect(0, 544 - logHeight, 824, logHeight));
    QCOMPARE(Named<SplitterBar>(main, "splitter")->BarGeometry().y(), 544 - logHeight - 3);
    QCOMPARE(ui.WordList()->height(), 544 - logHeight - 3 - 57);
  }

  // The bar is grabbed up to three pixels above and below it, and those pixels look as before.
  void theBarCanBeGrabbedAFewPixelsAroundIt_data() {
    // The bar covers rows 401 to 403, so offsets 0 to 2 lie on it. Offset 5 is row 406, the third
    // below the bar, and 6 is the first row out of reach.
    QTest::addColumn<int>("offset");  // from the bar's top row
    QTest::addColumn<bool>("grabs");
    QTest::newRow("4 above") << -4 << false;
    QTest::newRow("3 above") << -3 << true;
    QTest::newRow("1 above") << -1 << true;
    QTest::newRow("on the bar") << 1 << true;
    QTest::newRow("3 below") << 5 << true;
    QTest::newRow("4 below") << 6 << false;
  }
  void theBarCanBeGrabbedAFewPixelsAroundIt() {
    QFETCH(int, offset);
    QFETCH(bool, grabs);
    UiFixture ui;
    MainWindow& main = ui.Main();
    ShowAndWait(main);
    const QPoint at(20, 401 + offset);
    // Takes whichever child lies topmost at that point, as a real mouse would. Sending the events
    // straight to the bar would pass without showing how far its grip reaches.
    QWidget* target = main.childAt(at);
    QVERIFY(target != nullptr);
    const QPoint local = target->mapFrom(&main, at);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseMove(target, local + QPoint(0, -100));
    QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(0, -100));
    // A drag that misses the grip goes to the widget beneath, and the log must keep its 140
    // pixels.
    QCOMPARE(main.LogHeight(), grabs ? 240 : 140);
  }
  void theWiderGripLooksAsTheBarDid() {
    UiFixture ui;
    MainWindow& main = ui.Main();
    // A dictionary is opened first, so that the comparison is made with a loaded window rather
    // than an empty one.
    ui.Open(vorlex::ui::testing::SmallDictionary());
    ShowAndWait(main);
    const QImage withGrip = main.grab().toImage();
    // With the bar hidden, the window shows what lies beneath it. Equal images mean that the grip
    // changes no pixel over the list or the log, and that hiding it moves nothing.
    Named<SplitterBar>(main, "splitter")->hide();
    QCOMPARE(main.grab().toImage(), withGrip);
  }
};

// Creates the application object that widgets need and runs the slots; a slot ending in _data
// supplies the rows for the test of the same name. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
