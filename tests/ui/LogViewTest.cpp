// The log pane as a text pane: caret, selection, copy, typing, over lines that stay lazy.

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <new>

#include "GeneratedLines.h"
#include "UiFixture.h"

using vorlex::ui::LogView;
using vorlex::ui::TextPosition;
using vorlex::ui::testing::GeneratedLines;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

constexpr std::size_t kHuge = std::size_t{1} << 30;  // never to be turned into text
constexpr std::size_t kLong = 5'000'000;             // long, but may become text when edited

// The point of the viewport at the left of column `column` of the line in view row `row`.
QPoint PointOf(const LogView& log, int row, int column) {
  return QPoint(static_cast<int>(std::lround(2 + column * log.CharWidth())),
                row * log.LineHeight() + log.LineHeight() / 2);
}

QString Clipboard() {
  return QGuiApplication::clipboard()->text();
}

// A log pane whose key handler runs out of memory.
class FailingLogView final : public LogView {
 protected:
  void keyPressEvent(QKeyEvent*) override { throw std::bad_alloc(); }
};

class LogViewTest : public QObject {
  Q_OBJECT

 private:
  // A shown main window with a small dictionary opened; its log pane has the focus.
  void OpenSmall(UiFixture& ui) {
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SmallDictionary());
    ui.Main().logPane->setFocus();
  }

 private slots:
  void aClickPlacesTheCaretAndTypingEditsOnlyThatLine() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    const QStringList before = ui.LogLines();
    QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, PointOf(log, 2, 5));
    QCOMPARE(log.Caret(), (TextPosition{2, 5}));
    QTest::keyClicks(&log, QStringLiteral("XY"));
    QStringList expected = before;
    expected[2].insert(5, QStringLiteral("XY"));
    QCOMPARE(ui.LogLines(), expected);
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{1});
    QCOMPARE(log.Caret(), (TextPosition{2, 7}));
  }

  void keysAndTheMouseSelectAndCtrlCCopies() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    const QStringList lines = ui.LogLines();

    log.SetCaret({1, 0});
    QTest::keyClick(&log, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), lines.at(1));
    QTest::keyClick(&log, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), lines.at(1) + QLatin1Char('\n') + lines.at(2).left(lines.at(1).size()));
    QTest::keyClick(&log, Qt::Key_Left);  // collapses to the start of the selection
    QCOMPARE(log.Caret(), (TextPosition{1, 0}));
    QVERIFY(!log.HasSelection());

    QTest::mousePress(log.viewport(), Qt::LeftButton, {}, PointOf(log, 0, 2));
    QTest::mouseMove(log.viewport(), PointOf(log, 1, 4));
    QTest::mouseRelease(log.viewport(), Qt::LeftButton, {}, PointOf(log, 1, 4));
    QCOMPARE(log.SelectedText(), lines.at(0).mid(2) + QLatin1Char('\n') + lines.at(1).left(4));

    QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), lines.join(QLatin1Char('\n')));
  }

  void enterBackspaceAndDeleteSplitAndJoinLines() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    const QStringList lines = ui.LogLines();
    log.SetCaret({0, 3});
    QTest::keyClick(&log, Qt::Key_Return);
    QCOMPARE(ui.LogLines().mid(0, 2), (QStringList{lines.at(0).left(3), lines.at(0).mid(3)}));
    QCOMPARE(log.Caret(), (TextPosition{1, 0}));
    QTest::keyClick(&log, Qt::Key_Backspace);
    QCOMPARE(ui.LogLines(), lines);
    QTest::keyClick(&log, Qt::Key_End);
    QTest::keyClick(&log, Qt::Key_Delete);
    QCOMPARE(ui.LogLines().at(0), lines.at(0) + lines.at(1));
    QCOMPARE(ui.LogLines().size(), lines.size() - 1);
    // A selection typed over is replaced.
    log.SetCaret({1, 0});
    log.SetCaret({1, 4}, true);
    QTest::keyClicks(&log, QStringLiteral("#"));
    QCOMPARE(ui.LogLines().at(1), QLatin1Char('#') + lines.at(2).mid(4));
  }

  void typedTextStaysUntilTheNextOpen() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    const QStringList lines = ui.LogLines();
    log.SetCaret(log.Document().End());
    QTest::keyClicks(&log, QStringLiteral("note"));
    ui.Main().ShowHexWindow();
    ui.Main().OnHeaderClicked(6);
    QCOMPARE(ui.LogLines().last(), lines.last() + QStringLiteral("note"));
    ui.Open(SmallDictionary());
    QCOMPARE(ui.LogLines(), lines);
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{0});
  }

  void longLinesArePaintedByTheColumnsInView() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    const auto lines = std::make_shared<GeneratedLines>(std::vector<std::size_t>{kHuge, 3, kLong});
    log.AppendBatch(lines);
    QVERIFY(log.horizontalScrollBar()->maximum() > static_cast<int>(kHuge) - 1000);
    log.verticalScrollBar()->setValue(log.verticalScrollBar()->maximum());
    log.horizontalScrollBar()->setValue(log.horizontalScrollBar()->maximum());
    lines->ResetCount();
    log.viewport()->grab();  // paints now
    QVERIFY(lines->UnitsRead() > 0);
    QVERIFY(lines->UnitsRead() < 4 * 200);

    // Far right in the long line the caret goes where the mouse clicks.
    const std::size_t first = log.Document().LineCount() - 3;
    const int row = static_cast<int>(first - log.verticalScrollBar()->value());
    QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, PointOf(log, row, 0));
    QCOMPARE(log.Caret(),
             (TextPosition{first, static_cast<std::size_t>(log.horizontalScrollBar()->value())}));
    // Typing at the end of the long line makes that line, and only it, text.
    log.SetCaret({first + 2, kLong});
    QTest::keyClicks(&log, QStringLiteral("Z"));
    QCOMPARE(log.Document().Length(first + 2), kLong + 1);
    std::u16string tail;
    log.Document().AppendText(first + 2, kLong - 2, 10, tail);
    QVERIFY(tail == GeneratedLines::Expected(2, kLong - 2, 2) + u"Z");
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{1});
    QCOMPARE(log.Document().Length(first), kHuge);
  }

  void aSelectionTooLargeToHoldIsNotCopied() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Main().logPane;
    log.AppendBatch(std::make_shared<GeneratedLines>(std::vector<std::size_t>{kHuge}));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("before"));
    // Deleting it all needs no text of it.
    QTest::keyClick(&log, Qt::Key_Delete);
    QCOMPARE(log.Document().LineCount(), std::size_t{1});
    QCOMPARE(log.Document().Length(0), std::size_t{0});
  }

  void aFailureInAHandlerIsShownAndGoesNoFurther() {
    UiFixture ui;
    FailingLogView pane;
    pane.SetHandlerGuard(
        [&](const std::function<void()>& handler) { ui.Main().RunHandler(&pane, handler); });
    QTest::keyClick(&pane, Qt::Key_A);
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.front().title, QStringLiteral("Vorlex v0.14"));
    QCOMPARE(ui.messages.front().text, QStringLiteral("Out of memory."));
  }
};

}  // namespace

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
