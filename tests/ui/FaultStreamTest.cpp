// The main window under a stream of hostile files. One window opens, one after another, a valid
// dictionary, an empty file, a folder, a FIFO, a missing file, a huge dictionary, a file without
// write permission, a cancelled dialog and then every file of the fuzz corpus (valid
// dictionaries, each way an Open can fail, and whatever the fuzzer found). After each Open the
// window must show what the analysis records in memory for the same sequence of files: the same
// message or none, the same log, rows, info line, fields and byte image, and an empty hex view
// until it is shown. Leaks show up in the sanitizer build.

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "UiFixture.h"
#include "WdbDictionary.h"
#include "common/FilePath.h"
#include "format/Analysis.h"
#include "format/AnalysisError.h"
#include "format/RecordedOutputs.h"
#include "text/TextFormat.h"
#include "version/ProgramVersion.h"
#include "writers/HexDump.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using vorlex::ByteImage;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// Rows and log lines compared one by one at each end of a long list.
constexpr std::size_t kEdge = 150;
// Code units compared at each end of a log line.
constexpr std::size_t kLineEdge = 80;

// The analysis of the same files without a window: what the window must show.
struct Reference {
  vorlex::RecordedOutputs out;
  vorlex::Analysis analysis{out};

  // Opens the file as the window does; the message box text of its failure, or none.
  std::optional<QString> Open(const QString& fileName) {
    try {
      analysis.Open(vorlex::ui::ToFilePath(fileName));
    } catch (const vorlex::AnalysisError& e) {
      return QString::fromStdU16String(vorlex::MessageBoxText(vorlex::Utf8ToUtf16(e.what())));
    }
    return std::nullopt;
  }
};

// The indices worth comparing in a list of n: all of a short one, both ends of a long one.
std::vector<std::size_t> EdgesOf(std::size_t n) {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == kEdge && n > 2 * kEdge) i = n - kEdge;
    indices.push_back(i);
  }
  return indices;
}

std::u16string LineEdges(std::size_t length,
                         const std::function<void(std::size_t, std::size_t, std::u16string&)>& at) {
  std::u16string text;
  at(0, kLineEdge, text);
  if (length > kLineEdge) at(std::max(kLineEdge, length - kLineEdge), kLineEdge, text);
  return text;
}

class Stream {
 public:
  explicit Stream(UiFixture& ui) : ui_(ui) {}

  // Opens one file in the window and in the reference, and compares what both hold after it.
  void Open(const QString& label, const QString& fileName) {
    const std::size_t messagesBefore = ui_.messages.size();
    ui_.ChooseNext(fileName);
    ui_.Main().OpenFile();
    const std::optional<QString> failure = reference_.Open(fileName);
    ++opened_;

    if (failure) {
      QVERIFY2(ui_.messages.size() == messagesBefore + 1, qPrintable(label));
      QCOMPARE(ui_.messages.back().text, *failure);
      QCOMPARE(ui_.messages.back().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
      ++failures_;
    } else {
      QVERIFY2(ui_.messages.size() == messagesBefore,
               qPrintable(label + QStringLiteral(": ") + LastMessage()));
    }
    CompareHeader(label);
    CompareLog(label);
    CompareRows(label);
    QVERIFY2(*ui_.Main().FileData() == reference_.analysis.FileData(), qPrintable(label));
    QVERIFY2(ui_.HexLines().isEmpty(), qPrintable(label));
    if (opened_ % 16 == 0 && reference_.analysis.FileData().size() < 100000) CompareHexView(label);
    if (opened_ % 8 == 0) ClickEveryColumn(label);
  }

  void Cancel() {
    const QStringList log = ui_.LogLines();
    const QStringList numbers = ui_.Column(0);
    const std::size_t messages = ui_.messages.size();
    ui_.ChooseNext(QString());
    ui_.Main().OpenFile();
    QCOMPARE(ui_.LogLines(), log);
    QCOMPARE(ui_.Column(0), numbers);
    QCOMPARE(ui_.messages.size(), messages);
  }

  int Failures() const { return failures_; }

 private:
  QString LastMessage() const {
    return ui_.messages.empty() ? QString() : ui_.messages.back().text;
  }

  void CompareHeader(const QString& label) {
    const vorlex::RecordedOutputs& out = reference_.out;
    QVERIFY2(ui_.Named<QLabel>("infoLabel")->text() == QString::fromStdU16String(out.info),
             qPrintable(label));
    QVERIFY2(ui_.Named<QLineEdit>("symbolsEdit")->text() == QString::fromStdU16String(out.symbols),
             qPrintable(label));
    QVERIFY2(
        ui_.Named<QLineEdit>("unknown1Edit")->text() == QString::fromStdU16String(out.unknown1),
        qPrintable(label));
    QVERIFY2(
        ui_.Named<QLineEdit>("unknown2Edit")->text() == QString::fromStdU16String(out.unknown2),
        qPrintable(label));
  }

  void CompareLog(const QString& label) {
    const vorlex::ui::LogDocument& document = ui_.Log()->Document();
    const vorlex::LogStore& log = reference_.out.log;
    QVERIFY2(document.LineCount() == log.LineCount(), qPrintable(label));
    for (std::size_t line : EdgesOf(log.LineCount())) {
      const std::size_t length = log.Length(line);
      QVERIFY2(document.Length(line) == length, qPrintable(label));
      const std::u16string shown =
          LineEdges(length, [&](std::size_t from, std::size_t count, std::u16string& out) {
            document.AppendText(line, from, count, out);
          });
      const std::u16string recorded =
          LineEdges(length, [&](std::size_t from, std::size_t count, std::u16string& out) {
            log.AppendText(line, from, count, out);
          });
      QVERIFY2(shown == recorded, qPrintable(label + QStringLiteral(" line %1").arg(line)));
    }
  }

  void CompareRows(const QString& label) {
    const vorlex::ui::WordListModel& words = ui_.Main().Words();
    const vorlex::RowStore& rows = reference_.out.rows;
    QVERIFY2(static_cast<std::size_t>(words.rowCount()) == rows.Size(), qPrintable(label));
    for (std::size_t row : EdgesOf(rows.Size()))
      for (int column = 0; column < vorlex::kColumnCount; ++column)
        QVERIFY2(words.CellText(static_cast<int>(row), column) == rows.Cell(row, column),
                 qPrintable(label + QStringLiteral(" row %1").arg(row)));
  }

  void CompareHexView(const QString& label) {
    const ByteImage& image = reference_.analysis.FileData();
    ui_.Main().ShowHexWindow();
    const QStringList lines = ui_.HexLines();
    QVERIFY2(static_cast<std::size_t>(lines.size()) == vorlex::HexDumpLineCount(image.size()),
             qPrintable(label));
    QCOMPARE(lines.last(), QString::fromStdString(vorlex::HexDumpLine(
                               image, vorlex::HexDumpLineCount(image.size()) - 1)));
    ui_.Hex().hide();
  }

  // Sorting hostile rows by any column shows no message and keeps every row.
  void ClickEveryColumn(const QString& label) {
    const std::size_t messages = ui_.messages.size();
    const int rows = ui_.Main().Words().rowCount();
    for (int column = 0; column < vorlex::kColumnCount; ++column) ui_.List().SortByColumn(column);
    QVERIFY2(ui_.messages.size() == messages, qPrintable(label));
    QCOMPARE(ui_.Main().Words().rowCount(), rows);
  }

  UiFixture& ui_;
  Reference reference_;
  int opened_ = 0;
  int failures_ = 0;
};

QStringList CorpusFiles() {
  QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS));
  QStringList files;
  for (const QString& name : corpus.entryList(QDir::Files, QDir::Name))
    files << corpus.filePath(name);
  return files;
}

}  // namespace

class FaultStreamTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowShowsWhatTheAnalysisRecordsForEveryFileOfAStream() {
    UiFixture ui;
    Stream stream(ui);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    stream.Open(QStringLiteral("valid"), ui.WriteFile(SmallDictionary(), QStringLiteral("v")));
    stream.Open(QStringLiteral("empty"), ui.WriteFile(ByteImage(), QStringLiteral("e")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder/wdb.t9")));
    stream.Open(QStringLiteral("folder"), dir.filePath(QStringLiteral("folder/wdb.t9")));
#ifndef _WIN32
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    stream.Open(QStringLiteral("FIFO"), fifo);
#endif
    stream.Open(QStringLiteral("missing"), dir.filePath(QStringLiteral("missing/wdb.t9")));
    stream.Open(QStringLiteral("huge"),
                ui.WriteFile(vorlex::testing::LargeBlockDictionary(4 << 20), QStringLiteral("h")));
    const QString readOnly = ui.WriteFile(SmallDictionary(), QStringLiteral("r"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    stream.Open(QStringLiteral("read-only"), readOnly);
    stream.Cancel();

    const QStringList corpus = CorpusFiles();
    QVERIFY(corpus.size() > 20);
    for (const QString& file : corpus) {
      stream.Open(QFileInfo(file).fileName(), file);
      if (QTest::currentTestFailed()) return;
    }
    // Failures of every kind went by, and the window still opens a dictionary.
    QVERIFY(stream.Failures() > 10);
    stream.Open(QStringLiteral("valid at the end"),
                ui.WriteFile(SmallDictionary(), QStringLiteral("z")));
    QVERIFY(ui.Main().Words().rowCount() > 12);
  }
};

QTEST_MAIN(FaultStreamTest)
#include "FaultStreamTest.moc"
