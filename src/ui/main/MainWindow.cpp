#include "main/MainWindow.h"
#include "rows/WordRow.h"
#include "wordlist/WordListView.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <new>
#include <utility>

#include "common/BusyCursor.h"
#include "common/FilePath.h"
#include "common/SvgIconEngine.h"
#include "common/UiText.h"
#include "format/AnalysisError.h"
#include "hex/HexWindow.h"
#include "log/LogFileWriter.h"
#include "main/AnchorLayout.h"
#include "main/ApplicationTitle.h"
#include "main/MainOutputs.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"
#include "text/Translate.h"
#include "wordlist/ReportListKeys.h"
#include "wordlist/RowsExport.h"
#include "writers/RowsWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::ui {

namespace {

constexpr int kClientWidth = 824;
constexpr int kClientHeight = 544;
constexpr int kPanelHeight = 57;
constexpr int kSplitterHeight = 3;
constexpr int kLabelGap = 2;
constexpr std::array<int, kColumnCount> kColumnWidths = {40, 30, 50, 60, 60, 100, 150, 4000};

// What each column of the word list holds, shown when the pointer rests on its header.
constexpr std::array<const char*, kColumnCount> kColumnToolTips = {
    N_("#: the row's number, in the order in which the analysis added the rows"),
    N_("blk: the number of the block that holds the record (1 to 10)"),
    N_("# in blk: the record's number within its block; 000 on the block's own row"),
    N_("x: high four bits of the record's first byte"),
    N_("len: low four bits of the record's first byte"),
    N_("unknown: second and third byte of the record header, in hex"),
    N_("decoded: the word decoded from the record's data with the symbol table"),
    N_("full hex: the whole record in hex")};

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

MainWindow::MainWindow(UiHooks hooks) : QWidget(nullptr), hooks_(std::move(hooks)) {
  CreateControls();
}

MainWindow::~MainWindow() {
  // The base class' destructor still sends the log pane events (hide, focus); by then this
  // window is gone, so its guard must be too.
  logPane->SetHandlerGuard({});
}

void MainWindow::CreateControls() {
  // Every text below passes through the translation when the window is created.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  setFont(font);

  CreateActions();
  CreatePanel();
  CreateWordList();

  logPane = new LogView(this);
  logPane->setFont(PaneFont());
  logPane->SetHandlerGuard(
      [this](const std::function<void()>& handler) { RunHandler(this, handler); });
  connect(logPane, &LogView::SaveLogRequested, this, &MainWindow::SaveLog);
  connect(logPane, &LogView::CopyTooLarge, this, &MainWindow::OfferSaveLog);

  findBar = new FindBar(*wordList, *words_, this);
  connect(findBar, &FindBar::VisibilityChanged, this, &MainWindow::ArrangeControls);
  CreateListActions();

  splitter = new SplitterBar(wordList, this);
  connect(splitter, &SplitterBar::Resized, this, [this](int logHeight) {
    logHeight_ = logHeight;
    ArrangeControls();
  });

  NameControls();

  setTabOrder(openButton, hexButton);
  setTabOrder(hexButton, symbolsEdit);
  setTabOrder(symbolsEdit, unknown1Edit);
  setTabOrder(unknown1Edit, unknown2Edit);
  setTabOrder(unknown2Edit, aboutButton);
  setTabOrder(aboutButton, wordList);
  setTabOrder(wordList, findBar);
  setTabOrder(findBar, logPane);
  setAcceptDrops(true);

  outputs_ = std::make_unique<MainOutputs>(*words_, *logPane, *infoLabel, *symbolsEdit,
                                           *unknown1Edit, *unknown2Edit);
  analysis_ = std::make_unique<Analysis>(*outputs_);

  // The caption is not translated; from here on it is the title of every message box too.
  setWindowTitle(QString::fromLatin1(kCaption));
  SetApplicationTitle(QString::fromLatin1(kCaption));
  resize(kClientWidth, kClientHeight);
}

// Every control and action carries its member's name, so that tests and accessibility tools
// find it by name.
void MainWindow::NameControls() {
  setObjectName(QStringLiteral("mainWindow"));
  const std::initializer_list<std::pair<QObject*, const char*>> named = {
      {headerPanel, "headerPanel"},
      {symbolsLabel, "symbolsLabel"},
      {unknown1Label, "unknown1Label"},
      {unknown2Label, "unknown2Label"},
      {infoLabel, "infoLabel"},
      {symbolsEdit, "symbolsEdit"},
      {unknown1Edit, "unknown1Edit"},
      {unknown2Edit, "unknown2Edit"},
      {openButton, "openButton"},
      {hexButton, "hexButton"},
      {aboutButton, "aboutButton"},
      {wordList, "wordList"},
      {splitter, "splitter"},
      {logPane, "logPane"},
      {openAction, "openAction"},
      {hexAction, "hexAction"},
      {aboutAction, "aboutAction"},
      {findAction, "findAction"},
      {findNextAction, "findNextAction"},
      {findPreviousAction, "findPreviousAction"},
      {copyRowAction, "copyRowAction"},
      {copyAllRowsAction, "copyAllRowsAction"},
      {copyAllWordsAction, "copyAllWordsAction"},
      {exportAction, "exportAction"}};
  for (const auto& [object, name] : named) object->setObjectName(QLatin1String(name));
}

void MainWindow::CreateActions() {
  openAction = new QAction(this);
  openAction->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/open.svg")));
  openAction->setToolTip(Tr(N_("Open WDB")));
  openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(openAction, &QAction::triggered, this, &MainWindow::OpenFile);

  aboutAction = new QAction(this);
  aboutAction->setIcon(SvgIconEngine::FromResource(QStringLiteral(":/pictures/about.svg")));
  aboutAction->setToolTip(Tr(N_("About Vorlex...")));
  aboutAction->setShortcut(QKeySequence(Qt::Key_F1));
  connect(aboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);

  hexAction = new QAction(Tr(N_("HEX")), this);
  connect(hexAction, &QAction::triggered, this, &MainWindow::ShowHexWindow);

  // The shortcuts work in every window of the program while the main window takes input.
  for (QAction* action : {openAction, aboutAction, hexAction}) {
    action->setShortcutContext(Qt::ApplicationShortcut);
    addAction(action);
  }
  openFilter_ = Tr(N_("T9 WDB Files (wdb.t9)"));
}

void MainWindow::CreatePanel() {
  headerPanel = new QFrame(this);
  headerPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* layout = new AnchorLayout(QSize(kClientWidth, kPanelHeight), headerPanel);
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges stretching = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
  const Qt::Edges rightTop = Qt::TopEdge | Qt::RightEdge;

  auto button = [this](QAction* action) {
    auto* b = new QToolButton(headerPanel);
    b->setDefaultAction(action);
    b->setIconSize(QSize(32, 32));
    return b;
  };
  // A label sized to its text; when the desktop's font makes it wider than the room before the
  // field it names, it moves left so that it still ends before that field.
  auto label = [this, layout](const QString& text, QPoint at, int fieldLeft, Qt::Edges anchors) {
    auto* l = new QLabel(text, headerPanel);
    l->setTextFormat(Qt::PlainText);
    const QSize size = l->sizeHint();
    at.setX(std::min(at.x(), fieldLeft - kLabelGap - size.width()));
    layout->AddWidget(l, QRect(at, size), anchors);
    return l;
  };
  auto edit = [this]() {
    auto* e = new QLineEdit(headerPanel);
    e->setReadOnly(true);
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
  };

  openButton = button(openAction);
  layout->AddWidget(openButton, QRect(2, 2, 40, 40), leftTop);
  hexButton = button(hexAction);
  hexButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  hexButton->setToolTip(QString());  // the HEX action has no hint
  layout->AddWidget(hexButton, QRect(44, 2, 33, 33), leftTop);
  symbolsLabel = label(Tr(N_("Symbols:")), QPoint(96, 8), 144, leftTop);
  symbolsEdit = edit();
  layout->AddWidget(symbolsEdit, QRect(144, 4, 309, 21), stretching);
  infoLabel = new QLabel(headerPanel);
  infoLabel->setTextFormat(Qt::PlainText);
  layout->AddWidget(infoLabel, QRect(56, 36, 357, 13), stretching);
  unknown1Label = label(Tr(N_("Unknown 1:")), QPoint(464, 8), 528, rightTop);
  unknown1Edit = edit();
  layout->AddWidget(unknown1Edit, QRect(528, 4, 245, 21), rightTop);
  unknown2Label = label(Tr(N_("Unknown 2:")), QPoint(464, 32), 528, rightTop);
  unknown2Edit = edit();
  layout->AddWidget(unknown2Edit, QRect(528, 28, 245, 21), rightTop);
  aboutButton = button(aboutAction);
  layout->AddWidget(aboutButton, QRect(780, 2, 40, 40), rightTop);
}

void MainWindow::CreateWordList() {
  words_ = new WordListModel(this);
  QStringList captions;
  for (const char* caption : kColumnCaptions) captions.push_back(Tr(caption));
  words_->SetCaptions(captions);
  QStringList toolTips;
  for (const char* toolTip : kColumnToolTips) toolTips.push_back(Tr(toolTip));
  words_->SetToolTips(toolTips);
  wordList = new WordListView(this);
  wordList->setModel(words_);
  wordList->setSelectionBehavior(QAbstractItemView::SelectRows);
  wordList->setSelectionMode(QAbstractItemView::SingleSelection);
  wordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wordList->setSortingEnabled(false);
  wordList->setShowGrid(true);
  wordList->setWordWrap(false);
  wordList->setTabKeyNavigation(false);
  // Home, End and the arrows move as in a report list.
  wordList->installEventFilter(new ReportListKeys(wordList));

  QHeaderView* rows = wordList->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(wordList->fontMetrics().height() + 4);

  QHeaderView* columns = wordList->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setMinimumSectionSize(1);
  for (int column = 0; column < kColumnCount; ++column)
    columns->resizeSection(column, kColumnWidths[static_cast<std::size_t>(column)]);
  // Row numbers of up to six digits stay readable when the desktop's font is wider than the
  // list was made for.
  const int numberWidth =
      wordList->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + CellMargins();
  columns->resizeSection(kColumnNumber, std::max(kColumnWidths[kColumnNumber], numberWidth));
  connect(columns, &QHeaderView::sectionClicked, this, &MainWindow::OnHeaderClicked);
  connect(wordList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { OnCurrentRowChanged(current); });
  connect(wordList, &QTableView::doubleClicked, this, &MainWindow::OnRowDoubleClicked);

  // The selection stays visible when the list loses the focus.
  QPalette palette = wordList->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  wordList->setPalette(palette);
}

int MainWindow::CellMargins() const {
  return 2 * (wordList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2);
}

void MainWindow::FitNumberColumns() {
  const QFontMetrics metrics = wordList->fontMetrics();
  int digitWidth = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QChar(digit)));
  QHeaderView* columns = wordList->horizontalHeader();
  for (int column : {static_cast<int>(kColumnNumber), static_cast<int>(kColumnInBlock)}) {
    const int needed = words_->LongestNumberDigits(column) * digitWidth + CellMargins();
    if (needed > columns->sectionSize(column)) columns->resizeSection(column, needed);
  }
}

// The list's own actions: copy and export from its context menu, find from the window.
void MainWindow::CreateListActions() {
  auto action = [this](const char* text, QKeySequence key, Qt::ShortcutContext context,
                       void (MainWindow::*handler)()) {
    auto* a = new QAction(Tr(text), this);
    a->setShortcut(key);
    a->setShortcutContext(context);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  copyRowAction =
      action(N_("Copy row"), QKeySequence::Copy, Qt::WidgetShortcut, &MainWindow::CopyRow);
  copyAllRowsAction = action(N_("Copy all rows"), {}, Qt::WidgetShortcut, &MainWindow::CopyAllRows);
  copyAllWordsAction =
      action(N_("Copy all words"), {}, Qt::WidgetShortcut, &MainWindow::CopyAllWords);
  exportAction = action(N_("Export…"), QKeySequence(Qt::CTRL | Qt::Key_E), Qt::WindowShortcut,
                        &MainWindow::ExportRows);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  wordList->addActions({copyRowAction, copyAllRowsAction, copyAllWordsAction, separator});
  wordList->addAction(exportAction);
  wordList->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The list view would copy the current cell by itself; Ctrl+C copies the whole row instead.
  wordList->installEventFilter(this);

  findAction = new QAction(this);
  findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(findAction, &QAction::triggered, findBar, &FindBar::Start);
  findNextAction = new QAction(this);
  findNextAction->setShortcut(QKeySequence(Qt::Key_F3));
  connect(findNextAction, &QAction::triggered, findBar, &FindBar::FindNext);
  findPreviousAction = new QAction(this);
  findPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  connect(findPreviousAction, &QAction::triggered, findBar, &FindBar::FindPrevious);
  for (QAction* a : {findAction, findNextAction, findPreviousAction}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  addAction(exportAction);
}

void MainWindow::ArrangeControls() {
  // The panel along the top, the log along the bottom with the bar above it, the list between;
  // the find bar, while shown, under the list.
  const int w = width();
  const int logTop = height() - logHeight_;
  headerPanel->setGeometry(0, 0, w, kPanelHeight);
  logPane->setGeometry(0, logTop, w, logHeight_);
  splitter->setGeometry(0, logTop - kSplitterHeight, w, kSplitterHeight);
  const int findHeight = findBar->isHidden() ? 0 : findBar->sizeHint().height();
  const int listHeight = std::max(0, logTop - kSplitterHeight - kPanelHeight - findHeight);
  wordList->setGeometry(0, kPanelHeight, w, listHeight);
  if (findHeight > 0) findBar->setGeometry(0, kPanelHeight + listHeight, w, findHeight);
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
  QString message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    message = QString::fromStdU16String(Utf8ToUtf16(e.what()));
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  ShowError(parent, message, details ? *details : QString());
}

void MainWindow::ShowError(QWidget* parent, const QString& message, const QString& details) {
  hooks_.showError(parent, ApplicationTitle(),
                   QString::fromStdU16String(MessageBoxText(message.toStdU16String())), details);
}

void MainWindow::OpenFile() {
  QString details;  // where the analysis stopped, when it fails
  RunHandler(
      this,
      [this, &details] {
        const QString fileName = hooks_.chooseFile(this, openFilter_);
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
  setWindowTitle(QString::fromLatin1(kCaption) + QStringLiteral(" \u2014 ") + file.fileName());
  infoLabel->setToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));
  BusyCursor busy;
  if (hex_) hex_->ClearMemo();  // the next showing dumps the new file
  try {
    OpenScope scope(*words_, *logPane);
    analysis_->Open(ToFilePath(fileName));
  } catch (...) {
    if (analysis_->Map().HasStop())
      details = QString::fromStdU16String(analysis_->Map().StopDetails());
    AfterOpen();
    throw;
  }
  AfterOpen();
}

// Also after a failed Open, whose rows and lines stay: the find bar searches the new rows, the
// number columns fit them and a visible hex view shows the new file's dump.
void MainWindow::AfterOpen() {
  findBar->Refresh();
  FitNumberColumns();
  FollowOpenInHexWindow();
}

void MainWindow::OpenAtStart(const QStringList& arguments) {
  if (arguments.size() > 1) std::fputs("Usage: vorlex [FILE]\n", stderr);
  if (arguments.isEmpty()) return;
  // Once the event loop runs, so that a failure's message box stands over the shown window.
  QTimer::singleShot(0, this, [this, fileName = arguments.first()] { OpenPath(fileName); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
    e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
  // Of several files, the first one is opened.
  for (const QUrl& url : e->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    e->acceptProposedAction();
    const QString fileName = url.toLocalFile();
    // After the drop has ended, so that the dragging program is not kept waiting.
    QTimer::singleShot(0, this, [this, fileName] { OpenPath(fileName); });
    return;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == wordList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    CopyRow();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Writes rows shown, in display order, through `write` and puts the text on the clipboard.
void MainWindow::CopyRows(const std::function<void(RowsWriter&)>& write) {
  RunHandler(this, [this, &write] {
    BusyCursor busy;
    std::string text;
    Utf8Output out(text);
    RowsWriter writer(out, words_->Rows(), words_->Shown());
    write(writer);
    out.Flush();
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  });
}

void MainWindow::CopyRow() {
  const QModelIndex current = wordList->currentIndex();
  if (!current.isValid()) return;
  const std::uint32_t row = words_->RowId(current.row());
  CopyRows([row](RowsWriter& writer) { writer.TsvRow(row); });
}

void MainWindow::CopyAllRows() {
  CopyRows([](RowsWriter& writer) { writer.Tsv(); });
}

void MainWindow::CopyAllWords() {
  CopyRows([](RowsWriter& writer) { writer.Words(); });
}

void MainWindow::ExportRows() {
  RunHandler(this, [this] {
    if (!hooks_.chooseExportFile) return;
    int filter = exportFilter_;
    const QString fileName = hooks_.chooseExportFile(this, RowsExport::Filters(), filter);
    if (fileName.isEmpty()) return;  // cancelled
    exportFilter_ = filter;
    BusyCursor busy;
    RowsExport::Write(fileName, RowsExport::FormatAt(filter), words_->Rows(), words_->Shown(),
                      examinedFile_);
  });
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

void MainWindow::ShowAbout() {
  RunHandler(this, [this] { hooks_.showAbout(this); });
}

std::optional<RowStore::ByteRange> MainWindow::CurrentRowBytes() const {
  const QModelIndex current = wordList->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return words_->Rows().Bytes(words_->RowId(current.row()));
}

void MainWindow::OnCurrentRowChanged(const QModelIndex& current) {
  if (followingHex_ || !current.isValid() || !hex_ || !hex_->isVisible()) return;
  RunHandler(this, [this] { hex_->ShowCurrentRow(); });
}

void MainWindow::OnRowDoubleClicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  ShowHexWindow();  // a window that was hidden shows the current row as it is shown
  if (hex_) hex_->ShowCurrentRow();
}

void MainWindow::SelectRowOfByte(std::uint32_t offset) {
  const std::optional<Span> span = analysis_->Map().SpanAt(words_->Rows(), offset);
  if (!span || span->row == kNoRow) return;
  const int place = words_->PlaceOf(span->row);
  if (place < 0) return;
  followingHex_ = true;
  const QModelIndex index = words_->index(place, 0);
  wordList->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  wordList->scrollTo(index);
  followingHex_ = false;
}

void MainWindow::OnHeaderClicked(int column) {
  RunHandler(this, [this, column] {
    BusyCursor busy;
    words_->ColumnClick(column);
    // The header shows which column was clicked last; every click sorts ascending.
    QHeaderView* columns = wordList->horizontalHeader();
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(column, Qt::AscendingOrder);
  });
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
    constexpr int kSteps = 1000;
    QProgressDialog progress(Tr(N_("Saving the log…")), Tr(N_("Cancel")), 0, kSteps, this);
    progress.setObjectName(QStringLiteral("saveProgress"));
    progress.setWindowTitle(ApplicationTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    LogFileWriter::Write(
        logPane->Document(), fileName, [&progress](std::uint64_t written, std::uint64_t total) {
          progress.setValue(static_cast<int>(total == 0 ? kSteps : written * kSteps / total));
          return !progress.wasCanceled();
        });
  });
}

}  // namespace vorlex::ui
