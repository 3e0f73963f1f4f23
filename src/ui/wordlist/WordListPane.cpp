#include "wordlist/WordListPane.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QThread>
#include <algorithm>
#include <array>
#include <string>

#include "common/BusyCursor.h"
#include "common/TaskProgress.h"
#include "common/UiText.h"
#include "rows/TextCollator.h"
#include "rows/WordRow.h"
#include "wordlist/BackgroundTask.h"
#include "wordlist/FindBar.h"
#include "wordlist/HeaderMenu.h"
#include "wordlist/ReportListKeys.h"
#include "wordlist/RowsExport.h"
#include "wordlist/WordListView.h"
#include "writers/RowsWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::ui {

namespace {

constexpr std::array<int, kAllColumnCount> kColumnWidths = {40,  30,   50, 60, 60, 100,
                                                            150, 4000, 50, 70, 50};

// What each column of the word list holds, shown when the pointer rests on its header.
constexpr std::array<const char*, kAllColumnCount> kColumnToolTips = {
    N_("#: the row's number, in the order in which the analysis added the rows"),
    N_("blk: the number of the block that holds the record (1 to 10)"),
    N_("# in blk: the record's number within its block; 000 on the block's own row"),
    N_("x: high four bits of the record's first byte"),
    N_("len: low four bits of the record's first byte"),
    N_("unknown: second and third byte of the record header, in hex"),
    N_("decoded: the word decoded from the record's data with the symbol table"),
    N_("full hex: the whole record in hex"),
    N_("letters: the decoded word's length in UTF-16 code units"),
    N_("offset: where the record starts in the file, in hex as the hex view counts"),
    N_("bytes: the record's length, its three header bytes included")};

// Thrown out of a cell when a sort off the interface thread is abandoned.
struct SortAbandoned {};

// Cells counted before the count is published, so that two threads do not share it per cell.
constexpr std::size_t kCountCellsEvery = 1024;

// Counts one row read for the sort's progress: a cell, a word's symbols or a row's block. Throws
// SortAbandoned once the task is abandoned.
void CountRowRead(BackgroundTask& task) {
  thread_local std::size_t read = 0;
  if (++read % kCountCellsEvery == 0) {
    task.Advance(kCountCellsEvery);
    if (task.Abandoned()) throw SortAbandoned();
  }
}

// Sorts `order` (row ids of `rows`) with `sort` on a task's thread, with a collator of its own
// (the model's stays with the interface thread), making cells through the rows alone; the
// column the sort ordered by last goes to `sortColumn`.
BackgroundTask::Work SortWork(const RowStore& rows, std::vector<std::uint32_t>& order,
                              int& sortColumn,
                              const std::function<void(RowOrder&, std::vector<std::uint32_t>&,
                                                       const RowOrder::CellText&)>& sort) {
  return [&rows, &order, &sortColumn, sort](BackgroundTask& task) {
    const TextCollator collator;
    RowOrder rowOrder(collator);
    const RowOrder::CellText cell = [&task, &rows](std::uint32_t row, int column) {
      CountRowRead(task);
      return rows.Cell(row, column);
    };
    ReadRowsDirectly(rowOrder, rows, [&task] { CountRowRead(task); });
    sort(rowOrder, order, cell);
    sortColumn = rowOrder.SortColumn();
  };
}

}  // namespace

WordListPane::WordListPane(QWidget* parent)
    : QWidget(parent), words_(new WordListModel(this)), list_(new WordListView(this)) {
  setObjectName(QStringLiteral("wordListPane"));
  CreateList();
  findBar_ = new FindBar(*list_, *words_, this);
  // An Open clears the rows or adds to them: a search of the old rows is never shown.
  connect(words_, &WordListModel::RowsAboutToChange, findBar_, &FindBar::DropSearch);
  connect(findBar_, &FindBar::VisibilityChanged, this, [this] {
    ArrangeControls();
    emit MinimumHeightChanged();
  });
  CreateActions();
}

WordListPane::~WordListPane() {
  findBar_->DropSearch();
}

void WordListPane::SetBackgroundFindRows(std::size_t rows) {
  findBar_->SetBackgroundRows(rows);
}

void WordListPane::CreateList() {
  QStringList captions;
  for (const char* caption : kAllColumnCaptions) captions.push_back(Tr(caption));
  words_->SetCaptions(captions);
  QStringList toolTips;
  for (const char* toolTip : kColumnToolTips) toolTips.push_back(Tr(toolTip));
  words_->SetToolTips(toolTips);
  list_->setObjectName(QStringLiteral("wordList"));
  list_->setModel(words_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSortingEnabled(false);
  list_->setShowGrid(true);
  list_->setWordWrap(false);
  list_->setTabKeyNavigation(false);
  // Home, End and the arrows move as in a report list.
  list_->installEventFilter(new ReportListKeys(list_));

  QHeaderView* rows = list_->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(list_->fontMetrics().height() + 4);

  QHeaderView* columns = list_->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setMinimumSectionSize(1);
  for (int column = 0; column < kAllColumnCount; ++column)
    columns->resizeSection(column, kColumnWidths[static_cast<std::size_t>(column)]);
  // Row numbers of up to six digits stay readable when the desktop's font is wider than the
  // list was made for.
  const int numberWidth =
      list_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + CellMargins();
  columns->resizeSection(kColumnNumber, std::max(kColumnWidths[kColumnNumber], numberWidth));
  // The columns shown on request stand before the wide "full hex", hidden at rest.
  columns->moveSection(columns->visualIndex(kColumnFullHex), kAllColumnCount - 1);
  headerMenu_ = new HeaderMenu(*columns);
  connect(headerMenu_, &HeaderMenu::SortRequested, this,
          [this](SortChoice choice) { SortFromMenu(choice.column, choice.direction); });
  connect(columns, &QHeaderView::sectionClicked, this, &WordListPane::SortByColumn);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!showingRow_ && current.isValid()) emit RowBytesWanted();
          });
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    if (findBar_->Searching()) {
      // The matches of the current text show first; the row clicked stays the current one,
      // unless they hide it.
      const std::uint32_t id = words_->RowId(index.row());
      findBar_->Settle();
      if (words_->PlaceOf(id) < 0) return;
      ShowRow(id);
    }
    emit ShowBytesRequested();
  });

  // The selection stays visible when the list loses the focus.
  QPalette palette = list_->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  list_->setPalette(palette);
}

// Copy and export from the list's context menu; find, and export too, from anywhere in the
// window.
void WordListPane::CreateActions() {
  auto action = [this](const char* name, QKeySequence key, Qt::ShortcutContext context) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setShortcutContext(context);
    return a;
  };
  auto listAction = [this, &action](const char* name, const char* text, QKeySequence key,
                                    Qt::ShortcutContext context, void (WordListPane::*handler)()) {
    QAction* a = action(name, key, context);
    a->setText(Tr(text));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  QAction* copyRow = listAction("copyRowAction", N_("Copy row"), QKeySequence::Copy,
                                Qt::WidgetShortcut, &WordListPane::CopyRow);
  QAction* copyAllRows = listAction("copyAllRowsAction", N_("Copy all rows"), {},
                                    Qt::WidgetShortcut, &WordListPane::CopyAllRows);
  QAction* copyAllWords = listAction("copyAllWordsAction", N_("Copy all words"), {},
                                     Qt::WidgetShortcut, &WordListPane::CopyAllWords);
  QAction* exportRows =
      listAction("exportAction", N_("Export…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                 Qt::WindowShortcut, &WordListPane::ExportRows);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  list_->addActions({copyRow, copyAllRows, copyAllWords, separator});
  list_->addAction(exportRows);
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The list view would copy the current cell by itself; Ctrl+C copies the whole row instead.
  list_->installEventFilter(this);

  findBar_->AddActionsTo(*this);
  addAction(exportRows);
}

QSize WordListPane::minimumSizeHint() const {
  return {0, findBar_->isHidden() ? 0 : findBar_->sizeHint().height()};
}

void WordListPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ArrangeControls();
}

void WordListPane::ArrangeControls() {
  // The list fills the pane; the find bar, while shown, stands under it.
  const int findHeight = minimumSizeHint().height();
  const int listHeight = std::max(0, height() - findHeight);
  list_->setGeometry(0, 0, width(), listHeight);
  if (findHeight > 0) findBar_->setGeometry(0, listHeight, width(), findHeight);
}

int WordListPane::CellMargins() const {
  return 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2);
}

void WordListPane::FitNumberColumns() {
  const QFontMetrics metrics = list_->fontMetrics();
  int digitWidth = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QChar(digit)));
  QHeaderView* columns = list_->horizontalHeader();
  for (int column : {static_cast<int>(kColumnNumber), static_cast<int>(kColumnInBlock)}) {
    const int needed = words_->LongestNumberDigits(column) * digitWidth + CellMargins();
    if (needed > columns->sectionSize(column)) columns->resizeSection(column, needed);
  }
}

void WordListPane::RowsChanged() {
  findBar_->Refresh();
  FitNumberColumns();
}

void WordListPane::RunGuarded(const std::function<void()>& handler) {
  if (guard_)
    guard_(handler);
  else
    handler();
}

bool WordListPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    CopyRow();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Writes rows shown, in display order, through `write` and puts the text on the clipboard.
void WordListPane::CopyRows(const std::function<void(RowsWriter&)>& write) {
  findBar_->Settle();
  RunGuarded([this, &write] {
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

void WordListPane::CopyRow() {
  findBar_->Settle();
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return;
  const std::uint32_t row = words_->RowId(current.row());
  CopyRows([row](RowsWriter& writer) { writer.TsvRow(row); });
}

void WordListPane::CopyAllRows() {
  CopyRows([](RowsWriter& writer) { writer.Tsv(); });
}

void WordListPane::CopyAllWords() {
  CopyRows([](RowsWriter& writer) { writer.Words(); });
}

void WordListPane::ExportRows() {
  findBar_->Settle();
  RunGuarded([this] {
    if (!exportDialog_) return;
    int filter = exportFilter_;
    const QString fileName = exportDialog_(window(), RowsExport::Filters(), filter);
    if (fileName.isEmpty()) return;  // cancelled
    exportFilter_ = filter;
    const RowsExport::Target target = RowsExport::TargetFor(fileName, filter);
    BusyCursor busy;
    RowsExport::Write(target.fileName, target.format, words_->Rows(), words_->Shown(), sourceFile_);
  });
}

void WordListPane::AddListAction(QAction* action) {
  list_->addAction(action);
}

void WordListPane::SortByColumn(int column) {
  // The header shows which column was clicked last; every click sorts ascending.
  RunSort([column](RowOrder& rowOrder, std::vector<std::uint32_t>& order,
                   const RowOrder::CellText& cell) { rowOrder.ColumnClick(order, cell, column); },
          [this, column] { words_->ColumnClick(column); }, column, Qt::AscendingOrder);
}

void WordListPane::SortFromMenu(int column, SortDirection direction) {
  const SortChoice choice{column, direction, headerMenu_->BlocksTogether()};
  RunSort([choice](RowOrder& rowOrder, std::vector<std::uint32_t>& order,
                   const RowOrder::CellText& cell) { rowOrder.SortFromMenu(order, cell, choice); },
          [this, choice] { words_->SortFromMenu(choice); }, column,
          direction == SortDirection::kDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void WordListPane::RunSort(const std::function<void(RowOrder&, std::vector<std::uint32_t>&,
                                                    const RowOrder::CellText&)>& sort,
                           const std::function<void()>& sortHere, int column,
                           Qt::SortOrder indicator) {
  RunGuarded([&] {
    if (runningSort_ != nullptr) return;  // one sort at a time
    findBar_->Settle();
    if (words_->Rows().Size() < backgroundSortRows_) {
      BusyCursor busy;
      sortHere();
    } else if (!SortInBackground(sort)) {
      return;
    }
    QHeaderView* columns = list_->horizontalHeader();
    columns->setSortIndicatorShown(!columns->isSectionHidden(column));
    columns->setSortIndicator(column, indicator);
  });
}

// The interface thread keeps painting while the sort runs and shows its progress after a
// moment; the user's input waits (TaskProgress holds it) and Cancel abandons the sort. An Open
// meanwhile abandons it too, before the rows change: its order is then never shown.
bool WordListPane::SortInBackground(const std::function<void(RowOrder&, std::vector<std::uint32_t>&,
                                                             const RowOrder::CellText&)>& sort) {
  TaskProgress progress(window(), Tr(N_("Sorting")), QStringLiteral("sortProgress"),
                        progressDelay_);
  std::vector<std::uint32_t> order = words_->AllInOrder();
  int sortColumn = 0;
  BackgroundTask job(SortWork(words_->Rows(), order, sortColumn, sort));
  runningSort_ = &job;
  const QMetaObject::Connection abandon =
      connect(words_, &WordListModel::RowsAboutToChange, this, [&job] { job.Abandon(); });
  // A sort reads each row about twice: once for its column, once for the block pass.
  const std::uint64_t expected = 2 * static_cast<std::uint64_t>(words_->Rows().Size());
  const QString label = Tr(N_("Sorting the rows…"));
  // Events are handled at least once, so that whatever waits (an Open) meets the sort running.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
    if (!job.Done()) QThread::msleep(5);
    if (!progress.Report(label, job.StepsDone(), expected)) job.Abandon();
  } while (!job.Done());
  disconnect(abandon);
  runningSort_ = nullptr;
  if (job.Abandoned()) return false;
  job.Finish();
  words_->SetOrder(std::move(order), sortColumn);
  return true;
}

void WordListPane::SetSettingsFile(const QString& settingsFile) {
  headerMenu_->SetSettingsFile(settingsFile);
  findBar_->SetSettingsFile(settingsFile);
}

HeaderMenu& WordListPane::Header() {
  return *headerMenu_;
}

std::optional<RowStore::ByteRange> WordListPane::CurrentRowBytes() const {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return words_->Rows().Bytes(words_->RowId(current.row()));
}

void WordListPane::ShowRow(std::uint32_t id) {
  findBar_->Settle();
  const int place = words_->PlaceOf(id);
  if (place < 0) return;
  showingRow_ = true;
  const QModelIndex index = words_->index(place, 0);
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index);
  showingRow_ = false;
}

}  // namespace vorlex::ui
