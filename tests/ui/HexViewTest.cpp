// The hex view window: the dump's lines, building it once per opened file, its placement.

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include "UiFixture.h"

using vorlex::ByteImage;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// Opens byte images in the main window through UiFixture, shows the hex window and reads its dump
// back as a list of lines. Counting supplies the images: the byte at index i holds i, so the
// expected text of each line follows from its offset. A slot ending in _data fills a table, and Qt
// Test runs the slot of the same name once for each row, which fetches its columns by name. Tests
// that need a window build their own UiFixture, so no window or opened file carries over from one
// slot to the next.
ByteImage Counting(int size) {
  ByteImage image(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return image;
}

// Fifteen bytes fill a line: 9 characters of offset and colon, then 15 times a blank and two
// digits, 54 in all.
const QString kFullLine = QStringLiteral("00000000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E");

}  // namespace

class HexViewTest : public QObject {
  Q_OBJECT

 private slots:
  void beforeAnyOpenTheDumpIsOneEmptyLine() {
    UiFixture ui;
    ui.Main().ShowHexWindow();
    // Without a file there is still a line for offset 0, and it ends at the colon with no blank
    // after it.
    QCOMPARE(ui.HexLines(), QStringList{QStringLiteral("00000000:")});
  }

  void theDumpHas15BytesALine_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("0 bytes") << 0 << QStringList{"00000000:"};
    QTest::newRow("15 bytes") << 15 << QStringList{kFullLine};
    // The sixteenth byte starts a new line, whose offset is 15, written 0000000F.
    QTest::newRow("16 bytes") << 16 << QStringList{kFullLine, "0000000F: 0F"};
    // Exactly two full lines: a size that is a multiple of 15 must not add an empty third line.
    QTest::newRow("30 bytes") << 30
                              << QStringList{kFullLine,
                                             "0000000F: 0F 10 11 12 13 14 15 16 17 18 19 1A 1B "
                                             "1C 1D"};
  }
  void theDumpHas15BytesALine() {
    QFETCH(int, size);
    QFETCH(QStringList, lines);
    UiFixture ui;
    ui.Open(Counting(size));  // too short for a header: the image is read, its analysis fails
    // The failed analysis reports itself once, and the dump compared below must still show the
    // bytes that were read.
    QCOMPARE(ui.messages.size(), std::size_t{1});
    ui.Main().ShowHexWindow();
    QCOMPARE(ui.HexLines(), lines);
  }

  void theDumpIsBuiltOnlyWhenShownWhileEmpty() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexWindow& hex = ui.Hex();
    ui.Open(Counting(16));
    main.ShowHexWindow();
    QCOMPARE(ui.HexLines().size(), 2);
    // A memo that holds lines is left alone: what a test put into it survives hiding and showing.
    const QStringList mark{QStringLiteral("00000000: 00 01 02")};
    // Three bytes put straight into the memo differ from the 16 of the opened file, so a rebuild
    // on the next showing would be seen as two lines instead of this one.
    hex.hexMemo->SetImage(std::make_shared<const ByteImage>(Counting(3)));
    hex.close();
    QVERIFY(hex.isHidden());
    main.ShowHexWindow();
    QCOMPARE(ui.HexLines(), mark);

    // A cancelled Open empties nothing.
    ui.ChooseNext(QString());
    main.OpenFile();
    QCOMPARE(ui.HexLines(), mark);

    // An Open while the window shows: the window follows it with the new file's dump, after a
    // successful Open and after a failed one (Counting(15) is too short for a header).
    ui.Open(SmallDictionary(), QStringLiteral("b"));
    QVERIFY(hex.isVisible());
    // Adding 14 before dividing rounds up: 15 bytes give 29 / 15 = 1 line, 16 bytes give 30 / 15 =
    // 2.
    QCOMPARE(std::size_t(ui.HexLines().size()), (main.FileData()->size() + 14) / 15);
    ui.Open(Counting(15), QStringLiteral("c"));
    QVERIFY(hex.isVisible());
    QCOMPARE(ui.HexLines(), QStringList{kFullLine});
    // Showing a window that is already visible, and hiding and showing it below, must both leave
    // the new dump as it is.
    main.ShowHexWindow();
    QCOMPARE(ui.HexLines(), QStringList{kFullLine});
    hex.hide();
    main.ShowHexWindow();
    QCOMPARE(ui.HexLines(), QStringList{kFullLine});
  }

  void aLargeImageIsDumpedWhole() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    ui.Main().ShowHexWindow();
    const std::size_t size = ui.Main().FileData()->size();
    QCOMPARE(std::size_t(ui.HexLines().size()), (size + 14) / 15);
    // Ten characters are the offset, the colon and one blank; the second line begins at byte 15.
    QCOMPARE(ui.HexLines().at(1).left(10), QStringLiteral("0000000F: "));
  }

  void closingTheWindowOnlyHidesIt() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ui.Hex();
    QCOMPARE(hex.windowTitle(), QStringLiteral("HEX"));
    QCOMPARE(hex.size(), QSize(525, 358));
    // Qt leaves windows without this attribute out when it decides whether the last window has
    // closed, so an open hex window does not keep the program running.
    QVERIFY(!hex.testAttribute(Qt::WA_QuitOnClose));
    ui.Main().ShowHexWindow();
    QVERIFY(hex.close());
    QVERIFY(hex.isHidden());
    QCOMPARE(ui.HexLines(), QStringList{QStringLiteral("00000000:")});
  }

  // The line cut up here has 18 characters: 8 digits, a colon, a blank at index 9 and then three
  // bytes with blanks between them.
  void rowsWrapAfterTheLastBlankThatFits_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("wide") << 54 << QStringList{"00000000: 00 01 02"};
    // Nine columns hold the offset and colon; the blank at index 9 no longer fits but stays with
    // the first row, so the next row starts at a digit.
    QTest::newRow("a blank at the edge hangs over it")
        << 9 << QStringList{"00000000: ", "00 01 02"};
    QTest::newRow("ten") << 10 << QStringList{"00000000: ", "00 01 02"};
    // The first word has 9 characters, so it is cut after 5. Its rest "000:" takes the blank
    // along, "00 01" fills 5 columns with its blank hanging over, and "02" is left.
    QTest::newRow("a word wider than a row is cut")
        << 5 << QStringList{"00000", "000: ", "00 01 ", "02"};
  }
  void rowsWrapAfterTheLastBlankThatFits() {
    QFETCH(int, columns);
    QFETCH(QStringList, rows);
    const std::string line = "00000000: 00 01 02";
    const std::vector<std::size_t> starts =
        vorlex::ui::HexView::WrapStarts(line, static_cast<std::size_t>(columns));
    QStringList shown;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      // A row runs up to the start of the next one and the last row to the end of the line, so
      // blanks at the row ends are compared too.
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.size();
      shown << QString::fromStdString(line.substr(starts[i], end - starts[i]));
    }
    QCOMPARE(shown, rows);
  }

  void aNarrowMemoWrapsAndHasNoHorizontalScrollBar() {
    UiFixture ui;
    vorlex::ui::HexView& memo = *ui.Hex().hexMemo;
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    ui.Open(Counting(100));
    ui.Main().ShowHexWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Hex()));
    // 100 bytes make six full lines and one of 10 bytes.
    QCOMPARE(memo.LineCount(), std::size_t{7});
    QCOMPARE(memo.RowCount(), std::size_t{7});
    // Leaves room for about 30 columns. A full line of 54 characters then needs two rows, and so
    // does the last line with its 9 + 10 * 3 = 39.
    ui.Hex().resize(qRound(30 * memo.CharWidth()) + memo.verticalScrollBar()->width() + 8, 300);
    // The new layout may arrive with later events, so the row count is polled before its exact
    // value is compared.
    QTRY_VERIFY(memo.RowCount() > 7);
    QCOMPARE(memo.RowCount(), std::size_t{7 * 2});  // each line takes two rows
  }

  void theDumpCanBeSelectedAndCopiedButNotEdited() {
    UiFixture ui;
    ui.Open(Counting(20));
    ui.Main().ShowHexWindow();
    vorlex::ui::HexView& memo = *ui.Hex().hexMemo;
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("ab"));
    QCOMPARE(ui.HexLines().first(), kFullLine);
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), ui.HexLines().join(QLatin1Char('\n')));
    memo.SetCaret({0, 10});
    QTest::keyClick(&memo, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down keeps column 10, so the selection holds the first line from its first byte on,
    // the line break, and the ten characters before the second line's first byte.
    QCOMPARE(memo.SelectedText(), kFullLine.mid(10) + QStringLiteral("\n0000000F: "));
  }

  void theFirstShowingIsCentredOverTheMainWindow_data() {
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<QPoint>("hexAt");
    QTest::newRow("inside the desktop") << QPoint(100, 50) << QPoint(100 + 149, 50 + 93);
    // Centring would give -400 + 149 = -251 and -300 + 93 = -207; both lie off the desktop and are
    // brought back to 0.
    QTest::newRow("negative corner") << QPoint(-400, -300) << QPoint(0, 0);
  }
  void theFirstShowingIsCentredOverTheMainWindow() {
    QFETCH(QPoint, mainAt);
    QFETCH(QPoint, hexAt);
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    // The main window has to be in place before the first showing, because the hex window's
    // position is worked out from it then.
    ui.Main().move(mainAt);
    ui.Main().ShowHexWindow();
    QCOMPARE(ui.Hex().pos(), hexAt);
    // Later showings keep where the user left it.
    ui.Hex().move(QPoint(30, 40));
    ui.Hex().hide();
    ui.Main().ShowHexWindow();
    QCOMPARE(ui.Hex().pos(), QPoint(30, 40));
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code is included after
// it, where the class is complete.
QTEST_MAIN(HexViewTest)
#include "HexViewTest.moc"
