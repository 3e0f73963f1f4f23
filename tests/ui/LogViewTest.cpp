// The log pane as a text pane: caret, selection, copy, typing, over lines that stay lazy.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <new>

#include "GeneratedLines.h"
#include "UiFixture.h"
#include "log/LogFileWriter.h"
#include "version/ProgramVersion.h"

using vorlex::ui::LogView;
using vorlex::ui::TextPosition;
using vorlex::ui::testing::GeneratedLines;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;
using vorlex::ui::testing::WithFileSizeLimit;

namespace {

// Works a LogView inside the main window with simulated clicks, keys, clipboard and menu actions,
// then saves the log through the window and through LogFileWriter. OpenSmall gives many tests
// their start: a shown window, an opened dictionary and the focus on the pane. Tests about size
// append GeneratedLines afterwards and check by the count of units read that huge lines stay
// unread. Outline stands in for the full text where lines are too long to hold. The fixture
// records messages and save offers and supplies the file names for the dialogs, so no test waits
// for a user.
constexpr std::size_t kHuge = std::size_t{1} << 30;  // never to be turned into text
constexpr std::size_t kLong = 5'000'000;             // long, but may become text when edited

// The point of the viewport at the left of column `column` of the line in view row `row`.
QPoint PointOf(const LogView& log, int row, int column) {
  // Rows and columns count from the visible corner, not from the start of the log, so a caller has
  // to take off the scroll position first. The height is the middle of the row, which keeps the
  // point clear of the neighbouring lines.
  return QPoint(static_cast<int>(std::lround(2 + column * log.CharWidth())),
                row * log.LineHeight() + log.LineHeight() / 2);
}

QString Clipboard() {
  return QGuiApplication::clipboard()->text();
}

// What a test can hold of a log that is too long to hold: each line's length with its first and
// last ten characters.
QStringList Outline(const vorlex::ui::LogDocument& document) {
  QStringList outline;
  for (std::size_t line = 0; line < document.LineCount(); ++line) {
    const std::size_t length = document.Length(line);
    std::u16string head, tail;
    document.AppendText(line, 0, 10, head);
    // A line of up to ten characters is read from 0 again, so its head and tail are the same:
    // "third" gives "5 third third". No more than 20 units are taken from a line, whatever its
    // length.
    document.AppendText(line, length > 10 ? length - 10 : 0, 10, tail);
    outline << QStringLiteral("%1 %2 %3")
                   .arg(length)
                   .arg(QString::fromStdU16String(head), QString::fromStdU16String(tail));
  }
  return outline;
}

QStringList FileLines(const QString& fileName) {
  QFile file(fileName);
  // A file that cannot be opened yields a line of its own, so a comparison fails with a readable
  // reason instead of seeing an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<cannot read>")};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // The break after the last line makes split add one empty entry. Just that one is removed, so an
  // empty line that really ends the log stays.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
  return lines;
}

// The action of the log's context menu whose text starts with `text` (mnemonics left out).
QAction* MenuAction(QMenu& menu, const QString& text) {
  // QAction::text returns a copy, so removing the mnemonic signs does not change the menu's label.
  // The returned action belongs to the menu and must not be used after the menu is gone.
  for (QAction* action : menu.actions())
    if (action->text().remove(QLatin1Char('&')).startsWith(text)) return action;
  return nullptr;
}

// A log pane whose key handler runs out of memory.
class FailingLogView final : public LogView {
 protected:
  // Stands for any handler that throws. The exception has to be caught before it gets back into
  // Qt's event delivery, which does not support exceptions passing through it.
  void keyPressEvent(QKeyEvent*) override { throw std::bad_alloc(); }
};

class LogViewTest : public QObject {
  Q_OBJECT

 private:
  // Opens a small file, adds a line too long for the clipboard, selects all and presses Ctrl+C
  // over a clipboard that holds "before".
  LogView& CopyAllOfAHugeLine(UiFixture& ui) {
    OpenSmall(ui);
    LogView& log = *ui.Log();
    log.AppendBatch(std::make_shared<GeneratedLines>(std::vector<std::size_t>{kHuge}));
    // The known text shows afterwards whether the refused copy touched the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
    return log;
  }

  // A shown main window with a small dictionary opened; its log pane has the focus.
  void OpenSmall(UiFixture& ui) {
    ui.Main().show();
    // Mouse positions and painting depend on the window's final layout, so the helper waits until
    // the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(SmallDictionary());
    ui.Log()->setFocus();
  }

 private slots:
  void aClickPlacesTheCaretAndTypingEditsOnlyThatLine() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Log();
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
    LogView& log = *ui.Log();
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
    // The drag crosses a line break: it starts at column 2 of the first row and ends at column 4
    // of the second.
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
    LogView& log = *ui.Log();
    const QStringList lines = ui.LogLines();
    log.SetCaret({0, 3});
    QTest::keyClick(&log, Qt::Key_Return);
    QCOMPARE(ui.LogLines().mid(0, 2), (QStringList{lines.at(0).left(3), lines.at(0).mid(3)}));
    QCOMPARE(log.Caret(), (TextPosition{1, 0}));
    // At column 0 Backspace removes the line break before the caret and so takes back the Enter.
    QTest::keyClick(&log, Qt::Key_Backspace);
    QCOMPARE(ui.LogLines(), lines);
    QTest::keyClick(&log, Qt::Key_End);
    // At the end of a line Delete removes the break behind the caret, which pulls the next line
    // up.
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
    LogView& log = *ui.Log();
    const QStringList lines = ui.LogLines();
    log.SetCaret(log.Document().End());
    QTest::keyClicks(&log, QStringLiteral("note"));
    ui.Main().ShowHexWindow();
    // Neither showing the hex window nor sorting the list may rebuild the log, since that would
    // lose the typed text.
    ui.List().SortByColumn(6);
    QCOMPARE(ui.LogLines().last(), lines.last() + QStringLiteral("note"));
    ui.Open(SmallDictionary());
    // Opening again replaces the log even though the dictionary is the same, and the note goes
    // with it.
    QCOMPARE(ui.LogLines(), lines);
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{0});
  }

  void longLinesArePaintedByTheColumnsInView() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Log();
    const auto lines = std::make_shared<GeneratedLines>(std::vector<std::size_t>{kHuge, 3, kLong});
    log.AppendBatch(lines);
    // The scroll range is the length of the longest line less the columns in view, hence a bound a
    // little below kHuge.
    QVERIFY(log.horizontalScrollBar()->maximum() > static_cast<int>(kHuge) - 1000);
    log.verticalScrollBar()->setValue(log.verticalScrollBar()->maximum());
    log.horizontalScrollBar()->setValue(log.horizontalScrollBar()->maximum());
    // Reset after scrolling, so that the count covers the painting alone.
    lines->ResetCount();
    log.viewport()->grab();  // paints now
    QVERIFY(lines->UnitsRead() > 0);
    // The bound is a tiny part of the line's 2^30 units: painting may read the columns in view but
    // not everything to the left of them.
    QVERIFY(lines->UnitsRead() < 4 * 200);

    // Far right in the long line the caret goes where the mouse clicks.
    const std::size_t first = log.Document().LineCount() - 3;
    // The vertical scroll value is the number of the first visible line; taking it off turns a
    // line number into a row of the view.
    const int row = static_cast<int>(first - log.verticalScrollBar()->value());
    QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, PointOf(log, row, 0));
    // The left edge of the view is the column the horizontal bar stands at, so a click there must
    // land on that column and not on 0.
    QCOMPARE(log.Caret(),
             (TextPosition{first, static_cast<std::size_t>(log.horizontalScrollBar()->value())}));
    // Typing at the end of the long line makes that line, and only it, text.
    log.SetCaret({first + 2, kLong});
    QTest::keyClicks(&log, QStringLiteral("Z"));
    QCOMPARE(log.Document().Length(first + 2), kLong + 1);
    std::u16string tail;
    // Asks for ten units from two before the old end and gets three: two generated ones and the
    // typed "Z".
    log.Document().AppendText(first + 2, kLong - 2, 10, tail);
    QVERIFY(tail == GeneratedLines::Expected(2, kLong - 2, 2) + u"Z");
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{1});
    QCOMPARE(log.Document().Length(first), kHuge);
  }

  void aSelectionTooLargeToHoldIsNotCopied() {
    UiFixture ui;
    LogView& log = CopyAllOfAHugeLine(ui);
    QCOMPARE(Clipboard(), QStringLiteral("before"));
    // Deleting it all needs no text of it.
    QTest::keyClick(&log, Qt::Key_Delete);
    // As with any deletion of the whole text, one empty line is left for the caret.
    QCOMPARE(log.Document().LineCount(), std::size_t{1});
    QCOMPARE(log.Document().Length(0), std::size_t{0});
  }

  void aFailureInAHandlerIsShownAndGoesNoFurther() {
    UiFixture ui;
    FailingLogView pane;
    // The guard runs the pane's handler inside the main window's RunHandler, which turns the
    // exception into a message. The pane is declared after the fixture and so is destroyed first,
    // and its guard does not outlive the reference it holds.
    pane.SetHandlerGuard(
        [&](const std::function<void()>& handler) { ui.Main().RunHandler(&pane, handler); });
    QTest::keyClick(&pane, Qt::Key_A);
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.front().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(ui.messages.front().text, QStringLiteral("Out of memory."));
  }

  void undoAndRedoStepThroughTypingDeletingAndPastingAcrossLazyLines() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Log();
    const auto lines = std::make_shared<GeneratedLines>(std::vector<std::size_t>{kHuge, 3, kHuge});
    log.AppendBatch(lines);
    const std::size_t huge = log.Document().LineCount() - 3;
    // Each state is kept as one string of outlines, so the undo and redo loops can compare whole
    // documents without holding a huge line.
    QStringList states{Outline(log.Document()).join('|')};
    lines->ResetCount();

    log.SetCaret({1, 2});
    // Letters typed one after the other count as one undo step, which is why four undos are enough
    // for all the edits below.
    QTest::keyClicks(&log, QStringLiteral("abc"));  // one step
    states << Outline(log.Document()).join('|');
    log.SetCaret({huge, kHuge / 2});
    log.SetCaret({huge + 2, 7}, true);
    // Joins the first half of one huge line with the other from column 7 on; the short line
    // between them disappears.
    QTest::keyClick(&log, Qt::Key_Delete);  // from the middle of one huge line into the other
    states << Outline(log.Document()).join('|');
    QGuiApplication::clipboard()->setText(QStringLiteral("P\nQ"));
    log.SetCaret({0, 1});
    log.SetCaret({huge, 3}, true);
    // Replaces everything from column 1 of the first line to column 3 of the huge one with "P", a
    // break and "Q". The caret ends behind the "Q", which the Backspace below removes.
    QTest::keyClick(&log, Qt::Key_V, Qt::ControlModifier);  // over lines up to the huge one
    states << Outline(log.Document()).join('|');
    QTest::keyClick(&log, Qt::Key_Backspace);
    states << Outline(log.Document()).join('|');
    QCOMPARE(states.size(), 5);
    // removeDuplicates works on a copy and returns how many entries it dropped; 0 means that no
    // two states are equal, so a step that did nothing could not pass unseen.
    QCOMPARE(QStringList(states).removeDuplicates(), 0);  // every edit changed the text

    for (int step = 4; step > 0; --step) {
      QVERIFY(log.CanUndo());
      QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
      // After undoing edit number "step" the text must be the state recorded before it: the first
      // round goes from state 4 to state 3.
      QCOMPARE(Outline(log.Document()).join('|'), states.at(step - 1));
    }
    QVERIFY(!log.CanUndo());
    QCOMPARE(log.Document().EditedLineCount(), std::size_t{0});  // the Open's text again
    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);       // nothing more to undo
    QCOMPARE(Outline(log.Document()).join('|'), states.at(0));

    const QList<QKeyCombination> redoKeys{Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y};
    for (int step = 1; step <= 4; ++step) {
      // Odd steps use Ctrl+Y and even ones Ctrl+Shift+Z, so both shortcuts are tried twice.
      const QKeyCombination keys = redoKeys.at(step % 2);
      QTest::keyClick(&log, keys.key(), keys.keyboardModifiers());
      QCOMPARE(Outline(log.Document()).join('|'), states.at(step));
    }
    QVERIFY(!log.CanRedo());
    // Editing and undoing never turned a huge line into text: only the outlines read them.
    QVERIFY(lines->UnitsRead() < 100 * 20 * 10);

    // A new edit after an undo drops what could be redone.
    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(&log, QStringLiteral("n"));
    QVERIFY(!log.CanRedo());
  }

  void theContextMenuOffersTheEditsThatCanBeMade() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Log();
    const QStringList lines = ui.LogLines();
    // Paste is offered in the lists below because the clipboard holds text.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    auto enabled = [&log] {
      // Builds a fresh menu on each call, because a menu shows which edits were possible when it
      // was created.
      std::unique_ptr<QMenu> menu = log.CreateContextMenu();
      QStringList on;
      for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled()) on << action->text().remove('&');
      return on;
    };
    QCOMPARE(enabled(), (QStringList{"Paste", "Select All", "Save log…"}));
    log.SetCaret({0, 0});
    log.SetCaret({0, 4}, true);
    QCOMPARE(enabled(), (QStringList{"Cut", "Copy", "Paste", "Delete", "Select All", "Save log…"}));

    // The menu is kept in a variable because it owns the action triggered through it.
    std::unique_ptr<QMenu> menu = log.CreateContextMenu();
    MenuAction(*menu, QStringLiteral("Delete"))->trigger();
    QCOMPARE(ui.LogLines().first(), lines.first().mid(4));
    // The deletion leaves a step to undo and no selection, so Undo appears while Cut, Copy and
    // Delete drop out.
    QCOMPARE(enabled(), (QStringList{"Undo", "Paste", "Select All", "Save log…"}));
    menu = log.CreateContextMenu();
    MenuAction(*menu, QStringLiteral("Undo"))->trigger();
    QCOMPARE(ui.LogLines(), lines);
    // The undo brings back the text but not the selection, so Cut and Copy stay disabled.
    QCOMPARE(enabled(), (QStringList{"Redo", "Paste", "Select All", "Save log…"}));

    menu = log.CreateContextMenu();
    MenuAction(*menu, QStringLiteral("Save log"))->trigger();
    QCOMPARE(ui.saveDialogsRun, 1);  // cancelled: nothing written
  }

  void theCaretBlinksWhileThePaneHasTheFocus() {
    UiFixture ui;
    OpenSmall(ui);
    LogView& log = *ui.Log();
    QVERIFY(QTest::qWaitForWindowActive(&ui.Main()));
    // The focus arrives only once the window is active, and the blinking belongs to the focused
    // pane.
    QTRY_VERIFY(log.hasFocus());
    // Waiting first for a hidden and then for a shown caret proves both halves of the blink,
    // whichever one the test starts in.
    QTRY_VERIFY_WITH_TIMEOUT(!log.CaretShown(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(log.CaretShown(), 3000);
    // A key shows it at once.
    QTRY_VERIFY_WITH_TIMEOUT(!log.CaretShown(), 3000);
    QTest::keyClick(&log, Qt::Key_Right);
    // Checked once and without waiting: the key itself has to show the caret, not the next turn of
    // the blink.
    QVERIFY(log.CaretShown());
  }

  void aCopyTooLargeForTheClipboardOffersToSaveTheLog() {
    UiFixture ui;
    LogView& log = CopyAllOfAHugeLine(ui);
    QCOMPARE(ui.saveOffers.size(), std::size_t{1});
    QCOMPARE(ui.saveOffers.front().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    // The offer names the limit, so the user can see why the copy was refused.
    QVERIFY(ui.saveOffers.front().text.contains(QString::number(LogView::kMaxCopyLength)));
    QCOMPARE(Clipboard(), QStringLiteral("before"));
    QCOMPARE(ui.saveDialogsRun, 0);  // the offer was declined
    // Cut says the same and deletes nothing; taking the offer runs the save dialog.
    ui.takeSaveOffer = true;
    const std::size_t lines = log.Document().LineCount();
    // The selection from Ctrl+A is still there, so Cut runs into the same limit as the copy before
    // it.
    QTest::keyClick(&log, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(ui.saveOffers.size(), std::size_t{2});
    // Cut may delete only what it has put on the clipboard; otherwise the text would be lost.
    QCOMPARE(log.Document().LineCount(), lines);
    QCOMPARE(ui.saveDialogsRun, 1);
  }

  void aSavedLogHoldsTheDumpsLogWithTheUsersEdits() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    // Written to a named file, since both the main window and the dump program have to read the
    // same dictionary.
    const QString dictionary = ui.WriteFile(SmallDictionary(), QStringLiteral("saved"));
    ui.ChooseNext(dictionary);
    ui.Main().OpenFile();
    LogView& log = *ui.Log();
    log.setFocus();
    log.SetCaret({2, 5});
    log.InsertText(QStringLiteral("Ж😀"), true);  // as typed
    log.SetCaret({0, 3});
    QTest::keyClick(&log, Qt::Key_Return);

    QProcess dump;
    // The dump program is expected in the same folder as the test's own executable.
    dump.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vorlex-dump"),
               {QStringLiteral("--json"), dictionary});
    QVERIFY(dump.waitForFinished(30000));
    QCOMPARE(dump.exitCode(), 0);
    QStringList expected;
    for (const QJsonValue& line : QJsonDocument::fromJson(dump.readAllStandardOutput())
                                      .object()
                                      .value(QStringLiteral("log"))
                                      .toArray())
      expected << line.toString();
    // Output that is not valid JSON would give an empty list, so the size is checked before lines
    // are picked out of it.
    QVERIFY(expected.size() > 10);
    expected[2].insert(5, QStringLiteral("Ж😀"));
    expected.insert(1, expected.at(0).mid(3));
    expected[0].truncate(3);

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("log.txt"));
    ui.SaveNext(saved);
    ui.Main().SaveLog();
    QVERIFY(ui.messages.empty());
    QCOMPARE(FileLines(saved), expected);
    // The log must be the only file in the folder, with no helper file of the save left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.txt")});
  }

  void aFailedSaveKeepsTheEarlierFileAndSaysWhy() {
    UiFixture ui;
    OpenSmall(ui);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("log.txt"));
    ui.SaveNext(saved);
    ui.Main().SaveLog();
    QVERIFY(ui.messages.empty());
    QFile savedFile(saved);
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = savedFile.readAll();
    savedFile.close();
    // The earlier log has to be longer than the limit of 200 set below; a shorter one could be
    // written in full and the save would not fail.
    QVERIFY(earlier.size() > 200);

    // A file size limit stands in for a full disk, over the earlier file and a new one; a path
    // through a file cannot hold the log at all.
    const QString fresh = folder.filePath(QStringLiteral("fresh.txt"));
    // Uses an existing file as if it were a folder, so the target cannot even be created.
    const QString underAFile = saved + QStringLiteral("/log.txt");
    const QList<QPair<QString, QString>> cases = {
        {saved, QStringLiteral("File too large")},
        {fresh, QStringLiteral("File too large")},
        {underAFile, QStringLiteral("Not a directory")},
    };
    for (const auto& [target, reason] : cases) {
      ui.SaveNext(target);
      // The limit encloses just the save, so the test's own reading and checking run without it.
      WithFileSizeLimit(200, [&ui] { ui.Main().SaveLog(); });
      QCOMPARE(ui.messages.size(), std::size_t{1});
      QCOMPARE(ui.messages.back().text, QStringLiteral("Cannot write %1: %2.").arg(target, reason));
      QCOMPARE(ui.messages.back().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
      // Cleared so that each target must produce exactly one message of its own.
      ui.messages.clear();
    }
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    QCOMPARE(savedFile.readAll(), earlier);
    // Hidden files are listed too, so a partly written file under a dotted name would also be
    // noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("log.txt")});
  }

  void aCancelledSaveLeavesNoFile() {
    UiFixture ui;
    OpenSmall(ui);
    const vorlex::ui::LogDocument& document = ui.Log()->Document();
    QTemporaryDir folder;
    const QString fresh = folder.filePath(QStringLiteral("fresh.txt"));
    int asked = 0;
    const auto cancel = [&asked](std::uint64_t written, std::uint64_t total) {
      ++asked;
      // Returning false stops the writing. This lets the first half through, so the save is
      // cancelled with part of the log already written.
      return written < total / 2;
    };
    // A cancelled save is reported by the return value, while a failed one throws, as the last
    // check shows.
    QVERIFY(!vorlex::ui::LogFileWriter::Write(document, fresh, cancel));
    QVERIFY(asked > 0);
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // An older file of that name stays as it was.
    const QString older = folder.filePath(QStringLiteral("older.txt"));
    {
      // The inner block closes the file before the writer is given the same name.
      QFile file(older);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("old\n");
    }
    QVERIFY(!vorlex::ui::LogFileWriter::Write(document, older, cancel));
    QCOMPARE(FileLines(older), QStringList{QStringLiteral("old")});
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("older.txt")});
    // A file that cannot be written is an error with the system's message.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             vorlex::ui::LogFileWriter::Write(
                                 document, folder.filePath(QStringLiteral("no/such/folder.txt"))));
  }
};

}  // namespace

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
