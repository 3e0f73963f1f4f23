// The word list's find bar, copy and export, and opening a file from the command line or a drop.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "UiFixture.h"
#include "WdbDictionary.h"
#include "main/MainWindow.h"
#include "rows/RowMatcher.h"
#include "rows/WordRow.h"
#include "version/ProgramVersion.h"
#include "wordlist/FindBar.h"
#include "wordlist/RowsExport.h"
#include "writers/RowsWriter.h"

using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;
using vorlex::ui::testing::WithFileSizeLimit;

namespace {

QByteArray Slurp(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The standard output of vorlex-dump with these arguments.
QByteArray Dump(const QStringList& arguments) {
  QProcess dump;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LANGUAGE"), QString());
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  dump.setProcessEnvironment(environment);
  dump.start(QStringLiteral(VORLEX_DUMP), arguments);
  dump.waitForFinished(60000);
  return dump.readAllStandardOutput();
}

// The decoded cell of the selected row.
QString SelectedWord(UiFixture& ui) {
  const QModelIndex current = ui.WordList()->currentIndex();
  if (!current.isValid() || !ui.WordList()->selectionModel()->isRowSelected(current.row()))
    return {};
  return ui.Main().Words().index(current.row(), vorlex::kColumnDecoded).data().toString();
}

}  // namespace

class FindCopyExportTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  // The find mode is remembered in the program's settings: this run keeps its own.
  void initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
  }

  void theFindBarIsHiddenAtRestAndCtrlFShowsIt() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect listAtRest = ui.WordList()->geometry();
    QVERIFY(ui.Find()->isHidden());
    QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(ui.Find()->isVisible());
    QVERIFY(ui.Find()->findEdit->hasFocus());
    QVERIFY(ui.WordList()->height() < listAtRest.height());
    QTest::keyClick(ui.Find()->findEdit, Qt::Key_Escape);
    QVERIFY(ui.Find()->isHidden());
    QCOMPARE(ui.WordList()->geometry(), listAtRest);
  }

  void findStepsForwardBackwardAndWraps() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    vorlex::ui::MainWindow& main = ui.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    vorlex::ui::FindBar& bar = *ui.Find();
    bar.Start();
    // Three words hold "HO" in any case: in list order home, hood, phone.
    bar.findEdit->setText(QStringLiteral("HO"));
    const QString first = SelectedWord(ui);
    QVERIFY(first.contains(QStringLiteral("ho")));
    QCOMPARE(bar.matchLabel->text(), QStringLiteral("1 of 3"));
    QStringList seen{first};
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(bar.findEdit, Qt::Key_Return);
      seen << SelectedWord(ui);
    }
    QCOMPARE(bar.matchLabel->text(), QStringLiteral("3 of 3"));
    QCOMPARE(seen.size(), 3);
    QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), 3);
    QTest::keyClick(bar.findEdit, Qt::Key_Return);  // wraps to the first
    QCOMPARE(SelectedWord(ui), first);
    QTest::keyClick(bar.findEdit, Qt::Key_Return, Qt::ShiftModifier);  // and back over the top
    QCOMPARE(SelectedWord(ui), seen.last());
    QTest::keyClick(&main, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(SelectedWord(ui), seen.at(1));
    QTest::keyClick(&main, Qt::Key_F3);
    QCOMPARE(SelectedWord(ui), seen.last());

    // No match: nothing new is selected and the field turns red; empty: nothing selected.
    bar.findEdit->setText(QStringLiteral("zzz"));
    QCOMPARE(bar.matchLabel->text(), QStringLiteral("No match"));
    QVERIFY(bar.findEdit->palette().color(QPalette::Base) !=
            ui.Named<QLineEdit>("symbolsEdit")->palette().color(QPalette::Base));
    bar.findEdit->clear();
    QVERIFY(!ui.WordList()->selectionModel()->hasSelection());
    QCOMPARE(bar.matchLabel->text(), QString());
  }

  void hexBytesFindTheRecordAndBlockHeaderRowsNeverMatch() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::WordListModel& words = main.Words();
    // The last two bytes of some record, typed as "5a7e" would be.
    const QString hex = words.index(5, vorlex::kColumnFullHex).data().toString();
    const QStringList bytes = hex.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(bytes.size() >= 3);
    const QString typed = (bytes.at(1) + bytes.at(2)).toLower();
    ui.Find()->Start();
    ui.Find()->SetMode(vorlex::FindMode::kBytes);
    ui.Find()->findEdit->setText(typed);
    QVERIFY(words.MatchAt(5));
    for (int row = 0; row < words.rowCount(); ++row) {
      const bool header = words.CellText(row, vorlex::kColumnInBlock) == u"000";
      if (header) QVERIFY(!words.MatchAt(row));
      QCOMPARE(words.MatchAt(row), !header && words.index(row, vorlex::kColumnFullHex)
                                                  .data()
                                                  .toString()
                                                  .contains(bytes.at(1) + QLatin1Char(' ') +
                                                            bytes.at(2) + QLatin1Char(' ')));
    }
    // "Block" is in every block header row's decoded cell, yet they never match.
    ui.Find()->SetMode(vorlex::FindMode::kWords);
    ui.Find()->findEdit->setText(QStringLiteral("Block"));
    QCOMPARE(ui.Find()->matchLabel->text(), QStringLiteral("No match"));
  }

  // Words by default: a text that reads as hex is searched in the words alone until "Bytes" is
  // on; the hint says which, and the choice outlives the window in the window's settings file.
  void findSearchesTheWordsUnlessBytesAreAsked() {
    const QTemporaryDir folder;
    const QString settingsFile = folder.filePath(QStringLiteral("vorlex.ini"));
    QStringList hints;
    {
      UiFixture ui(settingsFile);
      ui.Open(vorlex::testing::SyntheticDictionary(4000));
      vorlex::ui::WordListModel& words = ui.Main().Words();
      vorlex::ui::FindBar& bar = *ui.Find();
      QVERIFY(!bar.bytesBox->isChecked());
      // A byte of letters only ("CA", "FE") that stands in a record whose word lacks it.
      int row = -1;
      QString typed;
      for (int r = 0; r < words.rowCount() && row < 0; ++r) {
        if (words.CellText(r, vorlex::kColumnInBlock) == u"000") continue;
        const QString word = words.index(r, vorlex::kColumnDecoded).data().toString();
        for (const QString& byte : words.index(r, vorlex::kColumnFullHex)
                                       .data()
                                       .toString()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts))
          if (!byte.contains(QRegularExpression(QStringLiteral("[0-9]"))) &&
              !word.contains(byte, Qt::CaseInsensitive)) {
            row = r;
            typed = byte.toLower();
            break;
          }
      }
      QVERIFY(row >= 0);
      bar.Start();
      hints << bar.findEdit->placeholderText();
      bar.findEdit->setText(typed);
      QVERIFY(!words.MatchAt(row));
      for (int r = 0; r < words.rowCount(); ++r)
        QCOMPARE(words.MatchAt(r), words.CellText(r, vorlex::kColumnInBlock) != u"000" &&
                                       words.index(r, vorlex::kColumnDecoded)
                                           .data()
                                           .toString()
                                           .contains(typed, Qt::CaseInsensitive));
      bar.bytesBox->click();  // searches again at once
      hints << bar.findEdit->placeholderText();
      QVERIFY(words.MatchAt(row));
      bar.findEdit->setText(QStringLiteral("zz"));
      QCOMPARE(bar.matchLabel->text(), QStringLiteral("Not hex bytes"));
    }
    QCOMPARE(hints, (QStringList{"Find a word", "Find hex bytes, e.g. 5A 7E"}));
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value("find/bytes").toBool(), true);
    {
      UiFixture ui(settingsFile);  // a new window remembers the mode
      QVERIFY(ui.Find()->bytesBox->isChecked());
      QCOMPARE(ui.Find()->Mode(), vorlex::FindMode::kBytes);
      ui.Find()->bytesBox->click();
    }
    UiFixture ui(settingsFile);
    QCOMPARE(ui.Find()->Mode(), vorlex::FindMode::kWords);
    QCOMPARE(ui.Find()->findEdit->placeholderText(), QStringLiteral("Find a word"));
    // Without a settings file the mode is the window's own.
    ui.Find()->bytesBox->click();
    QCOMPARE(UiFixture().Find()->Mode(), vorlex::FindMode::kWords);
    QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value("find/bytes").toBool(), true);
    ui.Find()->bytesBox->click();
  }

  // Typing on searches only the rows the shorter text matched; a shorter text, another mode or
  // new rows search them all again, and the matches are always those of a whole search.
  void typingOnNarrowsTheMatchesAndStaysRight() {
    UiFixture ui;
    ui.Open(vorlex::testing::SyntheticDictionary(20000));
    vorlex::ui::WordListModel& words = ui.Main().Words();
    vorlex::ui::FindBar& bar = *ui.Find();
    bar.Start();
    const auto expected = [&words, &bar] {
      return vorlex::RowMatcher(bar.findEdit->text().toStdU16String(), bar.Mode())
          .MatchAll(words.Rows());
    };
    for (const char* text : {"a", "ab", "abe", "ab", "b", "", "e"}) {
      bar.findEdit->setText(QString::fromLatin1(text));
      QCOMPARE(words.Matches(), expected());
    }
    bar.SetMode(vorlex::FindMode::kBytes);
    QCOMPARE(words.Matches(), expected());
    for (const char* text : {"c", "c0", "c0 0", "c"}) {
      bar.findEdit->setText(QString::fromLatin1(text));
      QCOMPARE(words.Matches(), expected());
      QVERIFY(words.MatchCount() > 0);
    }
    // Other rows under the same text.
    ui.Open(vorlex::testing::SyntheticDictionary(30000));
    QCOMPARE(words.Matches(), expected());
    bar.SetMode(vorlex::FindMode::kWords);
  }

  // Keys typed faster than a long list is searched: each drops the search of the text before
  // it, and what the list ends with, and what acts on it meanwhile, are the matches of the last
  // text alone.
  void typingFastEndsWithTheMatchesOfTheLastText() {
    UiFixture ui;
    ui.Open(vorlex::testing::SyntheticDictionary(std::size_t{256} << 10));
    ui.List().SetBackgroundFindRows(1);  // every list, however short
    vorlex::ui::WordListModel& words = ui.Main().Words();
    vorlex::ui::FindBar& bar = *ui.Find();
    const auto expected = [&words](const QString& text) {
      return vorlex::RowMatcher(text.toStdU16String(), vorlex::FindMode::kWords)
          .MatchAll(words.Rows());
    };
    const auto shownWords = [&ui] { return ui.Column(vorlex::kColumnDecoded); };
    // A word of the list, typed as it grows, then shortened and typed on again.
    QString word;
    for (int row = 0; row < words.rowCount() && word.size() < 4; ++row)
      if (words.CellText(row, vorlex::kColumnInBlock) != u"000")
        word = words.index(row, vorlex::kColumnDecoded).data().toString().left(4);
    QCOMPARE(word.size(), 4);
    bar.Start();
    bar.onlyMatchingBox->setChecked(true);
    for (const QString& text : {word.left(1), word.left(2), word.left(1), word}) {
      bar.findEdit->setText(text);
      QVERIFY(bar.Searching());
    }
    QTRY_VERIFY(!bar.Searching());
    QCOMPARE(words.Matches(), expected(word));
    QVERIFY(words.rowCount() > 0);
    for (const QString& shown : shownWords()) QVERIFY(shown.contains(word, Qt::CaseInsensitive));

    // Copy and the next match wait for the search of the text typed last.
    const QString other = word.left(2);
    bar.findEdit->setText(word.left(1));
    bar.findEdit->setText(other);
    QVERIFY(bar.Searching());
    ui.List().CopyAllWords();
    QVERIFY(!bar.Searching());
    QCOMPARE(words.Matches(), expected(other));
    const QStringList copied =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), words.MatchCount());
    for (const QString& line : copied) QVERIFY(line.contains(other, Qt::CaseInsensitive));
    bar.findEdit->setText(word);
    QTest::keyClick(bar.findEdit, Qt::Key_Return);
    QVERIFY(!bar.Searching());
    QCOMPARE(words.Matches(), expected(word));
    QVERIFY(SelectedWord(ui).contains(word, Qt::CaseInsensitive));
  }

  // An Open while the find bar searches the old rows: the new rows show with the matches of the
  // text among them, and nothing of the old rows' search.
  void anOpenDuringASearchShowsNoneOfTheOldRows() {
    UiFixture ui;
    ui.Open(vorlex::testing::SyntheticDictionary(std::size_t{256} << 10));
    ui.List().SetBackgroundFindRows(1);
    vorlex::ui::FindBar& bar = *ui.Find();
    bar.Start();
    bar.onlyMatchingBox->setChecked(true);
    bar.findEdit->setText(QStringLiteral("e"));
    QVERIFY(bar.Searching());
    ui.ChooseNext(ui.WriteFile(
        vorlex::testing::EncodeDictionary({u"zeta", u"eta", u"theta", u"beta", u"alpha"}),
        QStringLiteral("b")));
    ui.Main().OpenFile();
    // Until the search of the new rows ends, no match of the old search shows among them.
    for (const QString& word : ui.Column(vorlex::kColumnDecoded))
      QVERIFY(word.contains(QLatin1Char('e')));
    QTRY_VERIFY(!bar.Searching());
    QStringList shown = ui.Column(vorlex::kColumnDecoded);
    shown.sort();
    QCOMPARE(shown, (QStringList{"beta", "eta", "theta", "zeta"}));
    QCOMPARE(ui.Main().Words().MatchCount(), 4);
    QCOMPARE(bar.matchLabel->text(), QStringLiteral("1 of 4"));
  }

  void theFilterShowsMatchingRowsAndStaysThroughASort() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::WordListModel& words = main.Words();
    const int all = words.rowCount();
    ui.Find()->Start();
    ui.Find()->findEdit->setText(QStringLiteral("o"));
    ui.Find()->onlyMatchingBox->setChecked(true);
    const int shown = words.rowCount();
    QVERIFY(shown > 0 && shown < all);
    for (int row = 0; row < shown; ++row)
      QVERIFY(
          words.index(row, vorlex::kColumnDecoded).data().toString().contains(QLatin1Char('o')));

    // A click on "decoded" sorts the whole list by the usual rule; the filter shows its matching
    // rows in that order.
    ui.List().SortByColumn(vorlex::kColumnDecoded);
    QCOMPARE(words.rowCount(), shown);
    ui.Find()->onlyMatchingBox->setChecked(false);
    QCOMPARE(words.rowCount(), all);
    QStringList filteredOrder;
    for (int row = 0; row < all; ++row)
      if (words.MatchAt(row))
        filteredOrder << words.index(row, vorlex::kColumnDecoded).data().toString();
    ui.Find()->onlyMatchingBox->setChecked(true);
    QCOMPARE(ui.Column(vorlex::kColumnDecoded), filteredOrder);
    // Esc gives the whole list back.
    QTest::keyClick(ui.Find()->findEdit, Qt::Key_Escape);
    QCOMPARE(words.rowCount(), all);
  }

  void copyAndExportWriteWhatTheDumpToolWrites() {
    UiFixture ui;
    const QString file = ui.WriteFile(SmallDictionary());
    ui.ChooseNext(file);
    vorlex::ui::MainWindow& main = ui.Main();
    main.OpenFile();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ui.List().SortByColumn(vorlex::kColumnDecoded);
    const QStringList sorted{QStringLiteral("--sort"), QStringLiteral("decoded"), file};
    QClipboard* clipboard = QGuiApplication::clipboard();

    ui.List().CopyAllRows();
    const QByteArray tsv = Dump(QStringList{QStringLiteral("--tsv")} + sorted);
    QVERIFY(!tsv.isEmpty());
    QCOMPARE(clipboard->text().toUtf8(), tsv);
    ui.Named<QAction>("copyAllWordsAction")->trigger();
    const QByteArray words = Dump(QStringList{QStringLiteral("--words")} + sorted);
    QCOMPARE(clipboard->text().toUtf8(), words);
    ui.WordList()->setCurrentIndex(main.Words().index(3, 0));
    ui.WordList()->setFocus();
    QTest::keyClick(ui.WordList(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text().toUtf8(), tsv.split('\n').at(4) + '\n');

    // Export in each format.
    const QByteArray json = Dump(QStringList{QStringLiteral("--json")} + sorted);
    const qsizetype rowsAt = json.indexOf("\"rows\": [");
    const qsizetype rowsEnd = json.indexOf("\n],\n\"error\"", rowsAt);
    QVERIFY(rowsAt > 0 && rowsEnd > rowsAt);
    const QByteArray jsonRows = "{" + json.mid(rowsAt, rowsEnd + 2 - rowsAt) + "}\n";
    const QTemporaryDir out;
    // A name typed without a suffix gets the selected type's.
    const QList<QPair<int, QByteArray>> expected = {{0, words}, {1, tsv}, {3, jsonRows}};
    for (const auto& [filter, bytes] : expected) {
      const QString target = out.filePath(QStringLiteral("export-%1").arg(filter));
      main.Hooks().chooseExportFile = [&](QWidget*, const QStringList& filters, int& index) {
        [&] { QCOMPARE(filters.size(), 4); }();
        index = filter;
        return target;
      };
      QTest::keyClick(&main, Qt::Key_E, Qt::ControlModifier);
      QCOMPARE(Slurp(target + QLatin1Char('.') + vorlex::ui::RowsExport::SuffixAt(filter)), bytes);
      QVERIFY(!QFile::exists(target));
    }
    QVERIFY(ui.messages.empty());
    // CSV: the TSV's cells, quoted by RFC 4180 where needed.
    const QString csvTarget = out.filePath(QStringLiteral("rows.csv"));
    main.Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
      index = 2;
      return csvTarget;
    };
    ui.List().ExportRows();
    const QList<QByteArray> csvLines = Slurp(csvTarget).split('\n');
    QCOMPARE(csvLines.at(0), QByteArray("#,blk,# in blk,x,len,unknown,decoded,full hex\r"));
    QCOMPARE(csvLines.size(), tsv.split('\n').size());
  }

  // The name typed and the filter selected give the file and its format.
  void exportTakesTheFormatFromTheNameTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("format");
    using vorlex::RowsFormat;
    auto row = [](const char* name, const char* typed, int filter, const char* written,
                  RowsFormat format) {
      QTest::newRow(name) << QString::fromUtf8(typed) << filter << QString::fromUtf8(written)
                          << static_cast<int>(format);
    };
    row("known suffix over the filter", "out.json", 0, "out.json", RowsFormat::kJson);
    row("each known suffix: txt", "out.txt", 3, "out.txt", RowsFormat::kWords);
    row("each known suffix: tsv", "out.tsv", 0, "out.tsv", RowsFormat::kTsv);
    row("each known suffix: csv", "out.csv", 1, "out.csv", RowsFormat::kCsv);
    row("suffix in capitals", "OUT.JSON", 1, "OUT.JSON", RowsFormat::kJson);
    row("no suffix: the filter's", "out", 2, "out.csv", RowsFormat::kCsv);
    row("a dot at the end", "out.", 1, "out.tsv", RowsFormat::kTsv);
    row("double suffix: the last counts", "out.tar.json", 1, "out.tar.json", RowsFormat::kJson);
    row("known then unknown", "out.json.bak", 1, "out.json.bak", RowsFormat::kTsv);
    row("unknown suffix kept, filter's format", "out.foo", 3, "out.foo", RowsFormat::kJson);
    row("a dotted folder", "my.rows/out", 0, "my.rows/out.txt", RowsFormat::kWords);
  }

  void exportTakesTheFormatFromTheNameTyped() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(int, format);
    const vorlex::ui::RowsExport::Target target = vorlex::ui::RowsExport::TargetFor(typed, filter);
    QCOMPARE(target.fileName, written);
    QCOMPARE(static_cast<int>(target.format), format);
  }

  // With "Words" selected, "rows.json" typed writes JSON, "rows.foo" words.
  void anExportWritesTheFormatOfTheNameTyped() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    vorlex::ui::MainWindow& main = ui.Main();
    const QTemporaryDir out;
    for (const char* name : {"rows.json", "rows.foo"}) {
      main.Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
        index = 0;
        return out.filePath(QLatin1String(name));
      };
      ui.List().ExportRows();
    }
    QVERIFY(ui.messages.empty());
    QVERIFY(Slurp(out.filePath(QStringLiteral("rows.json"))).startsWith("{\"rows\": [\n"));
    const QByteArray words = Slurp(out.filePath(QStringLiteral("rows.foo")));
    QVERIFY(!words.isEmpty() && !words.contains('\t') && !words.startsWith('{'));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"rows.foo", "rows.json"}));
  }

  void aFailedExportLeavesTheEarlierFileAndNeverWritesOntoTheExaminedFile() {
    UiFixture ui;
    const QString file = ui.WriteFile(vorlex::testing::EncodeDictionary(
        {u"alpha", u"beta", u"gamma", u"delta", u"epsilon", u"zeta", u"eta", u"theta"}));
    ui.ChooseNext(file);
    vorlex::ui::MainWindow& main = ui.Main();
    main.OpenFile();
    const QByteArray dictionary = Slurp(file);

    const QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("rows.json"));
    {
      QFile earlier(target);
      QVERIFY(earlier.open(QIODevice::WriteOnly));
      earlier.write("earlier");
    }
    main.Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
      index = 3;
      return target;
    };
    // A file size limit stands in for a full disk: writes past 200 bytes fail.
    WithFileSizeLimit(200, [&ui] { ui.List().ExportRows(); });
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.back().text,
             QStringLiteral("Cannot write %1: File too large.").arg(target));
    QCOMPARE(ui.messages.back().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(Slurp(target), QByteArray("earlier"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rows.json"});

    // A folder that does not exist.
    const QString nowhere = out.filePath(QStringLiteral("missing/rows.json"));
    main.Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
      index = 0;
      return nowhere;
    };
    ui.List().ExportRows();
    QCOMPARE(ui.messages.size(), std::size_t{2});
    QCOMPARE(ui.messages.back().text,
             QStringLiteral("Cannot write %1: No such file or directory.").arg(nowhere));
    QVERIFY(!QFile::exists(nowhere));

    // The examined file, by its own name or through a link to it.
    const QString link = out.filePath(QStringLiteral("link.t9"));
    QVERIFY(QFile::link(file, link));
    for (const QString& examined : {file, link}) {
      main.Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
        index = 1;
        return examined;
      };
      ui.List().ExportRows();
      QCOMPARE(ui.messages.back().text,
               QStringLiteral("The rows cannot be exported onto the file being examined."));
      QCOMPARE(Slurp(file), dictionary);
    }
  }

  void aFileArgumentOrADropOpensTheFileAndTheCaptionNamesIt() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    const QString file = ui.WriteFile(SmallDictionary(), QStringLiteral("phone"));
    main.show();
    main.OpenAtStart({file});
    QTRY_VERIFY(main.Words().rowCount() > 12);
    QCOMPARE(ui.dialogsRun, 0);
    QCOMPARE(main.windowTitle(),
             QStringLiteral("Vorlex v" VORLEX_VERSION " \u2014 wdb.t9 (phone)"));
    QCOMPARE(ui.Named<QLabel>("infoLabel")->toolTip(),
             QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));

    // A missing file: the Open action's error over the window, which keeps running.
    main.OpenAtStart({file + QStringLiteral(".missing"), file});
    QTRY_COMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.back().text, QStringLiteral("File not found."));
    QCOMPARE(ui.messages.back().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(main.Words().rowCount(), 0);

    // A drop of two files opens the first.
    const QString other =
        ui.WriteFile(vorlex::testing::EncodeDictionary({u"one", u"two"}), QStringLiteral("other"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
    QTRY_VERIFY(main.Words().rowCount() > 0);
    QCOMPARE(main.ExaminedFile(), other);
    QVERIFY(main.Words().rowCount() < 12);
  }
};

QTEST_MAIN(FindCopyExportTest)
#include "FindCopyExportTest.moc"
