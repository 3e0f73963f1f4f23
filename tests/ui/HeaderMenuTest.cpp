// The word list header's menu: the columns shown on request, the sorts beside the click, keeping
// the blocks together, and the columns remembered between runs.

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "SortFixture.h"
#include "UiFixture.h"
#include "rows/WordRow.h"
#include "wordlist/HeaderMenu.h"

using vorlex::SortDirection;
using vorlex::ui::testing::Numbers;
using vorlex::ui::testing::SortFixture;
using vorlex::ui::testing::UiFixture;

namespace {

// The header's menu as a right click on `column` opens it.
QMenu* MenuAt(UiFixture& ui, int column) {
  QHeaderView& header = *ui.WordList()->horizontalHeader();
  const QPoint at(header.sectionViewportPosition(column) + 5, header.height() / 2);
  return ui.List().Header().MakeMenu(at);
}

QAction* MenuAction(QMenu& menu, const QString& name) {
  QAction* action = menu.findChild<QAction*>(name);
  if (!action) qFatal("No menu action %s", qPrintable(name));
  return action;
}

void Choose(UiFixture& ui, int column, const char* action) {
  MenuAction(*MenuAt(ui, column), QLatin1String(action))->trigger();
}

void ShowColumn(UiFixture& ui, int column, bool shown) {
  QMenu* const menu = MenuAt(ui, vorlex::kColumnNumber);
  QAction* action = MenuAction(*menu, QStringLiteral("columnAction%1").arg(column));
  if (action->isChecked() != shown) action->trigger();
}

}  // namespace

class HeaderMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // At rest the list is as it always was: the eight columns in their order and widths. The menu
  // offers every column, "#" always shown; the columns it shows stand before "full hex".
  void atRestTheListShowsTheEightColumnsAndTheMenuOffersAll() {
    UiFixture ui;
    ui.Open(SortFixture());
    QHeaderView& header = *ui.WordList()->horizontalHeader();
    QList<int> shown;
    for (int place = 0; place < header.count(); ++place)
      if (!header.isSectionHidden(header.logicalIndex(place))) shown << header.logicalIndex(place);
    QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QMenu* const menu = MenuAt(ui, vorlex::kColumnDecoded);
    QAction* number = MenuAction(*menu, QStringLiteral("columnAction0"));
    QVERIFY(number->isChecked());
    QVERIFY(!number->isEnabled());
    QStringList captions;
    for (QAction* action : menu->actions())
      if (action->objectName().startsWith(QLatin1String("columnAction")))
        captions << action->text();
    QCOMPARE(captions, (QStringList{"#", "blk", "# in blk", "x", "len", "unknown", "decoded",
                                    "letters", "offset", "bytes", "full hex"}));
    QVERIFY(MenuAction(*menu, QStringLiteral("keepBlocksAction"))->isChecked());

    ShowColumn(ui, vorlex::kColumnLetters, true);
    QVERIFY(!header.isSectionHidden(vorlex::kColumnLetters));
    QVERIFY(header.visualIndex(vorlex::kColumnLetters) <
            header.visualIndex(vorlex::kColumnFullHex));
    QCOMPARE(ui.Column(vorlex::kColumnLetters).mid(0, 5), (QStringList{"--", "5", "5", "0", "4"}));
    ShowColumn(ui, vorlex::kColumnX, false);
    QVERIFY(header.isSectionHidden(vorlex::kColumnX));
  }

  // Descending with the blocks together: blocks in order, each block's own row on top, the rows
  // within it in the mirror image of the click (equal words in list order). Across the blocks:
  // one sort by value. The header shows the direction; a click is the click again.
  void theMenuSortsBothWaysWithAndWithoutTheBlocks() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SortFixture());
    QHeaderView& header = *ui.WordList()->horizontalHeader();
    Choose(ui, vorlex::kColumnDecoded, "sortDescendingAction");
    QCOMPARE(ui.Column(0), Numbers({1, 4, 2, 5, 3, 6, 11, 7, 9, 8, 10, 12, 13}));
    QVERIFY(header.isSortIndicatorShown());
    QCOMPARE(header.sortIndicatorSection(), static_cast<int>(vorlex::kColumnDecoded));
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);

    ShowColumn(ui, vorlex::kColumnLetters, true);
    Choose(ui, vorlex::kColumnNumber, "sortAscendingAction");  // back to the analysis order
    MenuAction(*MenuAt(ui, vorlex::kColumnLetters), QStringLiteral("keepBlocksAction"))->trigger();
    QVERIFY(!ui.List().Header().BlocksTogether());
    Choose(ui, vorlex::kColumnLetters, "sortAscendingAction");
    QCOMPARE(ui.Column(0), Numbers({1, 6, 12, 4, 11, 13, 5, 9, 2, 3, 7, 8, 10}));
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    Choose(ui, vorlex::kColumnLetters, "sortDescendingAction");
    QCOMPARE(ui.Column(0), Numbers({2, 3, 7, 8, 10, 5, 9, 13, 4, 11, 1, 6, 12}));

    ui.List().SortByColumn(vorlex::kColumnDecoded);  // the click ignores the menu's choice
    QCOMPARE(ui.Column(0), Numbers({1, 3, 5, 2, 4, 6, 8, 10, 9, 7, 11, 12, 13}));
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
  }

  // With the find filter on, the whole list is sorted and the filter shows its rows in the new
  // order; a list left by a failed Open sorts as any other; hiding the sort column takes the
  // indicator away and keeps the order.
  void theFilterAFailedOpenAndAHiddenSortColumn() {
    UiFixture ui;
    ui.Open(SortFixture());
    vorlex::ui::WordListModel& words = ui.Main().Words();
    std::vector<bool> matches(13, false);
    matches[1] = matches[2] = matches[7] = matches[9] = true;  // delta, Alpha, ALPHA, alpha
    words.SetMatches(matches);
    words.SetFilter(true);
    ui.List().SortFromMenu(vorlex::kColumnDecoded, SortDirection::kDescending);
    QCOMPARE(ui.Column(0), Numbers({2, 3, 8, 10}));
    words.SetFilter(false);
    QCOMPARE(ui.Column(0), Numbers({1, 4, 2, 5, 3, 6, 11, 7, 9, 8, 10, 12, 13}));

    ui.Open(SortFixture(0x00));  // block 10 does not start as a block does
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(words.rowCount(), 11);
    ui.List().SortFromMenu(vorlex::kColumnBytes, SortDirection::kDescending);
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 5, 4, 6, 7, 8, 10, 9, 11}));

    QHeaderView& header = *ui.WordList()->horizontalHeader();
    ShowColumn(ui, vorlex::kColumnBytes, true);
    QVERIFY(header.isSortIndicatorShown());
    ShowColumn(ui, vorlex::kColumnBytes, false);
    QVERIFY(!header.isSortIndicatorShown());
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 5, 4, 6, 7, 8, 10, 9, 11}));
  }

  // The columns shown, their widths and the blocks choice come back in the next run; a settings
  // file that holds nonsense gives the list at rest.
  void theColumnsAreRememberedBetweenRuns() {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("vorlex.ini"));
    {
      UiFixture ui(settings);
      ShowColumn(ui, vorlex::kColumnOffset, true);
      ShowColumn(ui, vorlex::kColumnUnknown, false);
      ui.WordList()->horizontalHeader()->resizeSection(vorlex::kColumnDecoded, 222);
      ui.WordList()->horizontalHeader()->resizeSection(vorlex::kColumnOffset, 91);
      ui.List().Header().SetBlocksTogether(false);
    }
    {
      UiFixture ui(settings);
      const QHeaderView& header = *ui.WordList()->horizontalHeader();
      QVERIFY(!header.isSectionHidden(vorlex::kColumnOffset));
      QVERIFY(header.isSectionHidden(vorlex::kColumnUnknown));
      QVERIFY(header.isSectionHidden(vorlex::kColumnLetters));
      QVERIFY(!header.isSectionHidden(vorlex::kColumnNumber));
      QCOMPARE(header.sectionSize(vorlex::kColumnDecoded), 222);
      QCOMPARE(header.sectionSize(vorlex::kColumnOffset), 91);
      QVERIFY(!ui.List().Header().BlocksTogether());
      ShowColumn(ui, vorlex::kColumnUnknown, true);  // its width was kept while hidden
      QCOMPARE(header.sectionSize(vorlex::kColumnUnknown), 100);
    }
    QFile broken(settings);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(
        "[wordList]\nshownColumns=#,\"x\ncolumnWidths=a,-5,99999999\nkeepBlocksTogether=7\n"
        "\x01\x02\xff");
    broken.close();
    UiFixture ui(settings);
    const QHeaderView& header = *ui.WordList()->horizontalHeader();
    QCOMPARE(header.sectionSize(vorlex::kColumnDecoded), 150);
    for (int column = 0; column < vorlex::kAllColumnCount; ++column)
      QCOMPARE(header.isSectionHidden(column), column >= vorlex::kColumnCount);
  }
};

QTEST_MAIN(HeaderMenuTest)
#include "HeaderMenuTest.moc"
