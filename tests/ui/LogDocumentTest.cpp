// The log's text with the user's edits over the analysis' lines.

#include <QTest>
#include <memory>

#include "GeneratedLines.h"
#include "log/LogDocument.h"

using vorlex::LogStore;
using vorlex::ui::LogDocument;
using vorlex::ui::TextPosition;
using vorlex::ui::testing::GeneratedLines;

namespace {

// Exercises LogDocument on its own, without a widget: a LogStore supplies the lines, the document
// lays edits over them, and the tests read back texts, positions and counts. The Log struct fills
// the store and then resets the document, which is the state a test starts from. Lengths passed to
// Log become GeneratedLines behind the three short lines; they count the units read from them,
// which shows whether an edit left a huge line unread.
constexpr std::size_t kHuge = std::size_t{1} << 30;  // a line of a billion characters

// A store of three finished lines followed by a batch of generated ones.
struct Log {
  // Without lengths the pointer "lines" stays null, so a test may use it only after passing some.
  explicit Log(std::vector<std::size_t> generated = {}) {
    store.AppendLine(u"first");
    store.AppendLine(u"second");
    store.AppendLine(u"third");
    if (!generated.empty()) {
      lines = std::make_shared<GeneratedLines>(std::move(generated));
      store.AppendBatch(lines);
    }
    // The document member is built before this body appends anything, so it has to take in the
    // store's lines now.
    document.Reset();
  }
  // Turns every line into text, so it is meant for logs without a kHuge line.
  QStringList Texts() const {
    QStringList texts;
    for (std::size_t line = 0; line < document.LineCount(); ++line)
      texts << QString::fromStdU16String(document.Text(line));
    return texts;
  }
  // Has to stand before "document": members are initialised in the order of declaration, and the
  // document's initialiser uses the store.
  LogStore store;
  std::shared_ptr<GeneratedLines> lines;
  LogDocument document{store};
};

}  // namespace

class LogDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void insertEditsOnlyTheLineTypedInto() {
    Log log;
    const TextPosition end = log.document.Insert({1, 3}, u"XY");
    // Insert returns the place just behind the new text: column 3 plus two characters.
    QCOMPARE(end, (TextPosition{1, 5}));
    QCOMPARE(log.Texts(), (QStringList{"first", "secXYond", "third"}));
    QCOMPARE(log.document.EditedLineCount(), std::size_t{1});
  }

  void insertWithLineBreaksSplitsTheLine() {
    Log log;
    const TextPosition end = log.document.Insert({1, 3}, u"A\nB\nC");
    QCOMPARE(end, (TextPosition{3, 1}));
    QCOMPARE(log.Texts(), (QStringList{"first", "secA", "B", "Cond", "third"}));
    // A new line at the very end and at the very start.
    log.document.Insert(log.document.End(), u"\n");
    log.document.Insert({0, 0}, u"\n");
    QCOMPARE(log.Texts(), (QStringList{"", "first", "secA", "B", "Cond", "third", ""}));
  }

  void removeJoinsLinesAndDropsTheOnesBetween_data() {
    QTest::addColumn<TextPosition>("from");
    QTest::addColumn<TextPosition>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("within a line")
        << TextPosition{1, 1} << TextPosition{1, 4} << QStringList{"first", "snd", "third"};
    // The range from the end of one line to the start of the next holds the line break alone.
    QTest::newRow("a line break") << TextPosition{0, 5} << TextPosition{1, 0}
                                  << QStringList{"firstsecond", "third"};
    QTest::newRow("across three lines")
        << TextPosition{0, 2} << TextPosition{2, 3} << QStringList{"fird"};
    // Removing everything leaves one empty line, not a document without lines.
    QTest::newRow("everything") << TextPosition{0, 0} << TextPosition{2, 5} << QStringList{""};
    // Ends in the wrong order are not swapped; the call changes nothing.
    QTest::newRow("backwards is nothing")
        << TextPosition{2, 0} << TextPosition{1, 0} << QStringList{"first", "second", "third"};
    // The end {9, 9} is taken as the end of the last line, so "ird" goes and "th" stays.
    QTest::newRow("beyond the end is clipped")
        << TextPosition{2, 2} << TextPosition{9, 9} << QStringList{"first", "second", "th"};
  }
  void removeJoinsLinesAndDropsTheOnesBetween() {
    QFETCH(TextPosition, from);
    QFETCH(TextPosition, to);
    QFETCH(QStringList, expected);
    Log log;
    log.document.Remove(from, to);
    QCOMPARE(log.Texts(), expected);
  }

  void longLinesAreReadOnlyWhereAsked() {
    Log log({kHuge, 10, kHuge});
    QCOMPARE(log.document.LineCount(), std::size_t{6});
    QCOMPARE(log.document.Length(3), kHuge);
    QCOMPARE(log.document.MaxLength(), kHuge);
    std::u16string slice;
    // Asks for 100 units where 5 are left and must get just those 5.
    log.document.AppendText(3, kHuge - 5, 100, slice);
    QVERIFY(slice == GeneratedLines::Expected(0, kHuge - 5, 5));
    // Deleting from the middle of one huge line to the middle of the other reads nothing: the
    // head and the tail kept stay slices of their store lines, the short line between is dropped
    // unread.
    log.lines->ResetCount();
    log.document.Remove({3, 4}, {5, kHuge - 3});
    QCOMPARE(log.lines->UnitsRead(), std::size_t{0});
    QCOMPARE(log.document.LineCount(), std::size_t{4});
    QVERIFY(log.document.Text(3) ==
            GeneratedLines::Expected(0, 0, 4) + GeneratedLines::Expected(2, kHuge - 3, 3));
    QCOMPARE(log.document.EditedLineCount(), std::size_t{1});
  }

  void distanceStopsCountingAtTheLimit() {
    Log log({kHuge, kHuge, kHuge});
    const TextPosition end = log.document.End();
    QCOMPARE(log.document.Distance({0, 0}, {2, 3}, 1000), std::uint64_t{6 + 7 + 3});
    // One more than the limit stands for any longer distance, so the caller learns that it is
    // exceeded without a full count.
    QCOMPARE(log.document.Distance({0, 0}, end, 1000), std::uint64_t{1001});
    QCOMPARE(log.document.Distance(end, {0, 0}, 1000), std::uint64_t{0});
  }

  void piecesOfARangeJoinLinesWithLineBreaks() {
    Log log({70000});
    std::u16string text;
    std::size_t pieces = 0;
    log.document.ForEachPiece({1, 2}, {3, 69999}, [&](std::u16string_view piece) {
      text.append(piece);
      ++pieces;
    });
    QVERIFY(text == u"cond\nthird\n" + GeneratedLines::Expected(0, 0, 69999));
    QVERIFY(pieces > 4);  // the long line came in pieces, not as one text
  }

  void linesAppendedLaterFollowTheEdits() {
    Log log;
    log.document.Insert({2, 5}, u"!");
    log.store.AppendLine(u"fourth");
    // The document has to be told that the store has grown; it then shows the new line and keeps
    // the edit, while Reset further down drops the edit.
    log.document.StoreGrew();
    QCOMPARE(log.Texts(), (QStringList{"first", "second", "third!", "fourth"}));
    log.document.Reset();
    QCOMPARE(log.Texts(), (QStringList{"first", "second", "third", "fourth"}));
    QCOMPARE(log.document.EditedLineCount(), std::size_t{0});
  }

  void typingIntoAnEmptyLogStartsItsFirstLine() {
    LogStore store;
    LogDocument document(store);
    document.Reset();
    QCOMPARE(document.LineCount(), std::size_t{0});
    // An empty log has no valid place, so {5, 5} is taken as its start; the second line then ends
    // at column 2.
    QCOMPARE(document.Insert({5, 5}, u"ab\ncd"), (TextPosition{1, 2}));
    QCOMPARE(document.LineCount(), std::size_t{2});
    QVERIFY(document.Text(1) == u"cd");
  }
};

// No application object is created, since the document needs neither windows nor an event loop.
QTEST_APPLESS_MAIN(LogDocumentTest)
#include "LogDocumentTest.moc"
