// The log pane edits whole characters: the caret, Backspace, Delete and selections step over a
// surrogate pair or a letter with its combining marks at once, in typed text, in the trace's own
// lines and where the two meet. The horizontal range follows the longest line left.

#include <QScrollBar>
#include <QTest>

#include "GeneratedLines.h"
#include "log/LogView.h"

using vorlex::ui::LogView;
using vorlex::ui::TextPosition;
using vorlex::ui::testing::GeneratedLines;

namespace {

// Drives a bare LogView, with no main window around it, by key clicks and reads back the line's
// text, the caret and the selection. Press maps a key's name to a click, so a table row can spell
// a whole key sequence as text. Columns count UTF-16 units: an emoji takes two places and a
// combining acute one, and the expected carets are worked out on that basis. The last two tests
// use GeneratedLines to see how much of a huge line is read and how the horizontal scroll bar
// follows the longest line.
void Press(LogView& log, const QString& key) {
  static const QMap<QString, QKeyCombination> keys{{"Left", Qt::Key_Left},
                                                   {"Right", Qt::Key_Right},
                                                   {"Backspace", Qt::Key_Backspace},
                                                   {"Delete", Qt::Key_Delete},
                                                   {"Shift+Left", Qt::SHIFT | Qt::Key_Left},
                                                   {"Shift+Right", Qt::SHIFT | Qt::Key_Right},
                                                   {"Ctrl+Left", Qt::CTRL | Qt::Key_Left},
                                                   {"Ctrl+Right", Qt::CTRL | Qt::Key_Right}};
  // A misspelt name in a table row fails here; keys.value would otherwise return a default
  // combination for it. The macro returns from Press only, so the calling test goes on to its next
  // key.
  QVERIFY2(keys.contains(key), qPrintable(key));
  QTest::keyClick(&log, keys.value(key).key(), keys.value(key).keyboardModifiers());
}

}  // namespace

class LogCharactersTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty "typed" column means that nothing is inserted, so the keys then work on the line
  // exactly as it was appended.
  void theCaretAndDeletionStepOverWholeCharacters_data() {
    QTest::addColumn<QString>("line");   // the analysis' line
    QTest::addColumn<int>("at");         // where the user types into it
    QTest::addColumn<QString>("typed");  // what the user types there
    QTest::addColumn<int>("from");       // where the caret is put then
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");  // the line after the keys
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");

    const QString emoji = QStringLiteral("😀");  // a surrogate pair
    const QString acute = QStringLiteral("\u0301");
    // The letters take places 0 to 2 and the pair 3 and 4, so the caret starts at 5, behind the
    // pair, and one step must bring it to 3.
    QTest::newRow("left over a typed pair") << "abcdef" << 3 << emoji << 5 << "Left"
                                            << "abc" + emoji + "def" << 3 << "";
    QTest::newRow("right over a typed pair") << "abcdef" << 3 << emoji << 3 << "Right"
                                             << "abc" + emoji + "def" << 5 << "";
    QTest::newRow("backspace takes the whole pair") << "abcdef" << 3 << emoji << 5 << "Backspace"
                                                    << "abcdef" << 3 << "";
    QTest::newRow("delete takes the whole pair") << "abcdef" << 3 << emoji << 3 << "Delete"
                                                 << "abcdef" << 3 << "";
    // A is at 0, the pair at 1 and 2, B at 3. Left goes from 4 to 3, and Backspace then removes
    // both halves and leaves the caret at 1.
    QTest::newRow("left then backspace in A, pair, B")
        << "" << 0 << "A" + emoji + "B" << 4 << "Left,Backspace"
        << "AB" << 1 << "";
    QTest::newRow("shift+left selects the whole pair")
        << "abcdef" << 3 << emoji << 5 << "Shift+Left"
        << "abc" + emoji + "def" << 3 << emoji;
    // The first step takes "c" and ends at 3; the second has to pass over place 4 and end at 5.
    QTest::newRow("a selection never ends between the halves")
        << "abcdef" << 3 << emoji << 2 << "Shift+Right,Shift+Right"
        << "abc" + emoji + "def" << 5 << "c" + emoji;
    // The "c" at 2 belongs to the appended line and the mark at 3 to the typed text, yet they form
    // one character, so Left from 4 goes to 2.
    QTest::newRow("a typed mark joins the trace's letter before it")
        << "abcdef" << 3 << acute << 4 << "Left"
        << "abc" + acute + "def" << 2 << "";
    QTest::newRow("backspace takes the trace's letter with the typed mark")
        << "abcdef" << 3 << acute << 4 << "Backspace"
        << "abdef" << 2 << "";
    QTest::newRow("delete at the seam takes letter and mark")
        << "abcdef" << 3 << acute << 2 << "Delete"
        << "abdef" << 2 << "";
    // The letter at 1 with its marks at 2 and 3 is one step, to 4; the second step passes "f" and
    // ends at 5.
    QTest::newRow("marks in the trace's own line")
        << "ae" + acute + acute + "f" << 0 << "" << 1 << "Right,Right"
        << "ae" + acute + acute + "f" << 5 << "";
    QTest::newRow("delete of a letter with two marks in the trace's line")
        << "ae" + acute + acute + "f" << 0 << "" << 1 << "Delete"
        << "af" << 1 << "";
    // Left goes from 4 to 3 over the typed "y", then to 1 over the pair; Backspace removes the "x"
    // before it.
    QTest::newRow("a pair in the trace's line, typed text after it")
        << "x" + emoji << 3 << "y" << 4 << "Left,Left,Backspace" << emoji + "y" << 0 << "";
    // With the pair at 2 and 3 the blank moves to 4, so the next word starts at 5.
    QTest::newRow("ctrl+right goes to the next word") << "ab cd" << 2 << emoji << 0 << "Ctrl+Right"
                                                      << "ab" + emoji + " cd" << 5 << "";
    QTest::newRow("ctrl+left goes to the start of the word")
        << "ab cd" << 0 << "" << 5 << "Ctrl+Left"
        << "ab cd" << 3 << "";
  }
  void theCaretAndDeletionStepOverWholeCharacters() {
    QFETCH(QString, line);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(int, from);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, selected);
    LogView log;
    log.AppendLine(line.toStdU16String());
    if (!typed.isEmpty()) {
      log.SetCaret({0, static_cast<std::size_t>(at)});
      log.InsertText(typed, true);
    }
    // Inserting moves the caret, so the row's starting place is set afterwards and is a column of
    // the text with the insertion in it.
    log.SetCaret({0, static_cast<std::size_t>(from)});
    for (const QString& key : keys.split(QLatin1Char(','))) Press(log, key);
    QCOMPARE(QString::fromStdU16String(log.Document().Text(0)), text);
    QCOMPARE(log.Caret(), (TextPosition{0, static_cast<std::size_t>(caret)}));
    QCOMPARE(log.SelectedText(), selected);
  }

  void aPlaceBetweenTheHalvesOfAPairIsTakenAsTheOneBeforeIt() {
    LogView log;
    log.AppendLine(u"a\U0001F600b");
    log.SetCaret({0, 2});
    // The pair fills places 1 and 2, so place 2 would split it and the caret goes to 1.
    QCOMPARE(log.Caret(), (TextPosition{0, 1}));
    // Extending keeps the corrected place 1 as the other end, so the selection holds the whole
    // emoji and the "b".
    log.SetCaret({0, 4}, true);
    QCOMPARE(log.SelectedText(), QStringLiteral("😀b"));
  }

  void aStepInAHugeLineReadsOnlyAroundTheCaret() {
    LogView log;
    const auto lines =
        std::make_shared<GeneratedLines>(std::vector<std::size_t>{std::size_t{1} << 30});
    log.AppendBatch(lines);
    log.SetCaret({0, std::size_t{1} << 29});
    // Counting starts after the caret is placed, so the limit below covers just the three key
    // presses.
    lines->ResetCount();
    QTest::keyClick(&log, Qt::Key_Right);
    QTest::keyClick(&log, Qt::Key_Backspace);
    QTest::keyClick(&log, Qt::Key_Left);
    // Right goes to 2^29 + 1, Backspace back to 2^29 with one unit less in the line, and Left to
    // 2^29 - 1.
    QCOMPARE(log.Caret(), (TextPosition{0, (std::size_t{1} << 29) - 1}));
    QCOMPARE(log.Document().Length(0), (std::size_t{1} << 30) - 1);
    QVERIFY(lines->UnitsRead() < 1000);
  }

  void theHorizontalRangeFollowsTheLongestLineLeft() {
    LogView log;
    log.resize(400, 200);
    // Over two thousand lines, so that the longest ones lie inside stretches of lines.
    std::vector<std::size_t> lengths(3000);
    // Lengths run from 0 to 96 over and over, so 96 is the longest once the two lines set below
    // are gone.
    for (std::size_t line = 0; line < lengths.size(); ++line) lengths[line] = line % 97;
    lengths[1500] = 100000;
    lengths[2900] = 5000;
    log.AppendBatch(std::make_shared<GeneratedLines>(lengths));
    QScrollBar& sideways = *log.horizontalScrollBar();
    const int page = sideways.pageStep();
    // The range is one column more than the longest line, less the columns in view, and 0 when
    // everything fits.
    auto rangeFor = [page](std::size_t longest) {
      return std::max(0, static_cast<int>(longest) + 1 - page);
    };
    QCOMPARE(sideways.maximum(), rangeFor(100000));
    // Scrolls to the far right, so that the shorter range after the deletion has to pull the value
    // back with it.
    sideways.setValue(sideways.maximum());

    log.SetCaret({1500, 0});
    // Column 0 of the next line as the end takes in the line break too, so the line disappears
    // instead of staying behind empty.
    log.SetCaret({1501, 0}, true);
    QTest::keyClick(&log, Qt::Key_Delete);
    QCOMPARE(log.Document().MaxLength(), std::size_t{5000});
    QCOMPARE(sideways.maximum(), rangeFor(5000));
    QVERIFY(sideways.value() <= sideways.maximum());

    log.SetCaret({2899, 0});
    log.SetCaret({2900, 0}, true);
    QTest::keyClick(&log, Qt::Key_Delete);
    QCOMPARE(log.Document().MaxLength(), std::size_t{96});
    QCOMPARE(sideways.maximum(), rangeFor(96));

    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
    // Two undos bring back both deleted lines, and the range has to grow again with them.
    QCOMPARE(sideways.maximum(), rangeFor(100000));

    // Select all and type: one short line is left.
    QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&log, QStringLiteral("x"));
    QCOMPARE(log.Document().MaxLength(), std::size_t{1});
    QCOMPARE(sideways.maximum(), 0);
  }
};

QTEST_MAIN(LogCharactersTest)
#include "LogCharactersTest.moc"
