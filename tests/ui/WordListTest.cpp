// The word list: its rows and columns, and the order that a click on a column header gives.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

#include "UiFixture.h"
#include "WdbBuilder.h"

using vorlex::ByteImage;
using vorlex::testing::EncodeWord;
using vorlex::testing::EvenBases;
using vorlex::testing::WdbBlock;
using vorlex::testing::WdbBuilder;
using vorlex::ui::testing::UiFixture;

namespace {

const std::u16string kSymbols = u"ABHLPabdeghlmpt";

void AddWord(WdbBlock& block, std::u16string_view word, std::uint8_t header2,
             std::uint8_t header3 = 0) {
  const auto record = EncodeWord(word, kSymbols, EvenBases(), header2, header3);
  block.body.insert(block.body.end(), record.begin(), record.end());
}

// Rows, numbered as the analysis adds them:
//   block 1:  1 header, 2 "delta", 3 "Alpha", 4 a record that is not decoded (x nibble 8),
//             5 "beta";
//   block 2:  6 header, 7 "gamma", 8 "ALPHA", 9 "Beta", 10 "alpha", 11 a one-byte record;
//   block 10: 12 header, 13 "ad".
ByteImage SortFixture() {
  WdbBlock first;
  AddWord(first, u"delta", 0x30, 0x01);
  AddWord(first, u"Alpha", 0x10);
  first.body.insert(first.body.end(), {0x80, 0x20, 0x00, 0x11, 0x22, 0x33});
  AddWord(first, u"beta", 0x20, 0x05);
  WdbBlock second;
  AddWord(second, u"gamma", 0x07);
  AddWord(second, u"ALPHA", 0x02);
  AddWord(second, u"Beta", 0x05);
  AddWord(second, u"alpha", 0x09);
  second.body.push_back(0xC2);  // cut short: a record of its first byte alone
  WdbBlock tenth;
  AddWord(tenth, u"ad", 0x01);
  return WdbBuilder()
      .Bases(EvenBases())
      .Symbols(kSymbols)
      .Block(1, first)
      .Block(2, second)
      .Block(10, tenth)
      .Build();
}

QStringList Numbers(std::initializer_list<int> rows) {
  QStringList numbers;
  for (int row : rows) numbers << QStringLiteral("%1").arg(row, 5, 10, QLatin1Char('0'));
  return numbers;
}

void ClickHeader(vorlex::ui::MainWindow& main, int column) {
  QHeaderView* header = main.wordList->horizontalHeader();
  // Away from the section edges, where a press starts resizing the column.
  const QPoint at(header->sectionViewportPosition(column) + 12, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class WordListTest : public QObject {
  Q_OBJECT

 private slots:
  void theRowsHoldTheAnalysisCells() {
    UiFixture ui;
    ui.Open(SortFixture());
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QCOMPARE(ui.Column(1).mid(0, 6), (QStringList{"01", "01", "01", "01", "01", "02"}));
    QCOMPARE(ui.Column(2).mid(0, 3), (QStringList{"000", "001", "002"}));
    // The block header row's marks are not drawn: its x and len cells show empty.
    QCOMPARE(ui.Column(3).mid(0, 5), (QStringList{"", "0", "0", "8", "0"}));
    QCOMPARE(ui.Column(5).mid(0, 5), (QStringList{"--", "30 01 ", "10 00 ", "20 00 ", "20 05 "}));
    QCOMPARE(ui.Column(6).mid(5, 6),
             (QStringList{"------- Block 2 -------", "gamma", "ALPHA", "Beta", "alpha", ""}));
    QCOMPARE(ui.Column(7).at(10), QStringLiteral("C2 "));
    // The model keeps the analysis' own texts for sorting.
    QVERIFY(ui.Main().Words().CellText(0, 3) == std::u16string(1, u'\0'));
  }

  void aHeaderClickOrdersByTheColumnWithinEachBlock_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("#") << 0 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("blk") << 1 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("# in blk") << 2 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("x") << 3 << Numbers({1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("len") << 4 << Numbers({1, 4, 5, 2, 3, 6, 11, 9, 7, 8, 10, 12, 13});
    QTest::newRow("unknown") << 5 << Numbers({1, 3, 4, 5, 2, 6, 8, 9, 7, 10, 11, 12, 13});
    QTest::newRow("decoded") << 6 << Numbers({1, 3, 5, 2, 4, 6, 8, 10, 9, 7, 11, 12, 13});
    QTest::newRow("full hex") << 7 << Numbers({1, 5, 3, 2, 4, 6, 9, 8, 7, 10, 11, 12, 13});
  }
  void aHeaderClickOrdersByTheColumnWithinEachBlock() {
    QFETCH(int, column);
    QFETCH(QStringList, order);
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SortFixture());
    QCOMPARE(ui.Main().Words().SortColumn(), 0);
    ClickHeader(ui.Main(), column);
    QCOMPARE(ui.Column(0), order);
    QCOMPARE(ui.Main().Words().SortColumn(), 1);
    ClickHeader(ui.Main(), column);  // there is no descending order
    QCOMPARE(ui.Column(0), order);
    // "#" gives back the analysis order (all numbers have five digits).
    ClickHeader(ui.Main(), 0);
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  }

  void theSelectionStaysOnItsRowAndAnOpenBringsBackTheAnalysisOrder() {
    UiFixture ui;
    ui.Open(SortFixture());
    vorlex::ui::MainWindow& main = ui.Main();
    QAbstractItemModelTester tester(&main.Words(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    main.wordList->selectRow(8);  // 00009 "Beta"
    main.OnHeaderClicked(6);
    const QModelIndexList selected = main.wordList->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("00009"));
    QCOMPARE(main.wordList->currentIndex().row(), selected.first().row());

    ui.Open(SortFixture());
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QCOMPARE(main.Words().SortColumn(), 1);
  }

  void aClickOnAnEmptyListChangesNothing() {
    UiFixture ui;
    ui.Main().OnHeaderClicked(6);
    QCOMPARE(ui.Main().Words().rowCount(), 0);
    QCOMPARE(ui.Main().Words().SortColumn(), 1);
  }

  void theListIsARowSelectingReadOnlyTable() {
    UiFixture ui;
    QTableView& list = *ui.Main().wordList;
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.editTriggers(),
             QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    QVERIFY(list.showGrid());
    QVERIFY(!list.isSortingEnabled());
    QVERIFY(list.horizontalHeader()->sectionsClickable());
    QStringList captions;
    QList<int> widths;
    for (int column = 0; column < 8; ++column) {
      captions << ui.Main().Words().headerData(column, Qt::Horizontal).toString();
      widths << list.horizontalHeader()->sectionSize(column);
    }
    QCOMPARE(captions,
             (QStringList{"#", "blk", "# in blk", "x", "len", "unknown", "decoded", "full hex"}));
    QVERIFY(widths.at(0) >= 40);  // wide enough for five digits in the desktop's font
    QCOMPARE(widths.mid(1), (QList<int>{30, 50, 60, 60, 100, 150, 4000}));
    const QPalette palette = list.palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
  }
};

QTEST_MAIN(WordListTest)
#include "WordListTest.moc"
