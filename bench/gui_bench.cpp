// Speed and memory of the program's windows on the offscreen platform:
//   - from the Open's confirmation to a painted window, on the 2 MB-block dictionary and on a
//     64 KB dictionary;
//   - a repaint of the log at the top, the middle, the bottom and far right in the longest line;
//   - a click on the "decoded" column header;
//   - building and showing the hex view;
//   - a repaint of the coloured hex view, a row selected until its bytes show, a byte clicked
//     until its row shows (after a sort).
// Peak memory: run the Open benchmark alone, it reports the process' peak resident size:
//   build-gui/gui_bench --benchmark_filter=OpenToPaint/large

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "HexWindow.h"
#include "MainWindow.h"
#include "WdbDictionary.h"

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
    hooks.chooseFile = [this](QWidget*, const QString&) { return next_; };
    hooks.showError = [](QWidget*, const QString&, const QString& message, const QString&) {
      throw std::runtime_error(message.toStdString());
    };
    hooks.showAbout = [](QWidget*) {};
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
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<HexWindow> hex_;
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

const QString& SmallFile() {
  static const QString file = TheWindows().Write(
      QStringLiteral("small"), vorlex::testing::SyntheticDictionary(std::size_t{64} << 10));
  return file;
}

// The large file opened once, for the benchmarks that look at its results.
Windows& WithLargeOpened() {
  Windows& w = TheWindows();
  if (w.Main().Words().rowCount() < 100000) w.OpenAndPaint(LargeFile());
  return w;
}

void OpenToPaint(benchmark::State& state, const QString& (*file)()) {
  Windows& w = TheWindows();
  const QString name = file();
  for (auto _ : state) w.OpenAndPaint(name);
  state.counters["rows"] = w.Main().Words().rowCount();
  const vorlex::ui::LogDocument& log = w.Main().logPane->Document();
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
  vorlex::ui::LogView& log = *w.Main().logPane;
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
    w.Main().OnHeaderClicked(static_cast<int>(state.range(0)));
    w.Main().wordList->repaint();
  }
  state.counters["rows"] = w.Main().Words().rowCount();
}
// The "decoded" column; "blk" shows what the second pass alone costs (it runs twice there).
BENCHMARK(ColumnClick)
    ->Arg(vorlex::kColumnDecoded)
    ->Arg(vorlex::kColumnBlock)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
    w.Main().wordList->setCurrentIndex(w.Main().Words().index(place, 0));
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
  w.Main().OnHeaderClicked(vorlex::kColumnDecoded);
  const auto size = static_cast<std::uint32_t>(w.Main().FileData()->size());
  std::uint32_t offset = size / 2;
  for (auto _ : state) {
    w.Main().SelectRowOfByte(offset);
    w.Main().wordList->repaint();
    offset = (offset + 104729) % size;
  }
  // Back to the order of the analysis for the benchmarks after this one.
  w.OpenAndPaint(LargeFile());
}
BENCHMARK(ClickByteSelectsRow)->Unit(benchmark::kMillisecond);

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
