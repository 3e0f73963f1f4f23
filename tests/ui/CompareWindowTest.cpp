// The compare window: "Compare with…" reads a second dictionary and opens the window with the
// counts, the header fields side by side and the differences, filtered by the toggles; a
// double-click shows a record's bytes in both hex windows; the word list's find bar narrows the
// differences together with the toggles; a second file that cannot be read is refused with a
// message naming it, and the main window keeps its dictionary.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "ComparePairs.h"
#include "UiFixture.h"
#include "compare/CompareWindow.h"
#include "compare/DifferenceModel.h"
#include "wordlist/FindBar.h"

using namespace vorlex;
using namespace vorlex::ui;
using namespace vorlex::ui::testing;
using vorlex::testing::ComparePairs;
using vorlex::testing::DictionaryPair;

namespace {

DictionaryPair Pair(const std::string& name) {
  for (DictionaryPair& pair : ComparePairs())
    if (pair.name == name) return pair;
  qFatal("No pair %s", name.c_str());
}

// Opens the pair's A in the main window and compares it with its B.
CompareWindow* Compare(UiFixture& ui, const DictionaryPair& pair) {
  ui.Open(pair.a, QStringLiteral("phoneA"));
  ui.ChooseNext(ui.WriteFile(pair.b, QStringLiteral("phoneB")));
  ui.Named<QAction>("compareAction")->trigger();
  return ui.Main().Comparison();
}

// A column of the shown differences, top to bottom.
QStringList Column(CompareWindow& window, int column) {
  QStringList texts;
  const DifferenceModel& model = window.Differences();
  for (int row = 0; row < model.rowCount(); ++row)
    texts << model.index(row, column).data().toString();
  return texts;
}

QStringList Changes(CompareWindow& window) {
  return Column(window, DifferenceModel::kChangeColumn);
}

QStringList Words(CompareWindow& window) {
  return Column(window, 1 + kColumnDecoded);
}

void Click(CompareWindow& window, const char* toggle) {
  Named<QCheckBox>(window, toggle)->click();
}

// The hex digits of the selected bytes, without the line breaks and offsets between lines.
QString SelectedBytes(const HexView& memo) {
  QString text = memo.SelectedText();
  text.replace(QRegularExpression(QStringLiteral("\\n[0-9A-F]+: ")), QStringLiteral(" "));
  return text.simplified();
}

}  // namespace

class CompareWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  // The find bar remembers its mode in the program's settings: this run keeps its own.
  void initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
  }

  void theCountsAndTheDifferencesOfEachPair_data() {
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("differingFields");
    QTest::newRow("identical") << "identical"
                               << "0 removed, 0 added, 0 changed, 8 same" << QStringList()
                               << QStringList() << QStringList();
    QTest::newRow("added") << "added-in-block-5"
                           << "0 removed, 1 added, 0 changed, 8 same" << QStringList{"added"}
                           << QStringList{"lemon"}
                           << QStringList{"block-offset-6", "block-offset-7", "block-offset-8",
                                          "block-offset-9", "block-offset-10"};
    QTest::newRow("duplicate") << "duplicate-removed-once"
                               << "1 removed, 0 added, 1 changed, 6 same"
                               << QStringList{"changed", "removed"} << QStringList{"fig", "fig"}
                               << QStringList{"block-offset-5", "block-offset-6",
                                              "block-offset-7", "block-offset-8",
                                              "block-offset-9", "block-offset-10"};
    QTest::newRow("symbols") << "symbols-reordered"
                             << "0 removed, 0 added, 0 changed, 8 same" << QStringList()
                             << QStringList() << QStringList{"symbols"};
  }
  void theCountsAndTheDifferencesOfEachPair() {
    QFETCH(QString, pair);
    QFETCH(QString, counts);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, words);
    QFETCH(QStringList, differingFields);
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair(pair.toStdString()));
    QVERIFY(window && window->isVisible());
    QVERIFY(ui.messages.empty());
    QCOMPARE(Named<QLabel>(*window, "compareCounts")->text(), counts);
    QCOMPARE(Changes(*window), changes);
    QCOMPARE(Words(*window), words);
    // Every header field is listed, A beside B; the differing ones are marked.
    auto* fields = Named<QTableWidget>(*window, "compareFields");
    QCOMPARE(fields->rowCount(), 28);  // 4 values, 10 block offsets, 12 bases, count, symbols
    QStringList marked;
    for (int row = 0; row < fields->rowCount(); ++row) {
      const bool differs = fields->item(row, 1)->text() != fields->item(row, 2)->text();
      QCOMPARE(fields->item(row, 0)->font().bold(), differs);
      if (differs) marked << fields->item(row, 0)->text();
    }
    QCOMPARE(marked, differingFields);
    QVERIFY(window->windowTitle().contains(QStringLiteral("wdb.t9 (phoneA)")));
    QVERIFY(window->windowTitle().contains(QStringLiteral("wdb.t9 (phoneB)")));
  }

  void aChangedPairShowsBothValuesOfWhatDiffers() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("unknown-changed"));
    QVERIFY(window);
    QCOMPARE(Changes(*window), QStringList{"changed"});
    QCOMPARE(Column(*window, 1 + kColumnUnknown), QStringList{"02 00 \u2192 02 EE"});
    QCOMPARE(Column(*window, 1 + kColumnX), QStringList{"0"});  // the same in both
  }

  void theTogglesChooseTheChangesShown() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("duplicate-removed-once"));
    QVERIFY(window);
    Click(*window, "removedToggle");
    QCOMPARE(Changes(*window), QStringList{"changed"});
    Click(*window, "changedToggle");
    QCOMPARE(Changes(*window), QStringList());
    // "All" brings back every kind and the same pairs, in A's order.
    Click(*window, "allToggle");
    QVERIFY(Named<QCheckBox>(*window, "removedToggle")->isChecked());
    QCOMPARE(Words(*window),
             (QStringList{"apple", "berry", "cherry", "date", "fig", "grape", "fig", "kiwi"}));
    QCOMPARE(Changes(*window).count(QStringLiteral("same")), 6);
    // Taking a kind away leaves "All" and the same pairs.
    Click(*window, "addedToggle");
    QVERIFY(!Named<QCheckBox>(*window, "allToggle")->isChecked());
    QCOMPARE(Changes(*window), (QStringList{"changed", "removed"}));
  }

  void theFindBarNarrowsTheDifferencesWithTheToggles() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("duplicate-removed-once"));
    QVERIFY(window);
    auto* findAction = Named<QAction>(*window, "findAction");
    QCOMPARE(findAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));  // as in the main list
    findAction->trigger();
    auto* bar = Named<FindBar>(*window, "findBar");
    QVERIFY(bar->isVisibleTo(window));
    Click(*window, "allToggle");
    bar->findEdit->setText(QStringLiteral("a"));
    DifferenceModel& model = window->Differences();
    QCOMPARE(model.MatchCount(), 3);  // apple, date, grape
    QCOMPARE(bar->matchLabel->text(), QStringLiteral("1 of 3"));
    bar->onlyMatchingBox->click();
    QCOMPARE(Words(*window), (QStringList{"apple", "date", "grape"}));
    bar->findEdit->setText(QStringLiteral("ap"));  // narrows the last matches
    QCOMPARE(Words(*window), (QStringList{"apple", "grape"}));
    // The toggles choose among the matches: without the same pairs none is left.
    Click(*window, "changedToggle");
    QCOMPARE(Words(*window), QStringList());
    QCOMPARE(bar->matchLabel->text(), QStringLiteral("No match"));
    Click(*window, "allToggle");
    QCOMPARE(Words(*window), (QStringList{"apple", "grape"}));
    bar->findEdit->setText(QStringLiteral("fig"));
    QCOMPARE(Changes(*window), (QStringList{"changed", "removed"}));
    bar->onlyMatchingBox->click();
    QCOMPARE(Words(*window).size(), 8);
    QCOMPARE(model.MatchCount(), 2);
    // Esc ends the find: every difference of the kinds chosen, and no match.
    QTest::keyClick(bar->findEdit, Qt::Key_Escape);
    QVERIFY(!bar->isVisibleTo(window));
    QCOMPARE(model.MatchCount(), 0);
    QCOMPARE(Words(*window).size(), 8);
  }

  // A changed pair is found by the bytes of either side.
  void theFindBarFindsAChangedPairByTheBytesOfB() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("unknown-changed"));
    QVERIFY(window);
    Named<QAction>(*window, "findAction")->trigger();
    auto* bar = Named<FindBar>(*window, "findBar");
    bar->SetMode(FindMode::kBytes);
    for (const auto& [bytes, matches] : {std::pair{"02 00 00", 1}, {"02 EE 00", 1}, {"EE EE", 0}}) {
      bar->findEdit->setText(QLatin1String(bytes));
      QCOMPARE(window->Differences().MatchCount(), matches);
    }
    bar->SetMode(FindMode::kWords);
  }

  // Export writes the differences the list shows, in its order (the find bar's filter and a
  // sort applied), and refuses to write over either dictionary.
  void theExportWritesWhatTheListShowsAndSparesTheComparedFiles() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("duplicate-removed-once"));
    QVERIFY(window);
    Click(*window, "allToggle");
    Named<QAction>(*window, "findAction")->trigger();
    auto* bar = Named<FindBar>(*window, "findBar");
    bar->findEdit->setText(QStringLiteral("a"));
    bar->onlyMatchingBox->click();
    window->Differences().sort(1 + kColumnDecoded, Qt::DescendingOrder);
    QCOMPARE(Words(*window), (QStringList{"grape", "date", "apple"}));
    QTemporaryDir out;
    QString chosen = out.filePath(QStringLiteral("differences.tsv"));
    ui.Main().Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
      index = 0;
      return chosen;
    };
    auto* exportAction = Named<QAction>(*window, "exportDifferencesAction");
    exportAction->trigger();
    QFile exported(chosen);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QStringList words;
    for (const QByteArray& line : exported.readAll().split('\n')) {
      const QList<QByteArray> cells = line.split('\t');
      if (cells.size() > 1 && cells[0] != "change" && cells[0] != "field")
        words << QString::fromUtf8(cells[1]);
    }
    QCOMPARE(words, (QStringList{"grape", "date", "apple"}));

    const QString fileA = ui.Main().ExaminedFile();
    const QString fileB =
        QDir::cleanPath(QFileInfo(fileA).dir().filePath(QStringLiteral("../phoneB/wdb.t9")));
    QVERIFY(QFile::exists(fileB));
    for (const QString& compared : {fileA, fileB}) {
      QFile file(compared);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QByteArray before = file.readAll();
      file.close();
      chosen = compared;
      exportAction->trigger();
      QVERIFY(!ui.messages.empty());
      QVERIFY2(ui.messages.back().text.contains(
                   QStringLiteral("cannot be exported onto a file being compared")),
               qPrintable(ui.messages.back().text));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), before);
    }
    QCOMPARE(ui.messages.size(), std::size_t{2});
  }

  void aDoubleClickShowsTheRecordsBytesOfBothFiles() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("unknown-changed"));
    QVERIFY(window);
    auto* list = Named<QTableView>(*window, "differenceList");
    const QModelIndex first = list->model()->index(0, 1 + kColumnDecoded);
    list->setCurrentIndex(first);
    emit list->doubleClicked(first);
    // A's "berry" in the main hex window, its row current in the word list.
    QVERIFY(ui.Hex().isVisible());
    QCOMPARE(SelectedBytes(*ui.Hex().hexMemo), QStringLiteral("04 02 00 00 11 11 42 29"));
    QCOMPARE(ui.Column(kColumnNumber).value(ui.WordList()->currentIndex().row()),
             QStringLiteral("00003"));
    // B's in a hex window of its own; each caption names its file's folder.
    HexWindow* hexOfB = window->HexOfB();
    QVERIFY(hexOfB && hexOfB->isVisible());
    QCOMPARE(SelectedBytes(*hexOfB->hexMemo), QStringLiteral("04 02 EE 00 11 11 42 29"));
    QVERIFY(ui.Hex().windowTitle().endsWith(QStringLiteral("wdb.t9 (phoneA)")));
    QVERIFY(hexOfB->windowTitle().endsWith(QStringLiteral("wdb.t9 (phoneB)")));

    // An added record has no bytes in A: only B's window follows it.
    UiFixture other;
    CompareWindow* added = Compare(other, Pair("added-in-block-5"));
    QVERIFY(added);
    added->ShowDifferenceBytes(0);
    QVERIFY(!other.Hex().isVisible());
    QCOMPARE(SelectedBytes(*added->HexOfB()->hexMemo), QStringLiteral("04 00 00 00 00 0B 4C ED"));
  }

  void aSecondFileThatStopsEarlyIsComparedAsFarAsDecoded() {
    UiFixture ui;
    CompareWindow* window = Compare(ui, Pair("b-fails-in-block-4"));
    QVERIFY(window);
    QVERIFY(ui.messages.empty());
    QCOMPARE(Named<QLabel>(*window, "compareCounts")->text(),
             QStringLiteral("5 removed, 0 added, 0 changed, 3 same"));
    const QString situation = Named<QLabel>(*window, "compareSituation")->text();
    QVERIFY2(situation.contains(QStringLiteral("wdb.t9 (phoneB)")), qPrintable(situation));
    QVERIFY(situation.contains(QStringLiteral("stopped early")));
  }

  void aSecondFileThatCannotBeReadLeavesTheDictionaryIntact_data() {
    QTest::addColumn<QString>("second");  // relative to A's folder; "@A" is A itself
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.t9"
                             << "File not found";
    QTest::newRow("missing folder") << "../phoneB/wdb.t9"
                                    << "Invalid filename";
    QTest::newRow("folder") << "."
                            << "Cannot compare with";
    QTest::newRow("empty") << "empty.t9"
                           << "The file is empty";
    QTest::newRow("same file") << "@A"
                               << "The same file as";
  }
  void aSecondFileThatCannotBeReadLeavesTheDictionaryIntact() {
    QFETCH(QString, second);
    QFETCH(QString, message);
    UiFixture ui;
    ui.Open(vorlex::testing::BaseDictionary(), QStringLiteral("phoneA"));
    const QString fileA = ui.Main().ExaminedFile();
    const QDir folderA = QFileInfo(fileA).dir();
    QFile(folderA.filePath(QStringLiteral("empty.t9"))).open(QIODevice::WriteOnly);
    const QStringList words = ui.Column(kColumnDecoded);
    const QString caption = ui.Main().windowTitle();
    const QString fileB =
        second == QStringLiteral("@A") ? fileA : QDir::cleanPath(folderA.filePath(second));
    ui.ChooseNext(fileB);
    ui.Named<QAction>("compareAction")->trigger();

    QCOMPARE(ui.messages.size(), std::size_t{1});
    const QString shown = ui.messages[0].text;
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY2(
        shown.contains(QDir::toNativeSeparators(second == QStringLiteral("@A") ? fileA : fileB)),
        qPrintable(shown));
    QVERIFY(ui.Main().Comparison() == nullptr);
    QCOMPARE(ui.Column(kColumnDecoded), words);
    QCOMPARE(ui.Main().windowTitle(), caption);
    QCOMPARE(ui.Main().ExaminedFile(), fileA);
  }

  void anOpenClosesTheComparison() {
    UiFixture ui;
    QVERIFY(Compare(ui, Pair("identical")));
    QPointer<CompareWindow> window = ui.Main().Comparison();
    ui.Open(vorlex::testing::BaseDictionary(), QStringLiteral("other"));
    QVERIFY(ui.Main().Comparison() == nullptr);
    QTRY_VERIFY(window.isNull());
  }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
