// The keys and the mouse move the caret and the selection of the log and of the hex view by the
// same rules: the same key sequence on both panes, each with its own text and rows. Where the
// two differ on purpose it shows in the table: in the log a plain Left or Right first collapses a
// selection, Ctrl steps by words and PgUp/PgDn scroll the view a whole page; the hex view steps one
// character and scrolls only as far as the caret needs. The hex view is narrow, so that each dump
// line wraps into two rows and Up, Down, Home and End go by rows.

#include <QKeySequence>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TextCaret.h"
#include "hex/HexView.h"
#include "log/LogView.h"

using vorlex::ByteImage;
using vorlex::ui::HexView;
using vorlex::ui::LogView;
using vorlex::ui::TextPane;
using vorlex::ui::TextPosition;

Q_DECLARE_METATYPE(TextPosition)

namespace {

// Every pane shows this many rows, so that a page is this many rows.
constexpr int kRows = 4;
// The hex view's width in cells: a full dump line (54 characters) wraps after its 8th entry
// ("00000000: 00 01 02 03 04 05 06 " and "07 08 … 0E").
constexpr int kHexColumns = 30;

const QStringList kLogLines{"alpha beta gamma",
                            "ab",
                            "delta  epsilon zeta",
                            "x",
                            "line four",
                            "line 5",
                            "line 6",
                            "line 7",
                            "line 8",
                            "line 9",
                            "line 10",
                            "line 11"};

// 140 bytes counting from 0: nine full lines (two rows each) and a last line of five bytes.
ByteImage Counting() {
  ByteImage image(140);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  return image;
}

TextPosition At(std::size_t line, std::size_t column) {
  return {line, column};
}

// Lines held as text, one row each.
class Lines final : public vorlex::ui::TextLayout {
 public:
  explicit Lines(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}
  std::size_t LineCount() const override { return lines_.size(); }
  std::size_t LineLength(std::size_t line) const override { return lines_.at(line).size(); }
  void AppendLineText(std::size_t line, std::size_t from, std::size_t count,
                      std::u16string& out) const override {
    out += lines_.at(line).substr(from, count);
  }

 private:
  std::vector<std::u16string> lines_;
};

// Gives the pane a viewport of exactly `rows` rows and `columns` cells.
void Fit(TextPane& pane, int rows, int columns) {
  const int height = rows * pane.LineHeight();
  const int width = static_cast<int>(std::ceil(2 + (columns + 0.5) * pane.CharWidth()));
  pane.resize(pane.width() + width - pane.viewport()->width(),
              pane.height() + height - pane.viewport()->height());
  QTRY_COMPARE(pane.viewport()->height(), height);
  QTRY_COMPARE(pane.viewport()->width(), width);
}

void Press(QWidget& pane, const QString& keys) {
  for (const QString& key : keys.split(QLatin1Char(','))) {
    const QKeySequence sequence(key);
    QVERIFY2(sequence.count() == 1, qPrintable(key));
    QTest::keyClick(&pane, sequence[0].key(), sequence[0].keyboardModifiers());
  }
}

// The point of the viewport at the boundary before cell `cell` of view row `row`.
QPoint PointOf(const TextPane& pane, int row, int cell) {
  return QPoint(static_cast<int>(std::lround(2 + cell * pane.CharWidth())),
                row * pane.LineHeight() + pane.LineHeight() / 2);
}

}  // namespace

class CaretKeysTest : public QObject {
  Q_OBJECT

 private:
  // Both panes side by side in one active window, so that a click moves the focus between them.
  std::unique_ptr<QWidget> window_;
  LogView* log_ = nullptr;
  HexView* hex_ = nullptr;

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(1200, 400);
    log_ = new LogView(window_.get());
    for (const QString& line : kLogLines) log_->AppendLine(line.toStdU16String());
    hex_ = new HexView(window_.get());
    hex_->SetImage(std::make_shared<const ByteImage>(Counting()));
    hex_->move(800, 0);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Fit(*log_, kRows, 80);
    Fit(*hex_, kRows, kHexColumns);
    QCOMPARE(hex_->RowCount(), std::size_t{19});
  }
  void cleanup() { window_.reset(); }

  void keysMoveTheCaretAndTheSelection_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<TextPosition>("logFrom");
    QTest::addColumn<TextPosition>("logCaret");
    QTest::addColumn<QString>("logSelected");
    QTest::addColumn<int>("logTop");  // the first line in view; -1: not checked
    QTest::addColumn<TextPosition>("hexFrom");
    QTest::addColumn<TextPosition>("hexCaret");
    QTest::addColumn<QString>("hexSelected");
    QTest::addColumn<int>("hexTop");  // the first row in view; -1: not checked

    QTest::newRow("right at a line's end goes to the next line's start")
        << "Right" << At(1, 2) << At(2, 0) << "" << -1 << At(0, 54) << At(1, 0) << "" << -1;
    QTest::newRow("left at a line's start goes to the previous line's end")
        << "Left" << At(2, 0) << At(1, 2) << "" << -1 << At(1, 0) << At(0, 54) << "" << -1;
    QTest::newRow("left and right at the text's edges stay")
        << "Left,Ctrl+End,Right" << At(0, 0) << At(11, 7) << "" << -1 << At(0, 0) << At(9, 24) << ""
        << -1;
    QTest::newRow("down goes to the same place of the next row, kept within it")
        << "Down,Down" << At(0, 12) << At(2, 12) << "" << -1 << At(8, 28) << At(9, 24) << "" << -1;
    QTest::newRow("up and down come back to the place they started from")
        << "Down,Down,Up,Up" << At(0, 12) << At(0, 12) << "" << -1 << At(8, 28) << At(8, 28) << ""
        << -1;
    QTest::newRow("up and down stop at the first and the last row")
        << "Up,Ctrl+End,Down" << At(0, 3) << At(11, 7) << "" << -1 << At(0, 3) << At(9, 24) << ""
        << -1;
    QTest::newRow("shift extends the selection from its anchor")
        << "Shift+Right,Shift+Right,Shift+Down" << At(0, 6) << At(1, 2) << "beta gamma\nab" << -1
        << At(0, 10) << At(0, 43) << "00 01 02 03 04 05 06 07 08 09 0A " << -1;
    QTest::newRow("a plain right after a selection")
        << "Shift+Right,Shift+Right,Right" << At(0, 6) << At(0, 8) << "" << -1 << At(0, 10)
        << At(0, 13) << "" << -1;
    QTest::newRow("a plain left after a selection")
        << "Shift+Right,Shift+Right,Left" << At(0, 6) << At(0, 6) << "" << -1 << At(0, 10)
        << At(0, 11) << "" << -1;
    QTest::newRow("shift+left back over the anchor selects the other way")
        << "Shift+Right,Shift+Left,Shift+Left" << At(0, 6) << At(0, 5) << " " << -1 << At(0, 10)
        << At(0, 9) << " " << -1;
    QTest::newRow("ctrl+right") << "Ctrl+Right" << At(0, 0) << At(0, 6) << "" << -1 << At(0, 0)
                                << At(0, 1) << "" << -1;
    QTest::newRow("ctrl+shift+left") << "Ctrl+Shift+Left" << At(0, 8) << At(0, 6) << "be" << -1
                                     << At(0, 10) << At(0, 9) << " " << -1;
    QTest::newRow("end goes to the row's end, home to its start")
        << "End" << At(2, 5) << At(2, 19) << "" << -1 << At(0, 10) << At(0, 30) << "" << -1;
    QTest::newRow("end of a line's last row")
        << "End" << At(2, 5) << At(2, 19) << "" << -1 << At(0, 40) << At(0, 54) << "" << -1;
    QTest::newRow("end, then shift+home selects the row")
        << "End,Shift+Home" << At(2, 5) << At(2, 0) << "delta  epsilon zeta" << -1 << At(0, 10)
        << At(0, 0) << "00000000: 00 01 02 03 04 05 06" << -1;
    QTest::newRow("shift+home in a line's second row")
        << "Shift+Home" << At(0, 5) << At(0, 0) << "alpha" << -1 << At(0, 40) << At(0, 31)
        << "07 08 09 " << -1;
    QTest::newRow("ctrl+end") << "Ctrl+End" << At(2, 3) << At(11, 7) << "" << 8 << At(0, 12)
                              << At(9, 24) << "" << 15;
    QTest::newRow("ctrl+shift+home selects to the text's start")
        << "Ctrl+Shift+Home" << At(1, 1) << At(0, 0) << "alpha beta gamma\na" << 0 << At(0, 12)
        << At(0, 0) << "00000000: 00" << 0;
    QTest::newRow("page down") << "PgDown" << At(0, 3) << At(4, 3) << "" << 4 << At(0, 3)
                               << At(2, 3) << "" << 1;
    QTest::newRow("page down, page up")
        << "PgDown,PgUp" << At(0, 3) << At(0, 3) << "" << 0 << At(0, 3) << At(0, 3) << "" << 0;
    QTest::newRow("page up from further down")
        << "Ctrl+End,PgUp" << At(0, 3) << At(7, 6) << "" << 4 << At(0, 3) << At(7, 24) << "" << 14;
    QTest::newRow("page down stops at the last row")
        << "PgDown" << At(10, 2) << At(11, 2) << "" << 8 << At(9, 3) << At(9, 3) << "" << 15;
    QTest::newRow("shift+page down selects a page")
        << "Shift+PgDown" << At(2, 17) << At(6, 6) << "ta\nx\nline four\nline 5\nline 6" << 4
        << At(4, 50) << At(6, 50)
        << "9 4A\n0000004B: 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58 59\n"
           "0000005A: 5A 5B 5C 5D 5E 5F 60 61 62 63 64 65 66 6"
        << 10;
    QTest::newRow("alt moves nothing") << "Alt+Right,Alt+Home" << At(0, 3) << At(0, 3) << "" << -1
                                       << At(0, 3) << At(0, 3) << "" << -1;
  }
  void keysMoveTheCaretAndTheSelection() {
    QFETCH(QString, keys);
    QFETCH(TextPosition, logFrom);
    QFETCH(TextPosition, logCaret);
    QFETCH(QString, logSelected);
    QFETCH(int, logTop);
    QFETCH(TextPosition, hexFrom);
    QFETCH(TextPosition, hexCaret);
    QFETCH(QString, hexSelected);
    QFETCH(int, hexTop);

    log_->SetCaret(logFrom);
    Press(*log_, keys);
    QCOMPARE(log_->Caret(), logCaret);
    QCOMPARE(log_->SelectedText(), logSelected);
    if (logTop >= 0) QCOMPARE(log_->verticalScrollBar()->value(), logTop);

    hex_->SetCaret(hexFrom);
    Press(*hex_, keys);
    QCOMPARE(hex_->Caret(), hexCaret);
    QCOMPARE(hex_->SelectedText(), hexSelected);
    if (hexTop >= 0) QCOMPARE(hex_->verticalScrollBar()->value(), hexTop);
  }

  void ctrlASelectsEverything() {
    Press(*log_, QStringLiteral("Down,Ctrl+A"));
    QCOMPARE(log_->Caret(), At(11, 7));
    QCOMPARE(log_->SelectedText(), kLogLines.join(QLatin1Char('\n')));
    Press(*hex_, QStringLiteral("Down,Ctrl+A"));
    QCOMPARE(hex_->Caret(), At(9, 24));
    QCOMPARE(hex_->SelectedText().size(), 9 * 55 + 24);
    // Up then goes from the text's end to the place the caret had in its row before.
    Press(*log_, QStringLiteral("Up"));
    QCOMPARE(log_->Caret(), At(10, 0));
    Press(*hex_, QStringLiteral("Up"));
    QCOMPARE(hex_->Caret(), At(8, 31));
  }

  void theSelectedCellsOfARowAreThoseItShows_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("from");       // the row's cells [from, to): a wrapped row's part of its
    QTest::addColumn<int>("to");         // line, or the columns in view
    QTest::addColumn<QString>("shown");  // '#' for a cell painted selected

    // "abcdef", "gh", "ijklmn" selected from line 0 column 2 to line 2 column 3. A selected line
    // break shows as one cell after the line.
    QTest::newRow("the first line") << 0 << 0 << 10 << "..#####...";
    QTest::newRow("the first line scrolled right") << 0 << 4 << 10 << "###...";
    QTest::newRow("a row of the first line before the selection") << 0 << 0 << 2 << "..";
    QTest::newRow("a row of the first line cut by the row's end") << 0 << 0 << 5 << "..###";
    QTest::newRow("a whole line between") << 1 << 0 << 10 << "###.......";
    QTest::newRow("the last line up to the caret") << 2 << 0 << 10 << "###.......";
    QTest::newRow("the last line after the caret") << 2 << 4 << 10 << "......";
  }
  void theSelectedCellsOfARowAreThoseItShows() {
    QFETCH(int, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, shown);
    const Lines text({u"abcdef", u"gh", u"ijklmn"});
    vorlex::ui::TextCaret caret(text, {});
    auto cells = [&] {
      const auto [first, last] =
          caret.SelectedCells(static_cast<std::size_t>(line), static_cast<std::size_t>(from),
                              static_cast<std::size_t>(to));
      QString marks(to - from, QLatin1Char('.'));
      for (std::size_t cell = first; cell < last; ++cell)
        marks[static_cast<qsizetype>(cell)] = QLatin1Char('#');
      return marks;
    };
    caret.MoveTo(At(2, 3), false);
    caret.MoveTo(At(0, 2), true);
    QCOMPARE(cells(), shown);
    // Without a selection no cell shows selected.
    caret.MoveTo(At(1, 1), false);
    QCOMPARE(cells(), QString(to - from, QLatin1Char('.')));
  }

  void theMouseMovesTheCaretAndDragsASelection_data() {
    QTest::addColumn<QPoint>("press");  // view row, cell boundary
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<TextPosition>("logCaret");
    QTest::addColumn<QString>("logSelected");
    QTest::addColumn<TextPosition>("hexCaret");
    QTest::addColumn<QString>("hexSelected");

    QTest::newRow("a click") << QPoint(1, 1) << false << QPoint(1, 1) << At(1, 1) << "" << At(0, 32)
                             << "";
    QTest::newRow("a click past a row's end")
        << QPoint(1, 20) << false << QPoint(1, 20) << At(1, 2) << "" << At(0, 51) << "";
    QTest::newRow("a click below the last row")
        << QPoint(30, 0) << false << QPoint(30, 0) << At(11, 0) << "" << At(9, 0) << "";
    QTest::newRow("a click at a wrapped row's end stays before its last character")
        << QPoint(0, 31) << false << QPoint(0, 31) << At(0, 16) << "" << At(0, 30) << "";
    QTest::newRow("a drag") << QPoint(0, 2) << false << QPoint(2, 5) << At(2, 5)
                            << "pha beta gamma\nab\ndelta" << At(1, 5)
                            << "000000: 00 01 02 03 "
                               "04 05 06 07 08 09 0A "
                               "0B 0C 0D 0E\n00000";
    QTest::newRow("a shift+click extends from the caret")
        << QPoint(0, 8) << true << QPoint(0, 8) << At(0, 8) << "a be" << At(0, 8) << "0000";
  }
  void theMouseMovesTheCaretAndDragsASelection() {
    QFETCH(QPoint, press);
    QFETCH(bool, shift);
    QFETCH(QPoint, dragTo);
    QFETCH(TextPosition, logCaret);
    QFETCH(QString, logSelected);
    QFETCH(TextPosition, hexCaret);
    QFETCH(QString, hexSelected);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    auto drag = [&](TextPane& pane) {
      QWidget* viewport = pane.viewport();
      QTest::mousePress(viewport, Qt::LeftButton, modifiers, PointOf(pane, press.x(), press.y()));
      QTest::mouseMove(viewport, PointOf(pane, dragTo.x(), dragTo.y()));
      QTest::mouseRelease(viewport, Qt::LeftButton, modifiers,
                          PointOf(pane, dragTo.x(), dragTo.y()));
    };
    hex_->setFocus();
    log_->SetCaret(At(0, 4));
    drag(*log_);
    QCOMPARE(log_->Caret(), logCaret);
    QCOMPARE(log_->SelectedText(), logSelected);
    QVERIFY(log_->hasFocus());
    hex_->SetCaret(At(0, 4));
    drag(*hex_);
    QCOMPARE(hex_->Caret(), hexCaret);
    QCOMPARE(hex_->SelectedText(), hexSelected);
    QVERIFY(hex_->hasFocus());
  }
};

QTEST_MAIN(CaretKeysTest)
#include "CaretKeysTest.moc"
