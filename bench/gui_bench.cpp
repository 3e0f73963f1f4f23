// Speed and memory of the program's windows on the offscreen platform:
//   - from the Open's confirmation to a painted window, on the 2 MB-block dictionary and on a
//     64 KB dictionary;
//   - a repaint of the log at the top, the middle, the bottom and far right in the longest line;
//   - a click on the "decoded" column header; a click on each column of the 1.68 M-row
//     dictionary (sorted off the interface thread) and the longest pause of its event loop;
//   - building and showing the hex view;
//   - undo and redo of an edit of the 2 MB-block dictionary's log;
//   - a caret step and a Backspace in its longest line (6.29 M characters), and the scroll range
//     after deleting everything;
//   - Save log of a 300 KB dictionary's trace (8.9 GB), beside vorlex-dump --json of the same
//     file into /dev/null.
//   - a keystroke in the find bar to the selected match, the "Only matching rows" filter (and its
//     memory per row), "Copy all rows", "Copy all words" and the export as words and as JSON.
//   - a repaint of the coloured hex view, a row selected until its bytes show, a byte clicked
//     until its row shows (after a sort), a caret move until the field panel and the data
//     inspector show its byte.
//   - the statistics window on the 2 MB-block dictionary: its numbers counted and its charts
//     made after asking, and all its charts drawn.
//   - ten characters typed one at a time into the find bar over 1.68 M rows sorted by
//     "decoded" (searched off the interface thread): until the interface thread is free again
//     after each key and until the matches show, beside vorlex-dump --summary of the same file
//     as the yardstick.
//   - the compare window over the 2 MB-block dictionary and its edited version (a word of every
//     100 left out and one added), both read: the comparison, the list of differences filled
//     and the window painted.
// Peak memory: run the Open benchmark alone, it reports the process' peak resident size:
//   build-gui/gui_bench --benchmark_filter=OpenToPaint/large
// Find as you type:
//   build/bench/gui_bench --benchmark_filter='FindTyping|DumpSummaryOfFindFile'

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "WdbDictionary.h"
#include "compare/CompareWindow.h"
#include "compare/DifferenceModel.h"
#include "compare/SecondDictionary.h"
#include "hex/HexWindow.h"
#include "log/LogFileWriter.h"
#include "log/LogView.h"
#include "main/MainWindow.h"
#include "stats/StatsChartView.h"
#include "stats/StatsWindow.h"
#include "wordlist/FindBar.h"
#include "wordlist/WordListPane.h"

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

using vorlex::ByteImage;
using vorlex::ui::HexWindow;
using vorlex::ui::MainWindow;

double PeakResidentMegabytes() {
#if defined(__unix__)
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
#else
  return 0;
#endif
}

// The two windows, shown, with an open dialog that picks the file a benchmark names.
class Windows {
 public:
  Windows() {
    vorlex::ui::UiHooks hooks;
    hooks.chooseFile = [this](QWidget*, const QString&, const QString&) { return next_; };
    hooks.showError = [](QWidget*, const QString&, const QString& message, const QString&) {
      throw std::runtime_error(message.toStdString());
    };
    hooks.showAbout = [](QWidget*) {};
    hooks.chooseExportFile = [this](QWidget*, const QStringList&, int& filter) {
      filter = exportFilter_;
      return folder_.filePath(QStringLiteral("export"));
    };
    main_ = std::make_unique<MainWindow>(std::move(hooks));
    hex_ = std::make_unique<HexWindow>(*main_);
    main_->SetHexWindow(hex_.get());
    main_->show();
    QCoreApplication::processEvents();
  }
  ~Windows() {
    hex_.reset();
    main_.reset();
  }

  MainWindow& Main() { return *main_; }
  // The word-list pane, its list and find bar, and the log, found by their names.
  vorlex::ui::WordListPane& List() { return Named<vorlex::ui::WordListPane>("wordListPane"); }
  QTableView& WordList() { return Named<QTableView>("wordList"); }
  vorlex::ui::FindBar& Find() { return Named<vorlex::ui::FindBar>("findBar"); }
  vorlex::ui::LogView& Log() { return Named<vorlex::ui::LogView>("logPane"); }
  void SetExportFilter(int filter) { exportFilter_ = filter; }
  HexWindow& Hex() { return *hex_; }

  QString Write(const QString& name, const ByteImage& image) {
    QDir(folder_.path()).mkpath(name);
    const QString file = folder_.filePath(name + QStringLiteral("/wdb.t9"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the dictionary");
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    return file;
  }

  // From the confirmed dialog to the painted window.
  void OpenAndPaint(const QString& file) {
    next_ = file;
    main_->OpenFile();
    QCoreApplication::processEvents();
    main_->repaint();
  }

 private:
  QTemporaryDir folder_;
  QString next_;
  template <typename T>
  T& Named(const char* name) {
    T* control = main_->findChild<T*>(QLatin1String(name));
    if (!control) throw std::runtime_error(std::string("no control named ") + name);
    return *control;
  }

  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<HexWindow> hex_;
  int exportFilter_ = 0;
};

std::unique_ptr<Windows> windows;

Windows& TheWindows() {
  if (!windows) windows = std::make_unique<Windows>();
  return *windows;
}

const QString& LargeFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("large"), vorlex::testing::LargeBlockDictionary(std::size_t{2} << 20));
  return file;
}

const QString& TraceFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("trace"), vorlex::testing::SyntheticDictionary(std::size_t{300000}));
  return file;
}

const QString& SmallFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("small"), vorlex::testing::SyntheticDictionary(std::size_t{64} << 10));
  return file;
}

// The large file opened once, for the benchmarks that look at its results.
Windows& WithLargeOpened() {
  Windows& w = TheWindows();
  if (w.Main().ExaminedFile() != LargeFile() || w.Main().Words().rowCount() < 100000)
    w.OpenAndPaint(LargeFile());
  return w;
}

// A dictionary whose block 10 holds 16 MB of records: 1.68 M rows.
const QString& FindFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("find"), vorlex::testing::LargeBlockDictionary(std::size_t{16} << 20));
  return file;
}

void OpenToPaint(benchmark::State& state, const QString& (*file)()) {
  Windows& w = TheWindows();
  const QString name = file();
  for (auto _ : state) w.OpenAndPaint(name);
  state.counters["rows"] = w.Main().Words().rowCount();
  const vorlex::ui::LogDocument& log = w.Log().Document();
  double characters = 0;  // what the log would hold as text
  for (std::size_t line = 0; line < log.LineCount(); ++line)
    characters += static_cast<double>(log.Length(line));
  state.counters["log_lines"] = static_cast<double>(log.LineCount());
  state.counters["log_chars"] = characters;
  state.counters["image_bytes"] = static_cast<double>(w.Main().FileData()->size());
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK_CAPTURE(OpenToPaint, large, LargeFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(OpenToPaint, small, SmallFile)->Unit(benchmark::kMillisecond)->Iterations(20);

void LogRepaint(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::LogView& log = w.Log();
  const vorlex::ui::LogDocument& document = log.Document();
  std::size_t longest = 0;
  for (std::size_t line = 0; line < document.LineCount(); ++line)
    if (document.Length(line) == document.MaxLength()) longest = line;
  QScrollBar& vertical = *log.verticalScrollBar();
  QScrollBar& horizontal = *log.horizontalScrollBar();
  switch (state.range(0)) {
    case 0:  // top left
      vertical.setValue(0);
      horizontal.setValue(0);
      break;
    case 1:  // the middle of the log, the middle of the lines
      vertical.setValue(vertical.maximum() / 2);
      horizontal.setValue(horizontal.maximum() / 2);
      break;
    case 2:  // the bottom
      vertical.setValue(vertical.maximum());
      horizontal.setValue(0);
      break;
    default:  // far right in the longest line
      vertical.setValue(static_cast<int>(std::min<std::size_t>(longest, vertical.maximum())));
      horizontal.setValue(horizontal.maximum());
      break;
  }
  for (auto _ : state) log.viewport()->repaint();
  state.counters["longest_line"] = static_cast<double>(document.MaxLength());
}
BENCHMARK(LogRepaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void ColumnClick(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  for (auto _ : state) {
    w.List().SortByColumn(static_cast<int>(state.range(0)));
    w.WordList().repaint();
  }
  state.counters["rows"] = w.Main().Words().rowCount();
}
// The "decoded" column; "blk" shows what the second pass alone costs (it runs twice there).
BENCHMARK(ColumnClick)
    ->Arg(vorlex::kColumnDecoded)
    ->Arg(vorlex::kColumnBlock)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A click on each column of the 1.68 M-row dictionary, from the order the analysis added the
// rows, until the list is painted: a list that long is sorted off the interface thread, which
// keeps painting meanwhile. "longest_pause_ms" is the longest time the interface thread went
// without handling its events during the sort (the event-loop timer's granularity included).
void ColumnClickLongList(benchmark::State& state) {
  Windows& w = TheWindows();
  const int column = static_cast<int>(state.range(0));
  double longestPause = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.OpenAndPaint(FindFile());
    QElapsedTimer sinceLastEvent;
    sinceLastEvent.start();
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
      longestPause =
          std::max(longestPause, static_cast<double>(sinceLastEvent.nsecsElapsed()) / 1e6);
      sinceLastEvent.restart();
    });
    beat.start(0);
    state.ResumeTiming();
    w.List().SortByColumn(column);
    w.WordList().repaint();
    state.PauseTiming();
    beat.stop();
    state.ResumeTiming();
  }
  state.counters["rows"] = w.Main().Words().rowCount();
  state.counters["longest_pause_ms"] = longestPause;
}
BENCHMARK(ColumnClickLongList)
    ->DenseRange(0, vorlex::kAllColumnCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void HexViewShow(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  for (auto _ : state) {
    w.Hex().hide();
    w.Hex().ClearMemo();
    w.Main().ShowHexWindow();
    w.Hex().repaint();
  }
  state.counters["dump_lines"] = static_cast<double>(w.Hex().hexMemo->LineCount());
}
BENCHMARK(HexViewShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// The longest line of the log.
std::size_t LongestLine(const vorlex::ui::LogDocument& document) {
  for (std::size_t line = 0; line < document.LineCount(); ++line)
    if (document.Length(line) == document.MaxLength()) return line;
  return 0;
}

// One undo and one redo, each followed by a repaint of the log, of:
//   0: a deletion from the middle of the longest line to the middle of a line 1000 lines on;
//   1: a letter typed in the middle of the longest line;
//   2: select all and delete.
void LogUndoRedo(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::LogView& log = w.Log();
  const std::size_t longest = LongestLine(log.Document());
  const std::size_t middle = log.Document().Length(longest) / 2;
  switch (state.range(0)) {
    case 0:
      log.SetCaret({longest, middle});
      log.SetCaret({longest + 1000, log.Document().Length(longest + 1000) / 2}, true);
      log.DeleteSelection();
      break;
    case 1:
      log.SetCaret({longest, middle});
      log.InsertText(QStringLiteral("x"), true);
      break;
    default:
      log.SelectAll();
      log.DeleteSelection();
      break;
  }
  for (auto _ : state) {
    log.Undo();
    log.viewport()->repaint();
    log.Redo();
    log.viewport()->repaint();
  }
  state.counters["undo_plus_redo"] = 1;
  log.Undo();
  state.counters["longest_line"] = static_cast<double>(log.Document().MaxLength());
}
BENCHMARK(LogUndoRedo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A key in the middle of the longest line: 0 Right, 1 Left, 2 Backspace; the repaint that
// follows is LogRepaint's.
void LogKeyInLongestLine(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::LogView& log = w.Log();
  const std::size_t longest = LongestLine(log.Document());
  log.SetCaret({longest, log.Document().Length(longest) / 2});
  const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Backspace};
  QKeyEvent press(QEvent::KeyPress, keys[state.range(0)], Qt::NoModifier);
  int edits = 0;
  for (auto _ : state) {
    QCoreApplication::sendEvent(&log, &press);
    ++edits;
  }
  if (state.range(0) == 2)
    while (edits-- > 0 && log.CanUndo()) log.Undo();
  state.counters["line_length"] = static_cast<double>(log.Document().Length(longest));
}
BENCHMARK(LogKeyInLongestLine)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Select all and type a letter: the scroll range then follows the one short line left.
void LogTypeOverEverything(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::LogView& log = w.Log();
  for (auto _ : state) {
    log.SelectAll();
    log.InsertText(QStringLiteral("x"), true);
    state.PauseTiming();
    if (log.horizontalScrollBar()->maximum() != 0) state.SkipWithError("range not updated");
    log.Undo();
    state.ResumeTiming();
  }
  state.counters["longest_line"] = static_cast<double>(log.Document().MaxLength());
}
BENCHMARK(LogTypeOverEverything)->Unit(benchmark::kMillisecond);

// vorlex-dump FORM FILE into /dev/null, once an iteration.
void RunDump(benchmark::State& state, const QString& form, const QString& file) {
  const QString dump = QCoreApplication::applicationDirPath() + QStringLiteral("/vorlex-dump");
  for (auto _ : state) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(dump, {form, file});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
      state.SkipWithError("vorlex-dump failed");
  }
}

// vorlex-dump --json of the 300 KB dictionary into /dev/null: the yardstick of Save log.
void DumpJsonOfTrace(benchmark::State& state) {
  RunDump(state, QStringLiteral("--json"), TraceFile());
}
BENCHMARK(DumpJsonOfTrace)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Save log of the same dictionary's log (8.9 GB of text) to a file on disk.
void SaveLogOfTrace(benchmark::State& state) {
  Windows& w = TheWindows();
  w.OpenAndPaint(TraceFile());
  const vorlex::ui::LogDocument& document = w.Log().Document();
  const double peakBefore = PeakResidentMegabytes();
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("log.txt"));
  for (auto _ : state) vorlex::ui::LogFileWriter::Write(document, target);
  state.counters["file_GB"] = static_cast<double>(QFile(target).size()) / 1e9;
  state.counters["peak_rss_MB_before"] = peakBefore;
  state.counters["peak_rss_MB_after"] = PeakResidentMegabytes();
  QFile::remove(target);
}
BENCHMARK(SaveLogOfTrace)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// One keystroke in the find bar: the search of all rows, the first match selected and scrolled
// into view, the list painted. Arg 0: a word ("ab" then "abc"); 1: hex bytes ("C0" then "C0 0").
void FindKeystroke(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::FindBar& bar = w.Find();
  bar.Start();
  const bool hex = state.range(0) == 1;
  const QString texts[2] = {hex ? QStringLiteral("C0") : QStringLiteral("ab"),
                            hex ? QStringLiteral("C0 0") : QStringLiteral("abc")};
  int typed = 0;
  for (auto _ : state) {
    bar.findEdit->setText(texts[typed++ % 2]);
    bar.Settle();  // a long list is searched off the interface thread
    w.WordList().repaint();
  }
  state.counters["matches"] = w.Main().Words().MatchCount();
  bar.Stop();
}
BENCHMARK(FindKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// "Only matching rows" switched on for a find text, and what the filter holds per row.
void FilterOn(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  vorlex::ui::FindBar& bar = w.Find();
  bar.Start();
  bar.findEdit->setText(QStringLiteral("a"));
  bar.Settle();
  for (auto _ : state) {
    bar.onlyMatchingBox->setChecked(true);
    w.WordList().repaint();
    state.PauseTiming();
    const auto& shown = w.Main().Words().Shown();
    const double rows = w.Main().Words().Rows().Size();
    // The list of rows shown and one match flag (a bit) per row.
    state.counters["filter_bytes_per_row"] =
        (static_cast<double>(shown.capacity() * sizeof(shown[0])) + rows / 8) / rows;
    state.counters["rows_shown"] = static_cast<double>(shown.size());
    bar.onlyMatchingBox->setChecked(false);
    state.ResumeTiming();
  }
  bar.Stop();
}
BENCHMARK(FilterOn)->Unit(benchmark::kMillisecond)->Iterations(5);

void CopyAll(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  for (auto _ : state) {
    if (state.range(0) == 0)
      w.List().CopyAllRows();
    else
      w.List().CopyAllWords();
  }
  state.counters["clipboard_chars"] =
      static_cast<double>(QGuiApplication::clipboard()->text().size());
}
// 0: "Copy all rows", 1: "Copy all words".
BENCHMARK(CopyAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Export of all rows through the save file. Arg: the file type (0 words, 3 JSON).
void Export(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  w.SetExportFilter(static_cast<int>(state.range(0)));
  for (auto _ : state) w.List().ExportRows();
}
BENCHMARK(Export)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);
// The large file's hex view shown, 54 characters wide or more, so that a line is one row.
Windows& WithHexShown() {
  Windows& w = WithLargeOpened();
  if (!w.Hex().isVisible()) w.Main().ShowHexWindow();
  w.Hex().resize(600, 400);
  QCoreApplication::processEvents();
  return w;
}

// A repaint of the coloured hex view at the top (header and symbols), in the middle of block
// 10's records and at the end of the file.
void HexRepaint(benchmark::State& state) {
  Windows& w = WithHexShown();
  QScrollBar& vertical = *w.Hex().hexMemo->verticalScrollBar();
  vertical.setValue(static_cast<int>(vertical.maximum() * state.range(0) / 2));
  for (auto _ : state) w.Hex().hexMemo->viewport()->repaint();
}
BENCHMARK(HexRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Selecting a row of the word list until its bytes are shown selected in the hex view.
void SelectRowShowsBytes(benchmark::State& state) {
  Windows& w = WithHexShown();
  const int rows = w.Main().Words().rowCount();
  int place = rows / 3;
  for (auto _ : state) {
    w.WordList().setCurrentIndex(w.Main().Words().index(place, 0));
    w.Hex().hexMemo->viewport()->repaint();
    place = (place + 7919) % rows;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(SelectRowShowsBytes)->Unit(benchmark::kMillisecond);

// A click on a byte until its record's row is selected and shown in the word list, in the
// display order of a sort by "decoded".
void ClickByteSelectsRow(benchmark::State& state) {
  Windows& w = WithHexShown();
  w.List().SortByColumn(vorlex::kColumnDecoded);
  const auto size = static_cast<std::uint32_t>(w.Main().FileData()->size());
  std::uint32_t offset = size / 2;
  for (auto _ : state) {
    w.Main().SelectRowOfByte(offset);
    w.WordList().repaint();
    offset = (offset + 104729) % size;
  }
  // Back to the order of the analysis for the benchmarks after this one.
  w.OpenAndPaint(LargeFile());
}
BENCHMARK(ClickByteSelectsRow)->Unit(benchmark::kMillisecond);

// The field panel open on the large file: the caret moved to a byte far into block 10's records
// until the panel shows that record's part current and the inspector its values, both painted.
void CaretMoveFollowsPanel(benchmark::State& state) {
  Windows& w = WithHexShown();
  vorlex::ui::HexWindow& hex = w.Hex();
  hex.ShowFieldPanel(true);
  QCoreApplication::processEvents();
  vorlex::ui::HexView& view = *hex.hexMemo;
  const auto size = static_cast<std::uint32_t>(w.Main().FileData()->size());
  std::uint32_t offset = size / 2;
  for (auto _ : state) {
    view.SetCaret(view.ByteStart(offset));
    hex.fieldPanel->tree()->viewport()->repaint();
    hex.fieldPanel->inspector()->viewport()->repaint();
    offset = (offset + 104729) % size;
  }
  state.counters["rows"] = w.Main().Words().rowCount();
  hex.ShowFieldPanel(false);
}
BENCHMARK(CaretMoveFollowsPanel)->Unit(benchmark::kMillisecond);

// The statistics window over the large file: from asking to its numbers counted and its charts
// made (not yet drawn).
vorlex::ui::StatsWindow& StatsOfLarge() {
  Windows& w = WithLargeOpened();
  w.Main().ShowStats();
  QCoreApplication::processEvents();
  auto* stats = w.Main().findChild<vorlex::ui::StatsWindow*>(QStringLiteral("statsWindow"));
  if (!stats) throw std::runtime_error("no statistics window");
  return *stats;
}

void StatsReady(benchmark::State& state) {
  vorlex::ui::StatsWindow& stats = StatsOfLarge();
  for (auto _ : state) stats.Refresh();
  state.counters["records"] = static_cast<double>(stats.Stats().records);
  state.counters["scatter_points"] = static_cast<double>(stats.Stats().scatter.size());
}
BENCHMARK(StatsReady)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every chart drawn at the window's size (the tab shown alone is what the user waits for).
void StatsChartsDrawn(benchmark::State& state) {
  vorlex::ui::StatsWindow& stats = StatsOfLarge();
  const std::vector<vorlex::ui::StatsChartView*> charts = stats.Charts();
  const QSize size = stats.CurrentChart()->size();
  const bool all = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    stats.Refresh();
    state.ResumeTiming();
    for (vorlex::ui::StatsChartView* chart : stats.Charts()) {
      chart->resize(size);
      benchmark::DoNotOptimize(chart->grab());
      if (!all) break;
    }
  }
  state.counters["charts"] = all ? static_cast<double>(charts.size()) : 1;
}
BENCHMARK(StatsChartsDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// vorlex-dump --summary of the 1.68 M-row dictionary into /dev/null: the yardstick of typing in
// the find bar over the same rows.
void DumpSummaryOfFindFile(benchmark::State& state) {
  RunDump(state, QStringLiteral("--summary"), FindFile());
}
BENCHMARK(DumpSummaryOfFindFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The first word of ten letters or more in the rows' own order.
QString TenLetterWord(const vorlex::ui::WordListModel& words) {
  for (std::uint32_t id = 0; id < words.Rows().Size(); ++id) {
    const std::u16string word = words.Rows().Cell(id, vorlex::kColumnDecoded);
    if (word.size() >= 10 && !words.Rows().Row(id).blockHeader)
      return QString::fromStdU16String(word.substr(0, 10));
  }
  throw std::runtime_error("no word of ten letters");
}

// Milliseconds since `timer` started.
double Milliseconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// What typing in the find bar costs: the longest keystroke until the interface thread is free
// again, the longest swap of a search's matches into the list (with the list painted), and from
// a keystroke until its matches are painted.
struct TypingTimes {
  double slowestKey = 0;
  double slowestSwap = 0;
  double slowestShown = 0;
  double shownTotal = 0;
  int shownCount = 0;
};

// Handles events until the search of the find bar's text has shown its matches, then paints the
// list; the event loop is asked every millisecond, so that its passes can be timed one by one.
void WaitUntilShown(Windows& w, const QElapsedTimer& sinceKey, TypingTimes& times) {
  vorlex::ui::FindBar& bar = w.Find();
  double swap = 0;
  while (bar.Searching()) {
    QThread::msleep(1);
    QElapsedTimer pass;
    pass.start();
    QCoreApplication::processEvents();
    swap = Milliseconds(pass);
  }
  QElapsedTimer paint;
  paint.start();
  w.WordList().repaint();
  times.slowestSwap = std::max(times.slowestSwap, swap + Milliseconds(paint));
  const double shown = Milliseconds(sinceKey);
  times.slowestShown = std::max(times.slowestShown, shown);
  times.shownTotal += shown;
  ++times.shownCount;
}

// Ten characters typed into the find bar over the 1.68 M rows sorted by "decoded", each until
// its first match from the current row on is selected and the list painted. Arg 0: each key
// waits until its matches show; 1: the keys follow each other as soon as the interface thread
// is free, and only the last text's matches show. The time is that of all ten keys until the
// last matches show. free_ms: the slowest keystroke until the interface thread is free again
// (the search runs off it); swap_ms: the slowest swap of the matches into the list, painted;
// shown_ms: the slowest time from a keystroke (with Arg 1 the last) to its matches painted,
// shown_mean_ms their mean.
void FindTyping(benchmark::State& state) {
  Windows& w = TheWindows();
  if (w.Main().ExaminedFile() != FindFile()) {
    w.OpenAndPaint(FindFile());
    w.List().SortByColumn(vorlex::kColumnDecoded);
  }
  vorlex::ui::FindBar& bar = w.Find();
  bar.Start();
  const QString word = TenLetterWord(w.Main().Words());
  const bool together = state.range(0) == 1;
  TypingTimes times;
  for (auto _ : state) {
    QElapsedTimer key;
    for (const QChar letter : word) {
      key.start();
      bar.findEdit->insert(QString(letter));
      times.slowestKey = std::max(times.slowestKey, Milliseconds(key));
      if (!together) WaitUntilShown(w, key, times);
    }
    if (together) WaitUntilShown(w, key, times);
    state.PauseTiming();
    bar.findEdit->clear();
    w.WordList().setCurrentIndex({});
    state.ResumeTiming();
  }
  state.counters["rows"] = w.Main().Words().rowCount();
  state.counters["free_ms"] = times.slowestKey;
  state.counters["swap_ms"] = times.slowestSwap;
  state.counters["shown_ms"] = times.slowestShown;
  state.counters["shown_mean_ms"] = times.shownTotal / times.shownCount;
  bar.Stop();
}
BENCHMARK(FindTyping)
    ->ArgName("together")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The large file with a word of every 100 left out and a new one added to every 100.
const QString& LargeEditedFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("edited"),
      vorlex::testing::LargeBlockDictionary(std::size_t{2} << 20, std::size_t{100}));
  return file;
}

// The large file in the main window compared with its edited version, both read beforehand (as
// "Compare with…" has read the second one when it makes the window): from the comparison to the
// window painted with its header fields and differences.
void CompareAfterRead(benchmark::State& state) {
  Windows& w = WithLargeOpened();
  const int noProgress = 1000000;  // the second read never shows its progress dialog here
  int differences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto second = std::make_unique<vorlex::ui::SecondDictionary>(LargeEditedFile(), &w.Main(),
                                                                 QString(), noProgress);
    state.ResumeTiming();
    auto window =
        std::make_unique<vorlex::ui::CompareWindow>(w.Main(), std::move(second), &w.Hex());
    window->show();
    QCoreApplication::processEvents();
    window->repaint();
    state.PauseTiming();
    differences = window->Differences().rowCount();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = w.Main().Words().rowCount();
  state.counters["differences"] = differences;
}
BENCHMARK(CompareAfterRead)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  windows.reset();  // the windows go before the application
  return 0;
}
