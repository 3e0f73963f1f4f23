// A sort of a long word list off the interface thread: the same order as a sort on it, and an
// Open that arrives meanwhile abandons it, so that nothing of the old rows' order is shown.

#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include "UiFixture.h"
#include "WdbDictionary.h"
#include "rows/WordRow.h"

using vorlex::ui::testing::UiFixture;

class BackgroundSortTest : public QObject {
  Q_OBJECT

 private slots:
  void aSortOffTheInterfaceThreadGivesTheSameOrder() {
    const vorlex::ByteImage image = vorlex::testing::SyntheticDictionary(std::size_t{64} << 10);
    UiFixture here, there;
    here.Open(image);
    there.Open(image);
    there.List().SetBackgroundSortRows(1);  // every list, however short
    const QStringList added = there.Column(0);
    for (const int column : {vorlex::kColumnDecoded, vorlex::kColumnLetters}) {
      here.List().SortByColumn(column);
      there.List().SortByColumn(column);
      QCOMPARE(there.Column(0), here.Column(0));
      QVERIFY(there.Column(0) != added);
      QCOMPARE(there.Main().Words().SortColumn(), 1);
    }
    here.List().SortFromMenu(vorlex::kColumnLetters, vorlex::SortDirection::kDescending);
    there.List().SortFromMenu(vorlex::kColumnLetters, vorlex::SortDirection::kDescending);
    QCOMPARE(there.Column(0), here.Column(0));
    const QHeaderView& header = *there.WordList()->horizontalHeader();
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void anOpenDuringTheSortAbandonsIt() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(vorlex::testing::SyntheticDictionary(std::size_t{256} << 10));
    const vorlex::ByteImage next =
        vorlex::testing::EncodeDictionary({u"zeta", u"eta", u"theta", u"beta"});
    ui.List().SetBackgroundSortRows(1);
    QHeaderView& header = *ui.WordList()->horizontalHeader();
    const QString nextFile = ui.WriteFile(next, QStringLiteral("b"));
    bool opened = false;
    QTimer::singleShot(0, &ui.Main(), [&] {
      ui.ChooseNext(nextFile);
      ui.Main().OpenFile();
      opened = true;
    });
    ui.List().SortByColumn(vorlex::kColumnDecoded);
    QVERIFY(opened);
    // The new file's rows in the order the analysis added them, and no column marked.
    const QStringList numbers = ui.Column(0);
    QCOMPARE(numbers.size(), ui.Main().Words().rowCount());
    for (int row = 0; row < numbers.size(); ++row)
      QCOMPARE(numbers.at(row), QStringLiteral("%1").arg(row + 1, 5, 10, QLatin1Char('0')));
    QVERIFY(!header.isSortIndicatorShown());
    QVERIFY(ui.Column(vorlex::kColumnDecoded).contains(QStringLiteral("theta")));
    // The list sorts as usual afterwards.
    ui.List().SortByColumn(vorlex::kColumnDecoded);
    QVERIFY(header.isSortIndicatorShown());
  }
};

QTEST_MAIN(BackgroundSortTest)
#include "BackgroundSortTest.moc"
