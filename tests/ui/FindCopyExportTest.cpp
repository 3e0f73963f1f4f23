// The word list's find bar, copy and export, and opening a file from the command line or a drop.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "UiFixture.h"
#include "WdbDictionary.h"
#include "main/MainWindow.h"
#include "rows/WordRow.h"
#include "version/ProgramVersion.h"
#include "wordlist/FindBar.h"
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

 private slots:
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
    ui.Find()->findEdit->setText(QStringLiteral("Block"));
    QCOMPARE(ui.Find()->matchLabel->text(), QStringLiteral("No match"));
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
    const QList<QPair<int, QByteArray>> expected = {{0, words}, {1, tsv}, {3, jsonRows}};
    for (const auto& [filter, bytes] : expected) {
      const QString target = out.filePath(QStringLiteral("export-%1").arg(filter));
      main.Hooks().chooseExportFile = [&](QWidget*, const QStringList& filters, int& index) {
        [&] { QCOMPARE(filters.size(), 4); }();
        index = filter;
        return target;
      };
      QTest::keyClick(&main, Qt::Key_E, Qt::ControlModifier);
      QCOMPARE(Slurp(target), bytes);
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
