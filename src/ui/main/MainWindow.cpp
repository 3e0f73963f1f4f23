#include "main/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "common/BusyCursor.h"
#include "common/FileDropFilter.h"
#include "common/FilePath.h"
#include "common/MessageStrip.h"
#include "common/SplitterBar.h"
#include "common/SvgIconEngine.h"
#include "common/UiText.h"
#include "compare/CompareWindow.h"
#include "compare/SecondDictionary.h"
#include "format/AnalysisError.h"
#include "format/FileSource.h"
#include "format/OpenCancelled.h"
#include "hex/HexWindow.h"
#include "log/LogFileWriter.h"
#include "log/LogView.h"
#include "main/ApplicationTitle.h"
#include "main/FileCaption.h"
#include "main/HeaderPanel.h"
#include "main/MainOutputs.h"
#include "main/OpenProgress.h"
#include "main/RecentFiles.h"
#include "main/RecentMenu.h"
#include "main/RunHandler.h"
#include "stats/StatsWindow.h"
#include "text/TextFormat.h"
#include "wordlist/WordListPane.h"

namespace vorlex::ui {

namespace {

constexpr int kClientWidth = 824;
constexpr int kClientHeight = 544;
constexpr int kSplitterHeight = 3;

// A hint with its action's shortcut, "Open WDB (Ctrl+O)".
QString WithShortcut(const QString& hint, const QAction& action) {
  return QStringLiteral("%1 (%2)").arg(hint, action.shortcut().toString(QKeySequence::NativeText));
}

// While an Open runs, the word list and the log take their rows and lines without updating the
// screen; both are brought up to date once when it ends, also when it fails.
class OpenScope {
 public:
  OpenScope(WordListModel& words, LogView& log) : words_(words), log_(log) {
    words_.BeginUpdate();
    log_.BeginUpdate();
  }
  ~OpenScope() {
    log_.EndUpdate();
    words_.EndUpdate();
  }
  OpenScope(const OpenScope&) = delete;
  OpenScope& operator=(const OpenScope&) = delete;

 private:
  WordListModel& words_;
  LogView& log_;
};

}  // namespace

MainWindow::MainWindow(UiHooks hooks)
    : QWidget(nullptr),
      hooks_(std::move(hooks)),
      recent_(std::make_unique<RecentFiles>(hooks_.settingsFile)) {
  setObjectName(QStringLiteral("mainWindow"));
  // Every text below passes through the translation when the window is created.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  setFont(font);

  CreateActions();
  CreatePanes();
  // A file dropped on the window is opened.
  connect(new FileDropFilter(*this), &FileDropFilter::FileDropped, this, &MainWindow::OpenPath);

  outputs_ = std::make_unique<MainOutputs>(list_->Words(), *log_, *header_);
  analysis_ = std::make_unique<Analysis>(*outputs_);

  // The caption is not translated; from here on it is the title of every message box too.
  setWindowTitle(QString::fromLatin1(kCaption));
  SetApplicationTitle(QString::fromLatin1(kCaption));
  resize(kClientWidth, kClientHeight);
}

MainWindow::~MainWindow() {
  // The base class' destructor still sends the panes events (hide, focus); by then this window
  // is gone, so their guards must be too.
  delete compare_;  // it reads this window's dictionary to the end
  log_->SetHandlerGuard({});
  list_->SetHandlerGuard({});
}

void MainWindow::CreateActions() {
  auto action = [this](const char* name, const QString& text, void (MainWindow::*handler)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    // The shortcuts work in every window of the program while the main window takes input.
    a->setShortcutContext(Qt::ApplicationShortcut);
    addAction(a);
    return a;
  };
  openAction_ = action("openAction", {}, &MainWindow::OpenFile);
  openAction_->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/open.svg")));
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  openAction_->setToolTip(WithShortcut(Tr(N_("Open WDB")), *openAction_));

  aboutAction_ = action("aboutAction", {}, &MainWindow::ShowAbout);
  aboutAction_->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/about.svg")));
  aboutAction_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  aboutAction_->setToolTip(WithShortcut(Tr(N_("About Vorlex...")), *aboutAction_));

  hexAction_ = action("hexAction", Tr(N_("HEX")), &MainWindow::ShowHexWindow);
  hexAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  hexAction_->setToolTip(WithShortcut(Tr(N_("Show the hex view")), *hexAction_));

  shortcutsAction_ = action("shortcutsAction", {}, &MainWindow::ShowShortcuts);
  shortcutsAction_->setShortcut(QKeySequence(Qt::Key_F1));
  recentAction_ = action("recentAction", {}, &MainWindow::ShowRecentMenu);
  recentAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  statsAction_ = action("statsAction", Tr(N_("Statistics…")), &MainWindow::ShowStats);
  statsAction_->setShortcut(QKeySequence(Qt::Key_F6));
  compareAction_ = action("compareAction", Tr(N_("Compare with…")), &MainWindow::CompareWith);
  compareAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // Go to offset and the field panel from here too: they show the hex view first. The hex view
  // has the same keys for itself, so these work in this window only.
  action("goToOffsetAction", {}, &MainWindow::GoToOffset)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  action("fieldPanelAction", {}, &MainWindow::ShowFieldPanel)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  for (const char* name : {"goToOffsetAction", "fieldPanelAction"})
    findChild<QAction*>(QLatin1String(name))->setShortcutContext(Qt::WindowShortcut);
  openFilter_ = Tr(N_("T9 WDB Files (wdb.t9)"));
}

void MainWindow::CreatePanes() {
  header_ = new HeaderPanel(*openAction_, *hexAction_, *aboutAction_, this);
  CreateRecentMenu();

  connect(header_, &HeaderPanel::FieldClicked, this, [this](SpanKind kind) {
    RunHandler(this, [this, kind] {
      if (hex_) hex_->ShowHeaderField(kind);
    });
  });
  connect(header_, &HeaderPanel::FieldPanelRequested, this, [this](SpanKind kind) {
    ShowFieldPanel();
    RunHandler(this, [this, kind] {
      if (hex_) hex_->ShowHeaderField(kind);
    });
  });

  strip_ = new MessageStrip(this);
  connect(strip_, &MessageStrip::VisibilityChanged, this, &MainWindow::ArrangeControls);
  connect(strip_, &MessageStrip::ShowBytesRequested, this, &MainWindow::ShowStopInHexWindow);

  list_ = new WordListPane(this);
  list_->SetSettingsFile(hooks_.settingsFile);
  list_->SetProgressDelay(hooks_.progressDelay);
  list_->SetHandlerGuard(
      [this](const std::function<void()>& handler) { RunHandler(this, handler); });
  list_->SetExportDialog([this](QWidget* parent, const QStringList& filters, int& filterIndex) {
    return hooks_.chooseExportFile ? hooks_.chooseExportFile(parent, filters, filterIndex)
                                   : QString();
  });
  connect(list_, &WordListPane::MinimumHeightChanged, this, &MainWindow::ArrangeControls);
  connect(list_, &WordListPane::RowBytesWanted, this, &MainWindow::FollowRowInHexWindow);
  connect(list_, &WordListPane::ShowBytesRequested, this, &MainWindow::ShowRowInHexWindow);
  list_->AddListAction(statsAction_);
  list_->AddListAction(compareAction_);

  log_ = new LogView(this);
  log_->setObjectName(QStringLiteral("logPane"));
  log_->setFont(PaneFont());
  log_->SetHandlerGuard(
      [this](const std::function<void()>& handler) { RunHandler(this, handler); });
  connect(log_, &LogView::SaveLogRequested, this, &MainWindow::SaveLog);
  connect(log_, &LogView::CopyTooLarge, this, &MainWindow::OfferSaveLog);
  // The find bar, when it needs more room than the list leaves, stands over the log.
  list_->raise();

  splitter_ = new SplitterBar(list_, this);
  splitter_->setObjectName(QStringLiteral("splitter"));
  connect(splitter_, &SplitterBar::Resized, this, [this](int logHeight) {
    logHeight_ = logHeight;
    ArrangeControls();
  });
}

WordListModel& MainWindow::Words() {
  return list_->Words();
}

void MainWindow::ArrangeControls() {
  // The panel along the top, the log along the bottom with the bar above it, the word list
  // between.
  const int w = width();
  const int logTop = height() - logHeight_;
  header_->setGeometry(0, 0, w, HeaderPanel::kHeight);
  log_->setGeometry(0, logTop, w, logHeight_);
  splitter_->SetBarGeometry(QRect(0, logTop - kSplitterHeight, w, kSplitterHeight));
  // A failed Open's strip stands between the panel and the list.
  const int stripHeight = strip_->isHidden() ? 0 : strip_->HeightFor(w);
  strip_->setGeometry(0, HeaderPanel::kHeight, w, stripHeight);
  const int listTop = HeaderPanel::kHeight + stripHeight;
  const int listHeight = logTop - kSplitterHeight - listTop;
  list_->setGeometry(0, listTop, w, std::max({0, listHeight, list_->minimumSizeHint().height()}));
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ArrangeControls();
}

void MainWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (placed_ || e->spontaneous()) return;
  // Centred on the desktop the first time it is shown.
  placed_ = true;
  const QRect desktop = screen()->geometry();
  const QSize outer = frameGeometry().size();
  move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
       desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

void MainWindow::RunHandler(QWidget* parent, const std::function<void()>& handler,
                            const QString* details) {
  vorlex::ui::RunHandler(hooks_, parent, handler, details);
}

void MainWindow::OpenFile() {
  QString details;  // where the analysis stopped, when it fails
  RunHandler(
      this,
      [this, &details] {
        const QString fileName = hooks_.chooseFile(this, openFilter_, recent_->LastFolder());
        if (fileName.isEmpty()) return;  // cancelled: nothing changes
        Open(fileName, details);
      },
      &details);
}

void MainWindow::OpenPath(const QString& fileName) {
  QString details;
  RunHandler(
      this, [this, &fileName, &details] { Open(fileName, details); }, &details);
}

void MainWindow::Open(const QString& fileName, QString& details) {
  // The caption names the file and the info line's tooltip gives its full path; message boxes
  // keep the application title.
  const QFileInfo file(fileName);
  examinedFile_ = fileName;
  list_->SetSourceFile(fileName);
  NameFileInCaptions(fileName);
  header_->SetInfoToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));
  strip_->Clear();
  CloseComparison();
  if (file.isFile() && file.isReadable()) recent_->Add(fileName);
  // The window takes no input until the Open ends; a long one shows its progress and may be
  // cancelled.
  OpenProgress progress(this, ApplicationTitle(), hooks_.progressDelay);
  if (hex_) hex_->ClearMemo();  // the next showing dumps the new file
  try {
    OpenScope scope(list_->Words(), *log_);
    analysis_->Open(ToFilePath(fileName), &progress);
  } catch (const OpenCancelled&) {
    // Not a failure: the analysis left the window empty and says in the info line why.
    AfterOpen();
    return;
  } catch (...) {
    if (analysis_->Map().HasStop())
      details = QString::fromStdU16String(analysis_->Map().StopDetails());
    ShowOpenFailure(details);
    AfterOpen();
    throw;
  }
  AfterOpen();
}

// Also after a failed Open, whose rows and lines stay: the word list takes in its new rows and
// a visible hex view shows the new file's dump.
void MainWindow::AfterOpen() {
  list_->RowsChanged();
  FollowOpenInHexWindow();
  if (stats_) stats_->RowsChanged();
}

void MainWindow::NameFileInCaptions(const QString& fileName) {
  setWindowTitle(CaptionNaming(QString::fromLatin1(kCaption), fileName));
  if (hex_) hex_->setWindowTitle(CaptionNaming(QStringLiteral("HEX"), fileName));
}

void MainWindow::ShowOpenFailure(const QString& details) {
  const bool withBytes = analysis_->Map().HasStop() && !analysis_->FileData().empty();
  strip_->ShowMessage(FailureMessage(std::current_exception()), details, withBytes);
}

void MainWindow::ShowStopInHexWindow() {
  const std::optional<Span> stop = analysis_->Map().Stop();
  const auto size = static_cast<std::uint32_t>(analysis_->FileData().size());
  if (!stop || size == 0 || !hex_) return;
  ShowHexWindow();
  // A stop at the file's end marks its last byte.
  const std::uint32_t start = std::min(stop->offset, size - 1);
  const std::uint32_t end = std::min(std::max(stop->End(), start + 1), size);
  hex_->hexMemo->SelectBytes(start, end);
}

void MainWindow::CreateRecentMenu() {
  recentMenu_ = new RecentMenu(header_->findChild<QToolButton*>(QStringLiteral("openButton")),
                               *recent_, [this](const QString& fileName) { OpenRecent(fileName); });
}

void MainWindow::ShowRecentMenu() {
  recentMenu_->PopupBelowButton();
}

void MainWindow::OpenRecent(const QString& fileName) {
  QString reason;
  try {
    FileSource file(ToFilePath(fileName));  // opened and closed at once: is it still there?
  } catch (const AnalysisError& e) {
    reason = QString::fromStdU16String(e.Details());
  }
  if (reason.isEmpty()) {
    OpenPath(fileName);
    return;
  }
  recent_->Remove(fileName);
  hooks_.showError(this, ApplicationTitle(),
                   Tr(N_("%1 can no longer be opened; it was taken off the recent files."))
                       .arg(QDir::toNativeSeparators(fileName)),
                   reason);
}

void MainWindow::ShowShortcuts() {
  RunHandler(this, [this] {
    if (hooks_.showShortcuts) hooks_.showShortcuts(this);
  });
}

void MainWindow::OpenAtStart(const QStringList& arguments) {
  if (arguments.size() > 1) std::fputs("Usage: vorlex [FILE]\n", stderr);
  if (arguments.isEmpty()) return;
  // Once the event loop runs, so that a failure's message box stands over the shown window.
  QTimer::singleShot(0, this, [this, fileName = arguments.first()] { OpenPath(fileName); });
}

void MainWindow::FollowOpenInHexWindow() {
  // A visible hex view shows the new file's dump at once, also after a failed Open.
  if (hex_ && hex_->isVisible()) hex_->BuildDumpIfEmpty();
}

void MainWindow::ShowHexWindow() {
  RunHandler(this, [this] {
    if (!hex_) return;
    // Showing a hidden window builds its dump; a visible one only comes to the front.
    hex_->show();
    hex_->raise();
    hex_->activateWindow();
  });
}

void MainWindow::GoToOffset() {
  ShowHexWindow();
  if (hex_) RunHandler(hex_, [this] { hex_->GoToOffset(); });
}

void MainWindow::ShowFieldPanel() {
  ShowHexWindow();
  if (hex_) RunHandler(hex_, [this] { hex_->ShowFieldPanel(true); });
}

void MainWindow::ShowStats() {
  RunHandler(this, [this] {
    if (!stats_) {
      stats_ = new StatsWindow(*analysis_, list_->Words().Rows(), this);
      stats_->SetSaveDialog([this](QWidget* parent, const QStringList& filters, int& index) {
        return hooks_.chooseExportFile ? hooks_.chooseExportFile(parent, filters, index)
                                       : QString();
      });
      stats_->SetHandlerGuard(
          [this](const std::function<void()>& handler) { RunHandler(stats_, handler); });
    }
    stats_->show();
    stats_->raise();
    stats_->activateWindow();
  });
}

void MainWindow::CompareWith() {
  QString details;  // why the second file could not be read
  RunHandler(
      this,
      [this, &details] {
        if (analysis_->FileData().empty())
          throw std::runtime_error(
              Tr(N_("Open a dictionary first: there is nothing to compare it with")).toStdString());
        const QString fileName = hooks_.chooseFile(this, openFilter_, recent_->LastFolder());
        if (fileName.isEmpty()) return;  // cancelled: nothing changes
        std::error_code error;
        if (std::filesystem::equivalent(ToFilePath(examinedFile_), ToFilePath(fileName), error))
          throw std::runtime_error(
              Utf16ToUtf8(Fill(N_("The same file as %1: there is nothing to compare."),
                               {QDir::toNativeSeparators(examinedFile_).toStdU16String()})));
        std::unique_ptr<SecondDictionary> second;
        try {
          second = std::make_unique<SecondDictionary>(fileName, this, ApplicationTitle(),
                                                      hooks_.progressDelay);
        } catch (const OpenCancelled&) {
          return;  // the user asked for it: no message
        } catch (const AnalysisError& e) {
          details = QString::fromStdU16String(e.Details());
          throw;
        }
        CloseComparison();
        const BusyCursor busy;
        compare_ = new CompareWindow(*this, std::move(second), hex_);
        compare_->setAttribute(Qt::WA_DeleteOnClose);
        connect(compare_, &QObject::destroyed, this, [this](QObject* gone) {
          if (gone == compare_) compare_ = nullptr;
        });
        compare_->show();
        compare_->raise();
        compare_->activateWindow();
      },
      &details);
}

void MainWindow::CloseComparison() {
  if (!compare_) return;
  // Later: the compare window may be delivering the event that led here.
  compare_->hide();
  compare_->deleteLater();
  compare_ = nullptr;
}

void MainWindow::ShowRecordBytes(std::uint32_t row) {
  list_->ShowRow(row);
  ShowHexWindow();
  if (!hex_) return;
  const RowStore::ByteRange bytes = list_->Words().Rows().Bytes(row);
  hex_->hexMemo->SelectBytes(bytes.start, bytes.end);
}

void MainWindow::ShowAbout() {
  RunHandler(this, [this] { hooks_.showAbout(this); });
}

std::optional<RowStore::ByteRange> MainWindow::CurrentRowBytes() const {
  return list_->CurrentRowBytes();
}

// The user moved to another row: a visible hex view selects its bytes.
void MainWindow::FollowRowInHexWindow() {
  if (!hex_ || !hex_->isVisible()) return;
  RunHandler(this, [this] { hex_->ShowCurrentRow(); });
}

// A double-click on a row: the hex view comes up with the row's bytes selected.
void MainWindow::ShowRowInHexWindow() {
  ShowHexWindow();  // a window that was hidden shows the current row as it is shown
  if (hex_) hex_->ShowCurrentRow();
}

void MainWindow::SelectRowOfByte(std::uint32_t offset) {
  const std::optional<Span> span = analysis_->Map().SpanAt(list_->Words().Rows(), offset);
  if (span && span->row != kNoRow) list_->ShowRow(span->row);
}

void MainWindow::OfferSaveLog() {
  RunHandler(this, [this] {
    if (!hooks_.offerSaveLog) return;
    const QString message =
        Tr(N_("The selection is too large to copy: the clipboard takes at most %1 characters. "
              "Save the log to a file instead?"))
            .arg(static_cast<qulonglong>(LogView::kMaxCopyLength));
    if (hooks_.offerSaveLog(this, ApplicationTitle(), message)) SaveLog();
  });
}

void MainWindow::SaveLog() {
  RunHandler(this, [this] {
    if (!hooks_.chooseSaveFile) return;
    const QString fileName = hooks_.chooseSaveFile(
        this, Tr(N_("Text files (*.txt)")) + QStringLiteral(";;") + Tr(N_("All files (*)")));
    if (fileName.isEmpty()) return;
    // A long save shows its progress and can be cancelled; a cancelled save leaves no file.
    LogFileWriter::WriteShowingProgress(log_->Document(), fileName, this, ApplicationTitle(),
                                        hooks_.progressDelay);
  });
}

}  // namespace vorlex::ui
