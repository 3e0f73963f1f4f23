// The "Keyboard shortcuts" page: it lists every key of every window, grouped, and the About
// window's link opens it.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "UiFixture.h"
#include "about/AboutWindow.h"
#include "about/ShortcutsWindow.h"

using vorlex::ui::AboutWindow;
using vorlex::ui::ShortcutsWindow;
using vorlex::ui::testing::UiFixture;

class ShortcutsPageTest : public QObject {
  Q_OBJECT

 private slots:
  // A key added to an action of the main window, the word list or the hex view without its line
  // on the page fails here.
  void thePageListsEveryShortcutOfTheProgram() {
    UiFixture ui;
    QStringList listed;
    for (const ShortcutsWindow::Group& group : ShortcutsWindow::Groups())
      for (const ShortcutsWindow::Entry& entry : group.entries)
        if (!entry.keys.isEmpty()) listed << entry.keys.toString();
    // findChildren searches the whole tree below each window, so actions owned by nested widgets
    // are checked as well.
    QList<QAction*> actions = ui.Main().findChildren<QAction*>();
    actions += ui.Hex().findChildren<QAction*>();
    int keys = 0;
    for (const QAction* action : actions)
      for (const QKeySequence& key : action->shortcuts()) {
        ++keys;
        // Both sides use toString() with its default format, so the texts compare equal whatever
        // the platform's display names for keys are. On failure the message names the action and
        // the missing key.
        QVERIFY2(listed.contains(key.toString()),
                 qPrintable(action->objectName() + QLatin1Char(' ') + key.toString()));
      }
    // Guards against an empty pass: if the search found no actions, the loop above would check
    // nothing and still succeed.
    QVERIFY(keys >= 10);
  }

  void thePageShowsTheKeysByArea() {
    ShortcutsWindow page(nullptr);
    QCOMPARE(page.windowTitle(), QStringLiteral("Keyboard shortcuts"));
    auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("shortcutsList"));
    QVERIFY(tree != nullptr);
    // One top-level item per group; the entries are its children, with the keys in column 0, the
    // action in column 1 and further text in column 2.
    QCOMPARE(tree->topLevelItemCount(), static_cast<int>(ShortcutsWindow::Groups().size()));
    QTreeWidgetItem* main = tree->topLevelItem(0);
    QCOMPARE(main->text(0), QStringLiteral("Main window"));
    QCOMPARE(main->child(0)->text(0), QStringLiteral("Ctrl+O"));
    QCOMPARE(main->child(0)->text(1), QStringLiteral("Open a dictionary file"));
    QVERIFY(main->child(0)->text(2).contains(QStringLiteral("Open button")));
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
  }

  void theAboutWindowsLinkOpensThePage() {
    AboutWindow about(nullptr);
    auto* notice = about.findChild<QLabel*>(QStringLiteral("noticeLabel"));
    QVERIFY(notice->text().contains(QStringLiteral("Keyboard shortcuts")));
    QString shown;
    // Queued before the link is activated, because the page is modal and the emit below blocks
    // until it closes. The timer fires inside the page's own event loop, notes the title and
    // rejects the page, which lets the emit return. If no page opened, the title stays empty and
    // the comparison fails.
    QTimer::singleShot(0, [&shown] {
      if (auto* page = qobject_cast<ShortcutsWindow*>(QApplication::activeModalWidget())) {
        shown = page->windowTitle();
        page->reject();
      }
    });
    emit notice->linkActivated(QStringLiteral("vorlex:shortcuts"));
    QCOMPARE(shown, QStringLiteral("Keyboard shortcuts"));
  }
};

QTEST_MAIN(ShortcutsPageTest)
#include "ShortcutsPageTest.moc"
