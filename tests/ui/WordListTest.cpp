// The word list: its rows and columns, and the order that a click on a column header gives.

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <numeric>

#include "SortFixture.h"
#include "UiFixture.h"
#include "WdbDictionary.h"

using vorlex::ui::testing::Numbers;
using vorlex::ui::testing::SortFixture;
using vorlex::ui::testing::UiFixture;

namespace {

// Clicks the header as a user would, 12 pixels into the section. sectionViewportPosition already
// allows for sideways scrolling, and the event goes to the viewport because that is the widget
// which receives a header's mouse input.
void ClickHeader(UiFixture& ui, int column) {
  QHeaderView* header = ui.WordList()->horizontalHeader();
  // Away from the section edges, where a press starts resizing the column.
  const QPoint at(header->sectionViewportPosition(column) + 12, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Qt Test runs the private slots in the order declared and takes a slot ending in _data as the
// source of rows for the test of the same name. Each test builds its own UiFixture, so no sort,
// selection or file carries over to the next.
class WordListTest : public QObject {
  Q_OBJECT

 private slots:
  void theRowsHoldTheAnalysisCells() {
    UiFixture ui;
    ui.Open(SortFixture());
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Place 5, the sixth row, is the header of block 2, so the block number changes there.
    QCOMPARE(ui.Column(1).mid(0, 6), (QStringList{"01", "01", "01", "01", "01", "02"}));
    QCOMPARE(ui.Column(2).mid(0, 3), (QStringList{"000", "001", "002"}));
    // The block header row's marks are not drawn: its x and len cells show empty.
    QCOMPARE(ui.Column(3).mid(0, 5), (QStringList{"", "0", "0", "8", "0"}));
    QCOMPARE(ui.Column(5).mid(0, 5), (QStringList{"--", "30 01 ", "10 00 ", "20 00 ", "20 05 "}));
    QCOMPARE(ui.Column(6).mid(5, 6),
             (QStringList{"------- Block 2 -------", "gamma", "ALPHA", "Beta", "alpha", ""}));
    // Place 10 is the row whose decoded cell is empty in the check above; its byte still shows in
    // this column.
    QCOMPARE(ui.Column(7).at(10), QStringLiteral("C2 "));
    // The model keeps the analysis' own texts for sorting.
    QVERIFY(ui.Main().Words().CellText(0, 3) == std::u16string(1, u'\0'));
  }

  void aHeaderClickOrdersByTheColumnWithinEachBlock_data() {
    QTest::addColumn<int>("column");
    // The expected orders list "#" cells, which name a row wherever it stands. Rows 1 and 6, the
    // block headers, stay first in their blocks, and rows 12 and 13 stay last in every order here.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("#") << 0 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("blk") << 1 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("# in blk") << 2 << Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    // In block 1 the x cells of rows 2 to 5 are 0, 0, 8, 0, so row 5 passes row 4 while the equal
    // rows 2 and 3 keep their order.
    QTest::newRow("x") << 3 << Numbers({1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13});
    QTest::newRow("len") << 4 << Numbers({1, 4, 5, 2, 3, 6, 11, 9, 7, 8, 10, 12, 13});
    // The cells of rows 2 to 5 begin 30 01, 10 00, 20 00 and 20 05, which puts them in the order
    // 3, 4, 5, 2.
    QTest::newRow("unknown") << 5 << Numbers({1, 3, 4, 5, 2, 6, 8, 9, 7, 10, 11, 12, 13});
    // Case is ignored: in block 2 ALPHA (8) and alpha (10) count as equal and keep their order,
    // then come Beta (9) and gamma (7). A case-sensitive sort would put Beta between the two. Row
    // 11, with no decoded text, follows the words.
    QTest::newRow("decoded") << 6 << Numbers({1, 3, 5, 2, 4, 6, 8, 10, 9, 7, 11, 12, 13});
    QTest::newRow("full hex") << 7 << Numbers({1, 5, 3, 2, 4, 6, 9, 8, 7, 10, 11, 12, 13});
  }
  void aHeaderClickOrdersByTheColumnWithinEachBlock() {
    QFETCH(int, column);
    QFETCH(QStringList, order);
    UiFixture ui;
    // The click is aimed at real pixel positions, so the window has to be on screen and laid out
    // first.
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SortFixture());
    QCOMPARE(ui.Main().Words().SortColumn(), 0);
    ClickHeader(ui, column);
    QCOMPARE(ui.Column(0), order);
    QCOMPARE(ui.Main().Words().SortColumn(), 1);
    ClickHeader(ui, column);  // there is no descending order
    QCOMPARE(ui.Column(0), order);
    // "#" gives back the analysis order (all numbers have five digits).
    ClickHeader(ui, 0);
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  }

  void theSelectionStaysOnItsRowAndAnOpenBringsBackTheAnalysisOrder() {
    UiFixture ui;
    ui.Open(SortFixture());
    vorlex::ui::MainWindow& main = ui.Main();
    // Checks the model's signals and indexes through both the sort and the second open, and
    // reports a broken rule as a failure of this test.
    QAbstractItemModelTester tester(&main.Words(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ui.WordList()->selectRow(8);  // 00009 "Beta"
    ui.List().SortByColumn(6);
    // selectedRows gives the index in column 0, so its text is the "#" cell and identifies the row
    // itself rather than its place.
    const QModelIndexList selected = ui.WordList()->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("00009"));
    QCOMPARE(ui.WordList()->currentIndex().row(), selected.first().row());

    // This writes to the same default folder, so the file is replaced and opened again while the
    // sort by "decoded" is in force.
    ui.Open(SortFixture());
    QCOMPARE(ui.Column(0), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QCOMPARE(main.Words().SortColumn(), 1);
  }

  // What a window that hosts the pane relies on: a row the user makes current asks for its bytes,
  // a row the host shows does not, and a double-click asks to bring the bytes up.
  void thePaneTellsItsHostWhichRowsBytesAreWanted() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SortFixture());
    vorlex::ui::WordListPane& pane = ui.List();
    const vorlex::ui::WordListModel& words = pane.Words();
    // The spies start after the open, so they count only what the clicks and ShowRow below cause.
    QSignalSpy wanted(&pane, &vorlex::ui::WordListPane::RowBytesWanted);
    QSignalSpy shown(&pane, &vorlex::ui::WordListPane::ShowBytesRequested);
    // Opening a file makes no row current, so there are no bytes to report yet.
    QVERIFY(!pane.CurrentRowBytes());

    QTableView& list = *ui.WordList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(words.index(2, vorlex::kColumnDecoded)).center());
    QCOMPARE(wanted.size(), 1);
    const auto bytes = pane.CurrentRowBytes();
    QVERIFY(bytes);
    QCOMPARE(bytes->start, words.Rows().Bytes(words.RowId(2)).start);
    QCOMPARE(bytes->end, words.Rows().Bytes(words.RowId(2)).end);

    // ShowRow takes a row id, not a place. It moves the current row and the selection, yet the
    // count of wanted stays at 1; otherwise a host that shows a row would be asked for its bytes
    // in return.
    pane.ShowRow(words.RowId(7));
    QCOMPARE(list.currentIndex().row(), 7);
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(wanted.size(), 1);
    QCOMPARE(shown.size(), 0);

    // The rectangle is taken only now, because ShowRow may have scrolled the list.
    const QPoint cell = list.visualRect(words.index(4, vorlex::kColumnDecoded)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(wanted.size(), 2);
    // Place 4 is already current from the click before, so this checks only that the double-click
    // itself asks for the bytes to be shown.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(shown.size(), 1);
  }

  // Until a sort the rows are shown in the order added: ids, places and the rows the find filter
  // shows agree with that order, and the list of all ids is made when asked for.
  void beforeASortPlacesAreTheOrderAdded() {
    UiFixture ui;
    ui.Open(SortFixture());
    vorlex::ui::WordListModel& words = ui.Main().Words();
    const int count = words.rowCount();
    QCOMPARE(count, 13);
    for (int place = 0; place < count; ++place) {
      QCOMPARE(words.RowId(place), static_cast<std::uint32_t>(place));
      QCOMPARE(words.PlaceOf(static_cast<std::uint32_t>(place)), place);
    }
    // Ids run from 0 to 12, so 13 is the first one without a place.
    QCOMPARE(words.PlaceOf(13), -1);
    std::vector<std::uint32_t> all(13);
    std::iota(all.begin(), all.end(), 0u);
    QCOMPARE(words.Shown(), all);

    // A second window is needed because Shown() above has already asked the first one for its list
    // of ids; here the filter is set without that step.
    UiFixture filtered;
    filtered.Open(SortFixture());
    vorlex::ui::WordListModel& some = filtered.Main().Words();
    // The flags are indexed by row id. With 2, 7 and 11 set and the filter on, place 1 holds id 7,
    // id 11 stands at place 2, and the hidden id 3 has no place.
    std::vector<bool> matches(13, false);
    matches[2] = matches[7] = matches[11] = true;
    some.SetMatches(matches);
    some.SetFilter(true);
    QCOMPARE(some.Shown(), (std::vector<std::uint32_t>{2, 7, 11}));
    QCOMPARE(some.RowId(1), 7u);
    QCOMPARE(some.PlaceOf(11), 2);
    QCOMPARE(some.PlaceOf(3), -1);
    QCOMPARE(some.MatchCount(), 3);
    // Turning the filter off keeps the matches, so searching on from 8 still finds 11.
    some.SetFilter(false);
    QCOMPARE(some.MatchCount(), 3);
    QCOMPARE(some.FindMatch(8, true), 11);
  }

  void aClickOnAnEmptyListChangesNothing() {
    UiFixture ui;
    ui.List().SortByColumn(6);
    QCOMPARE(ui.Main().Words().rowCount(), 0);
    QCOMPARE(ui.Main().Words().SortColumn(), 1);
  }

  void theListIsARowSelectingReadOnlyTable() {
    UiFixture ui;
    QTableView& list = *ui.WordList();
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.editTriggers(),
             QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    QVERIFY(list.showGrid());
    // Qt's own sorting stays off because it would flip between ascending and descending on
    // repeated clicks; the header is clickable all the same, and the clicks lead to the pane's own
    // sort.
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
    // Column 0 is left out because its width depends on the font. The 4000 pixels of "full hex"
    // are what give the list its sideways scrolling.
    QCOMPARE(widths.mid(1), (QList<int>{30, 50, 60, 60, 100, 150, 4000}));
    // With equal colours the selected row looks the same when another window, such as the hex
    // view, is active.
    const QPalette palette = list.palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
  }

  void homeAndEndGoToTheFirstAndLastRowAndKeepTheSidewaysPosition() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(vorlex::testing::SyntheticDictionary(std::size_t{64} << 10));
    QTableView& list = *ui.WordList();
    list.setFocus();
    const int rows = list.model()->rowCount();
    QVERIFY(rows > 1000);
    QScrollBar& sideways = *list.horizontalScrollBar();
    QScrollBar& vertical = *list.verticalScrollBar();
    // The arrow keys scroll the list sideways here, which gives the steps below a position other
    // than 0 to preserve.
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::keyClick(&list, Qt::Key_Right);
    const int left = sideways.value();
    QVERIFY(left > 0);
    // A plain QTableView would take Home and End to the first and last column of the current row.
    // Here they go to the first and last row, with or without Ctrl.
    struct Step {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int row;
    };
    // End comes before Home each time, so every step has the whole list to cross.
    for (const Step& step : {Step{Qt::Key_End, {}, rows - 1}, Step{Qt::Key_Home, {}, 0},
                             Step{Qt::Key_End, Qt::ControlModifier, rows - 1},
                             Step{Qt::Key_Home, Qt::ControlModifier, 0}}) {
      QTest::keyClick(&list, step.key, step.modifiers);
      QCOMPARE(list.currentIndex().row(), step.row);
      const QModelIndexList selected = list.selectionModel()->selectedRows();
      QCOMPARE(selected.size(), 1);
      QCOMPARE(selected.first().row(), step.row);
      // The scroll bar must reach its very end, so the target row is truly in view and not merely
      // current.
      QCOMPARE(vertical.value(), step.row == 0 ? 0 : vertical.maximum());
      QCOMPARE(sideways.value(), left);
    }
    QTest::keyClick(&list, Qt::Key_Left);
    QVERIFY(sideways.value() < left);
    // Moving between rows never scrolls sideways, whichever cell is current.
    list.setCurrentIndex(list.model()->index(5, vorlex::kColumnFullHex));
    // From the left edge, any scrolling towards the wide "full hex" cell would show at once as a
    // value above 0.
    sideways.setValue(0);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex().row(), 6);
    QTest::keyClick(&list, Qt::Key_PageDown);
    // How far a page goes depends on the window's height, so only the direction is checked.
    QVERIFY(list.currentIndex().row() > 6);
    QCOMPARE(sideways.value(), 0);
  }

  void aClickOnACellNeverScrollsSideways() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(vorlex::testing::SyntheticDictionary(std::size_t{8} << 10));
    QTableView& list = *ui.WordList();
    QScrollBar& sideways = *list.horizontalScrollBar();
    QCOMPARE(sideways.value(), 0);
    // A cell of "full hex" that starts inside the view and runs 4000 pixels past it.
    const QRect cell = list.visualRect(list.model()->index(3, vorlex::kColumnFullHex));
    QVERIFY(cell.left() < list.viewport()->width());
    // The click goes near the cell's corner because its centre, some 2000 pixels further right,
    // lies outside the view.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(5, 3));
    QCOMPARE(list.currentIndex().row(), 3);
    QCOMPARE(sideways.value(), 0);
    // Rows below the view are still scrolled into view.
    list.setCurrentIndex(list.model()->index(list.model()->rowCount() - 1, vorlex::kColumnFullHex));
    QVERIFY(list.verticalScrollBar()->value() > 0);
    QCOMPARE(sideways.value(), 0);
  }

  void theNumberColumnsWidenToFitTheirLongestCell() {
    UiFixture ui;
    QHeaderView& header = *ui.WordList()->horizontalHeader();
    auto widths = [&header] {
      QList<int> list;
      for (int column = 0; column < 8; ++column) list << header.sectionSize(column);
      return list;
    };
    // Taken while the list is empty, so these are the starting widths that both opens are measured
    // against.
    const QList<int> before = widths();
    ui.Open(SortFixture());
    QCOMPARE(widths(), before);  // short numbers fit as they are

    ui.Open(vorlex::testing::LargeBlockDictionary(10'500'000));
    const vorlex::ui::WordListModel& words = ui.Main().Words();
    const int last = words.rowCount() - 1;
    // "#" counts from 1, so place 1,000,000 shows 1000001: seven digits where the small dictionary
    // has five.
    QVERIFY(last >= 1'000'000);
    const QList<int> after = widths();
    // The text of a cell stands within the grid line and the item's margins on both sides.
    const int margins =
        1 + 2 * (ui.WordList()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // With a focus frame margin of 2, for example, margins is 1 + 2 * 3 = 7 pixels, and the rest
    // of the section has to hold all seven digits.
    const QFontMetrics metrics = ui.WordList()->fontMetrics();
    for (int column : {0, 2}) {
      const QString longest = words.index(last, column).data().toString();
      QCOMPARE(longest.size(), 7);
      QVERIFY2(after.at(column) - margins >= metrics.horizontalAdvance(longest),
               qPrintable(longest));
    }
    // Only the two running numbers grow with the file; the other columns must keep their widths
    // exactly.
    for (int column : {1, 3, 4, 5, 6, 7}) QCOMPARE(after.at(column), before.at(column));
  }

  void theHeadersExplainTheirColumnsAndMarkTheLastOneClicked() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SortFixture());
    const vorlex::ui::WordListModel& words = ui.Main().Words();
    QStringList tips;
    for (int column = 0; column < vorlex::kAllColumnCount; ++column) {
      const QString caption = words.headerData(column, Qt::Horizontal).toString();
      const QString tip = words.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
      QVERIFY2(tip.startsWith(caption + QStringLiteral(": ")), qPrintable(tip));
      tips << tip;
    }
    QCOMPARE(tips.at(4), QStringLiteral("len: low four bits of the record's first byte"));
    // The count is unchanged only if no two columns share a tip.
    tips.removeDuplicates();
    QCOMPARE(tips.size(), vorlex::kAllColumnCount);

    QHeaderView& header = *ui.WordList()->horizontalHeader();
    QVERIFY(!header.isSortIndicatorShown());  // at rest as before: no column marked
    // Clicking 6 twice shows that the arrow does not turn to descending, and 3 shows that the mark
    // moves to the new column.
    for (int column : {6, 6, 3}) {
      ClickHeader(ui, column);
      QVERIFY(header.isSortIndicatorShown());
      QCOMPARE(header.sortIndicatorSection(), column);
      QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);  // every click sorts ascending
    }
  }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WordListTest)
#include "WordListTest.moc"
