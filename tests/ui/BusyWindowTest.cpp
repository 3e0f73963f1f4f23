// The window while a long task runs: keys and clicks made meanwhile act neither during the task
// nor after it, a long Open shows its progress, and Esc or Cancel ends it with the window empty
// and the info line saying that it was cancelled.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "UiFixture.h"
#include "WdbDictionary.h"
#include "version/ProgramVersion.h"

using vorlex::ByteImage;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// Runs `step` on the visible progress dialog named `name` at every pass of the event loop that
// an Open or a save lets through, until it returns true.
void WhileProgressShows(const char* name, const std::function<bool(QProgressDialog&)>& step) {
  auto* timer = new QTimer(qApp);  // owned by the application until it deletes itself
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, name, step] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String(name) || !dialog->isVisible()) return;
    if (!step(*dialog)) return;
    timer->stop();
    timer->deleteLater();
  });
  timer->start();
}

// The keys a user might type at the list: to the last row, and a second Open with a path.
void PostKeys(QWidget* list) {
  for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_A, Qt::Key_Return}) {
    QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  }
}

// Counts the keys and clicks that reach a widget.
class InputCounter final : public QObject {
 public:
  explicit InputCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride ||
        type == QEvent::MouseButtonPress)
      ++count;
    return false;
  }
};

// A dictionary large enough for more than one transfer and for rows in every block.
ByteImage LargerDictionary() {
  return vorlex::testing::SyntheticDictionary(200 << 10);
}

}  // namespace

class BusyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void keysTypedDuringAnOpenReachNeitherTheListNorTheNextDialog_data() {
    QTest::addColumn<bool>("dialogShows");
    QTest::newRow("the progress dialog shows") << true;
    QTest::newRow("the Open ends before its dialog shows") << false;
  }
  void keysTypedDuringAnOpenReachNeitherTheListNorTheNextDialog() {
    QFETCH(bool, dialogShows);
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    main.show();
    ui.Open(SmallDictionary());
    QTableView* list = ui.WordList();
    list->setFocus();
    const InputCounter atList(*list), atRows(*list->viewport());
    const int rows = main.Words().rowCount();
    QVERIFY(rows > 12);

    main.Hooks().progressDelay = dialogShows ? 0 : 60'000;
    bool shown = false;
    QString label;
    if (dialogShows) {
      WhileProgressShows("openProgress", [&](QProgressDialog& dialog) {
        shown = true;
        label = dialog.labelText();
        PostKeys(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 40));
        // A second Ctrl+O, as the user presses it: through the shortcut map.
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
        return true;
      });
    }
    // Without the dialog nothing runs during the Open: the keys wait in the queue, as keys typed
    // while the program is busy do.
    const QString file = ui.WriteFile(SmallDictionary(), QStringLiteral("b"));
    auto chooseFile = main.Hooks().chooseFile;
    main.Hooks().chooseFile = [&](QWidget* parent, const QString& filter, const QString& folder) {
      const QString chosen = chooseFile(parent, filter, folder);
      if (!dialogShows) PostKeys(list);
      return chosen;
    };
    const int dialogsBefore = ui.dialogsRun;
    ui.ChooseNext(file);
    main.OpenFile();
    QCOMPARE(shown, dialogShows);
    if (dialogShows) QVERIFY2(!label.isEmpty(), "the dialog says what the Open does");
    QCOMPARE(ui.dialogsRun, dialogsBefore + 1);  // the second Ctrl+O opened nothing
    QVERIFY(ui.messages.empty());
    QCOMPARE(main.Words().rowCount(), rows);
    QCOMPARE(atList.count, 0);
    QCOMPARE(atRows.count, 0);
    QVERIFY(!list->currentIndex().isValid());  // as the Open left it
    QVERIFY(!main.findChild<QProgressDialog*>(QStringLiteral("openProgress")));

    // When the Open has ended, the list takes keys as usual.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().row(), rows - 1);
  }

  void keysTypedDuringASortDoNotActAfterIt() {
    UiFixture ui;
    ui.Main().show();
    ui.Open(SmallDictionary());
    QTableView* list = ui.WordList();
    list->setCurrentIndex(ui.Main().Words().index(0, 0));
    const InputCounter atList(*list);
    PostKeys(list);
    ui.List().SortByColumn(0);  // the numbers: the order stays as it was
    QCoreApplication::processEvents();
    QCOMPARE(atList.count, 0);
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().row(), ui.Main().Words().rowCount() - 1);
  }

  void escOrCancelEndsTheOpenAndLeavesTheWindowEmpty_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("during");
    for (const char* how : {"Esc", "Cancel", "close"})
      for (const char* during : {"Reading", "Scanning"})
        QTest::addRow("%s while %s", how, during) << how << during;
  }
  void escOrCancelEndsTheOpenAndLeavesTheWindowEmpty() {
    QFETCH(QString, how);
    QFETCH(QString, during);
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    main.show();
    ui.Open(SmallDictionary());  // nothing of this file may stay either
    main.ShowHexWindow();
    QVERIFY(!ui.HexLines().isEmpty());

    main.Hooks().progressDelay = 0;
    QString label;
    WhileProgressShows("openProgress", [&](QProgressDialog& dialog) {
      if (!dialog.labelText().startsWith(during)) return false;
      label = dialog.labelText();
      if (how == QLatin1String("Esc"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else if (how == QLatin1String("Cancel"))
        dialog.findChild<QPushButton*>()->click();
      else
        dialog.close();
      return true;
    });
    ui.Open(LargerDictionary(), QStringLiteral("b"));
    QVERIFY2(label.startsWith(during), qPrintable(label));
    QVERIFY(ui.messages.empty());  // a cancel is no failure: no error box
    QCOMPARE(ui.Named<QLabel>("infoLabel")->text(), QStringLiteral("The Open was cancelled."));
    QCOMPARE(main.Words().rowCount(), 0);
    QVERIFY(ui.LogLines().isEmpty());
    QVERIFY(ui.Named<QLineEdit>("symbolsEdit")->text().isEmpty());
    QVERIFY(ui.Named<QLineEdit>("unknown1Edit")->text().isEmpty());
    QCOMPARE(main.FileData()->size(), std::size_t{0});
    QCOMPARE(ui.HexLines(), QStringList{QStringLiteral("00000000:")});  // a visible hex view
    QVERIFY(!main.findChild<QProgressDialog*>(QStringLiteral("openProgress")));

    // The next Open runs as usual.
    main.Hooks().progressDelay = 60'000;
    ui.Open(LargerDictionary(), QStringLiteral("b"));
    QVERIFY(main.Words().rowCount() > 1000);
    QCOMPARE(ui.Named<QLabel>("infoLabel")->text().startsWith(QStringLiteral("Active words")),
             true);
  }
};

QTEST_MAIN(BusyWindowTest)
#include "BusyWindowTest.moc"
