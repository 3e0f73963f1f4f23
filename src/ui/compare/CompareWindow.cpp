/*
 * Compares two dictionaries once, in the constructor, and builds widgets around the stored result.
 * comparison_ has to be filled before CreateControls() runs, because the counts label reads it and
 * the model keeps a reference to it. A toggle click goes through ApplyToggles() to the model,
 * which picks the rows to show. Copying, exporting and the hex views go the other way: from a list
 * row through the model to a WordDifference, whose a and b are row ids in the two stores, with
 * kNoRow for a side that has no record. Double-clicks and the list's actions enter through
 * RunGuarded(), as the export can throw.
 */
#include "compare/CompareWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "DiffWriter.h"
#include "common/BusyCursor.h"
#include "common/FilePath.h"
#include "common/TextPane.h"
#include "common/UiText.h"
#include "compare/DifferenceModel.h"
#include "hex/HexWindow.h"
#include "main/ApplicationTitle.h"
#include "main/FileCaption.h"
#include "main/MainWindow.h"
#include "text/TextFormat.h"
#include "wordlist/FindBar.h"
#include "wordlist/ReportListKeys.h"
#include "wordlist/RowsExport.h"
#include "wordlist/WordListView.h"
#include "writers/SafeFileWriter.h"
#include "writers/Utf8Output.h"

namespace vorlex::ui {

namespace {

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 640;

QString Text(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// The name of a file in the captions: its name and its folder's.
QString Named(const QString& fileName) {
  // Falls back to the full path with native separators when FileCaption() gives nothing, so that a
  // caption or message does not end up with a blank name.
  const QString caption = FileCaption(fileName);
  return caption.isEmpty() ? QDir::toNativeSeparators(fileName) : caption;
}

// A name ending in ".json" is written as JSON, one ending in ".tsv" as TSV, any other in the
// type chosen in the dialog (the second is JSON).
bool WantsJson(const QString& fileName, int filterIndex) {
  // The suffix is the part after the last dot, so "a.json.tsv" is TSV. It wins over the dialog's
  // type: "out.TSV" is TSV even with filterIndex 1, while "out.txt" with filterIndex 1 becomes
  // JSON.
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) return true;
  if (suffix.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0) return false;
  return filterIndex == 1;
}

}  // namespace

CompareWindow::CompareWindow(MainWindow& mainWindow, std::unique_ptr<SecondDictionary> second,
                             const HexWindow* hexOfA)
    : QWidget(&mainWindow, Qt::Window),
      main_(mainWindow),
      hexOfA_(hexOfA),
      second_(std::move(second)) {
  setObjectName(QStringLiteral("compareWindow"));
  setFont(mainWindow.font());  // a window of its own does not take its parent's font
  {
    const BusyCursor busy;
    // The same pairs are listed too, because the "All" toggle shows them later from this one
    // result, without comparing again.
    comparison_ = CompareDictionaries({main_.Dictionary(), main_.Words().Rows()},
                                      {second_->Dictionary(), second_->Rows()}, {.listSame = true});
  }
  setWindowTitle(
      Text(Fill(N_("Compare %1 with %2"), {Named(main_.ExaminedFile()).toStdU16String(),
                                           Named(second_->FileName()).toStdU16String()})));
  resize(kClientWidth, kClientHeight);
  CreateControls();
}

// Defined here, where HexWindow is a complete type: the header only declares it, and the
// unique_ptr hexOfB_ needs the full type to delete it.
CompareWindow::~CompareWindow() = default;

void CompareWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Skipping them, and later shows through placed_, keeps a position the user has chosen.
  if (placed_ || e->spontaneous()) return;
  // The first time, centred over the main window, as the hex view is.
  placed_ = true;
  const QRect main = main_.frameGeometry();
  // Half the difference in size is added to the main window's corner: left 300, width 1000 and a
  // width of 900 here give 300 + 50 = 350. A window larger than the main one gives a negative
  // half, and max() stops the result at 0.
  move(std::max(0, main.left() + (main.width() - width()) / 2),
       std::max(0, main.top() + (main.height() - height()) / 2));
}

void CompareWindow::CreateControls() {
  auto* situation = new QLabel(SituationText(), this);
  situation->setObjectName(QStringLiteral("compareSituation"));
  situation->setWordWrap(true);
  situation->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The label stays in the layout but is hidden when neither analysis stopped early, so it takes
  // no space. Its text is set once here, as the comparison does not change afterwards.
  situation->setVisible(!situation->text().isEmpty());

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(CreateFieldTable());
  splitter->addWidget(CreateDifferenceList());
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);  // owned by this window
  layout->addWidget(situation);
  layout->addWidget(splitter, 1);
}

// Gives up to two lines, A's before B's. A's stop is read from its structure map, B's from the
// failure that SecondDictionary kept, and an empty result means that neither side has one to
// report.
QString CompareWindow::SituationText() const {
  QStringList stops;
  const StructureMap& mapA = main_.Dictionary().Map();
  if (mapA.HasStop())
    stops << Text(Fill(N_("The analysis of %1 stopped early; what it decoded is compared. %2"),
                       {Named(main_.ExaminedFile()).toStdU16String(), mapA.StopDetails()}));
  if (!second_->Failure().isEmpty())
    stops << Text(Fill(
        N_("The analysis of %1 stopped early; what it decoded is compared. %2"),
        {Named(second_->FileName()).toStdU16String(), second_->FailureDetails().toStdU16String()}));
  return stops.join(QLatin1Char('\n'));
}

QWidget* CompareWindow::CreateFieldTable() {
  fields_ = new QTableWidget(this);
  fields_->setObjectName(QStringLiteral("compareFields"));
  fields_->setColumnCount(4);
  fields_->setHorizontalHeaderLabels(
      {Tr(N_("Header field")), QStringLiteral("A: ") + Named(main_.ExaminedFile()),
       QStringLiteral("B: ") + Named(second_->FileName()), Tr(N_("Difference"))});
  fields_->verticalHeader()->hide();
  fields_->verticalHeader()->setDefaultSectionSize(fields_->fontMetrics().height() + 6);
  fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fields_->setSelectionBehavior(QAbstractItemView::SelectRows);
  fields_->horizontalHeader()->setStretchLastSection(true);
  FillFieldTable();
  // Has to follow FillFieldTable(): the widths are measured from the cells present at this moment.
  fields_->resizeColumnsToContents();
  return fields_;
}

void CompareWindow::FillFieldTable() {
  const std::vector<FieldDifference> fields =
      HeaderFieldsSideBySide(main_.Dictionary(), second_->Dictionary());
  fields_->setRowCount(static_cast<int>(fields.size()));
  const QString unread = Tr(N_("(not read)"));
  QFont marked = fields_->font();
  marked.setBold(true);
  for (int row = 0; row < static_cast<int>(fields.size()); ++row) {
    const FieldDifference& field = fields[static_cast<std::size_t>(row)];
    // Both sides are optional, so a field read on one side differs from one not read on the other,
    // even if the text that was read is empty. Two unread fields are equal and stay unmarked.
    const bool differs = field.a != field.b;
    QString note;
    if (differs) note = Tr(N_("differs"));
    // The lists of removed and added items say more than "differs", so they replace that note when
    // either of them has text.
    if (!field.removed.empty() || !field.added.empty())
      note = Text(Fill(N_("removed: %1; added: %2"), {field.removed, field.added}));
    const QStringList texts = {QString::fromStdString(field.name),
                               field.a ? Text(*field.a) : unread, field.b ? Text(*field.b) : unread,
                               note};
    for (int column = 0; column < texts.size(); ++column) {
      auto* item = new QTableWidgetItem(texts.at(column));  // owned by the table
      if (differs) {
        // A differing field stands out: bold on a pale background.
        item->setFont(marked);
        item->setBackground(QColor(0xFF, 0xE8, 0xC0));
      }
      fields_->setItem(row, column, item);
    }
  }
}

QWidget* CompareWindow::CreateDifferenceList() {
  auto* pane = new QWidget(this);
  auto* counts = new QLabel(CountsText(), pane);
  counts->setObjectName(QStringLiteral("compareCounts"));
  counts->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto toggle = [pane](const char* name, const QString& text, bool on) {
    auto* box = new QCheckBox(text, pane);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    return box;
  };
  // These starting states have to agree with the kinds the DifferenceModel constructor shows:
  // removed, added and changed, without the same pairs. Nothing calls ApplyToggles() at the start
  // to bring them into line.
  removedToggle_ = toggle("removedToggle", Tr(N_("Removed")), true);
  addedToggle_ = toggle("addedToggle", Tr(N_("Added")), true);
  changedToggle_ = toggle("changedToggle", Tr(N_("Changed")), true);
  allToggle_ = toggle("allToggle", Tr(N_("All, the same too")), false);
  // The clicked signal is sent for the user's clicks but not for setChecked(). ApplyToggles() can
  // therefore set the other boxes without being called again for each of them.
  for (QCheckBox* box : {removedToggle_, addedToggle_, changedToggle_, allToggle_})
    connect(box, &QCheckBox::clicked, this, [this, box] { ApplyToggles(box); });
  auto* toggles = new QHBoxLayout;  // owned by the layout it is added to
  toggles->addWidget(counts);
  toggles->addStretch(1);
  toggles->addWidget(new QLabel(Tr(N_("Show:")), pane));
  for (QCheckBox* box : {removedToggle_, addedToggle_, changedToggle_, allToggle_})
    toggles->addWidget(box);

  model_ = new DifferenceModel(main_.Words().Rows(), second_->Rows(), comparison_, this);
  auto* view = new WordListView(pane);
  list_ = view;
  view->setObjectName(QStringLiteral("differenceList"));
  view->setModel(model_);
  view->setFont(PaneFont());
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setSortIndicatorShown(true);
  // Set before sorting is enabled, because setSortingEnabled(true) sorts at once by the
  // indicator's column. With -1 the model's sort() returns early and the list opens in the
  // comparison's order.
  view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view->setSortingEnabled(true);
  // Wide enough for a changed cell's two values, "02 00 → 02 EE".
  const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Widths in digits, one per model column: with a digit 8 pixels wide the first column gets 12 *
  // 8 = 96. A column added to the model needs an entry here, as array elements left out are zero.
  const std::array<int, DifferenceModel::kColumns> widths = {12, 14, 9, 9, 7, 7, 17, 24, 80};
  for (int column = 0; column < DifferenceModel::kColumns; ++column)
    view->setColumnWidth(column, widths[static_cast<std::size_t>(column)] * digit);
  new ReportListKeys(view);  // owned by the view
  connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    RunGuarded([this, index] { ShowDifferenceBytes(index.row()); });
  });

  // Makes an action of the list from a member function. The action belongs to the view, and its
  // handler runs through RunGuarded() with this window as the parent.
  auto action = [this, view](const char* name, const QString& text, QKeySequence keys,
                             void (CompareWindow::*handler)()) {
    auto* a = new QAction(text, view);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    // The keys work while the focus is in the list. Window-wide, Ctrl+C would also compete with
    // copying selected text from the labels.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this,
            [this, handler] { RunGuarded([=, this] { (this->*handler)(); }); });
    view->addAction(a);
  };
  action("copyDifferencesAction", Tr(N_("Copy")), QKeySequence::Copy, &CompareWindow::CopyRows);
  action("exportDifferencesAction", Tr(N_("Export…")), QKeySequence(Qt::CTRL | Qt::Key_E),
         &CompareWindow::ExportDifferences);
  // The view's own actions, added above, become its context menu, so a further addAction() on the
  // view appears there too.
  view->setContextMenuPolicy(Qt::ActionsContextMenu);

  // The main list's find bar, under the list, with the main window's keys.
  findBar_ = new FindBar(*view, *model_, pane);
  findBar_->AddActionsTo(*this);

  auto* layout = new QVBoxLayout(pane);  // owned by the pane
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(toggles);
  layout->addWidget(view, 1);
  layout->addWidget(findBar_);
  return pane;
}

QString CompareWindow::CountsText() const {
  // The counts cover the whole comparison and do not follow the toggles or the find bar's filter.
  const ComparisonCounts& counts = comparison_.counts;
  return Text(Fill(N_("%1 removed, %2 added, %3 changed, %4 same"),
                   {Widen(std::to_string(counts.removed)), Widen(std::to_string(counts.added)),
                    Widen(std::to_string(counts.changed)), Widen(std::to_string(counts.same))}));
}

void CompareWindow::ApplyToggles(QCheckBox* changed) {
  // "All" shows every kind and the same pairs; taking any kind away leaves "All".
  if (changed == allToggle_ && allToggle_->isChecked()) {
    // Keeps the rule that a checked "All" means the three kinds are checked as well. Unchecking
    // "All" leaves them on and hides just the same pairs, while checking the three one by one does
    // not turn "All" on.
    for (QCheckBox* box : {removedToggle_, addedToggle_, changedToggle_}) box->setChecked(true);
  } else if (changed != allToggle_ && !changed->isChecked()) {
    // With "All" on, a click that takes "Removed" away clears "All" too, which leaves added and
    // changed in the mask below.
    allToggle_->setChecked(false);
  }
  unsigned changes = 0;
  if (removedToggle_->isChecked()) changes |= DifferenceModel::Bit(WordChange::kRemoved);
  if (addedToggle_->isChecked()) changes |= DifferenceModel::Bit(WordChange::kAdded);
  if (changedToggle_->isChecked()) changes |= DifferenceModel::Bit(WordChange::kChanged);
  if (allToggle_->isChecked()) changes |= DifferenceModel::Bit(WordChange::kSame);
  const BusyCursor busy;
  // SetShownChanges() puts the rows back in the comparison's order, so the header's sort arrow is
  // removed with it; otherwise it would point at a column the list is no longer sorted by.
  list_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  model_->SetShownChanges(changes);
  findBar_->Refresh();  // its count and current match among the changes shown now
}

void CompareWindow::ShowDifferenceBytes(int row) {
  // Callers may pass a row outside the list, and the check has to come before Difference(), which
  // indexes without one.
  if (row < 0 || row >= model_->rowCount()) return;
  const WordDifference& difference = model_->Difference(row);
  // A changed or same pair selects bytes in both hex windows. A removed record has no row in B and
  // returns on the next line, before B's window is made; an added one skips A.
  if (difference.a != kNoRow) main_.ShowRecordBytes(difference.a);
  if (difference.b == kNoRow) return;
  // Made once and then reused. The pointers and callbacks handed over refer to second_, which this
  // window owns and does not replace after construction.
  if (!hexOfB_) {
    hexOfB_ = std::make_unique<HexWindow>(
        HexWindow::Source{.fileData = [this] { return second_->Dictionary().FileDataPtr(); },
                          .map = &second_->Dictionary().Map(),
                          .rows = &second_->Rows(),
                          .currentRowBytes = [this] { return CurrentBytesOfB(); },
                          .byteClicked = {},
                          .runHandler =
                              [this](QWidget* parent, const std::function<void()>& handler) {
                                main_.RunHandler(parent, handler);
                              },
                          .askText = main_.Hooks().askText,
                          .showError =
                              [this](QWidget* parent, const QString& message) {
                                main_.Hooks().showError(parent, ApplicationTitle(), message, {});
                              },
                          .owner = this});
    hexOfB_->setObjectName(QStringLiteral("hexWindowOfB"));
    hexOfB_->setWindowTitle(CaptionNaming(QStringLiteral("HEX"), second_->FileName()));
  }
  // True after the window was closed as well as the first time, so it is placed again whenever it
  // reappears, but keeps its position while it stays open.
  const bool first = !hexOfB_->isVisible();
  hexOfB_->show();
  // Comes after show(), because the placing uses the frame's width, and Qt cannot know a window's
  // frame before the window is shown.
  if (first) PlaceHexOfB();
  hexOfB_->raise();
  hexOfB_->activateWindow();
  const RowStore::ByteRange bytes = second_->Rows().Bytes(difference.b);
  hexOfB_->hexMemo->SelectBytes(bytes.start, bytes.end);
}

void CompareWindow::PlaceHexOfB() {
  // Beside A's hex window where the screen has room, else a little below and right of it, so
  // that the two dumps never cover each other exactly.
  const HexWindow* hexOfA = hexOfA_;
  // Without a visible window of A there is nothing to avoid, and B's stays where it is.
  if (!hexOfA || !hexOfA->isVisible()) return;
  const QRect a = hexOfA->frameGeometry();
  const QRect screen = hexOfA->screen()->availableGeometry();
  // QRect::right() is left + width - 1, hence the + 1. With A at 0 and both windows 800 wide, B
  // would start at 800 and reach to 1600: that fits a screen whose right edge is 1919, but with
  // 1365 B goes 40 pixels right of and below A's corner.
  QPoint at(a.right() + 1, a.top());
  if (at.x() + hexOfB_->frameGeometry().width() > screen.right()) at = a.topLeft() + QPoint(40, 40);
  hexOfB_->move(at);
}

// Follows the list's current row, not its selection. It is empty without a current row and for a
// removed record, which has no bytes in B.
std::optional<RowStore::ByteRange> CompareWindow::CurrentBytesOfB() const {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return std::nullopt;
  const WordDifference& difference = model_->Difference(current.row());
  if (difference.b == kNoRow) return std::nullopt;
  return second_->Rows().Bytes(difference.b);
}

void CompareWindow::CopyRows() {
  QModelIndexList rows = list_->selectionModel()->selectedRows();
  // The selection model does not promise row order. Model indexes compare by row first, so picking
  // row 5 and then row 2 still copies 2 before 5.
  std::sort(rows.begin(), rows.end());
  QStringList lines;
  for (const QModelIndex& index : rows)
    lines << model_->RowTexts(index.row()).join(QLatin1Char('\t'));
  // With nothing selected the clipboard keeps its contents. Otherwise the last line ends in a
  // newline too.
  if (!lines.isEmpty()) QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + '\n');
}

void CompareWindow::ExportDifferences() {
  const QStringList filters = {Tr(N_("Tab-separated values (*.tsv)")), Tr(N_("JSON (*.json)"))};
  const auto& chooser = main_.Hooks().chooseExportFile;
  if (!chooser) return;
  // exportFilter_ is handed to the chooser and read again below, where WantsJson() falls back on
  // it for a name with neither known suffix.
  const QString fileName = chooser(this, filters, exportFilter_);
  if (fileName.isEmpty()) return;  // cancelled
  // Writing over either dictionary would destroy what is being compared.
  if (RowsExport::SameFile(fileName, main_.ExaminedFile()) ||
      RowsExport::SameFile(fileName, second_->FileName()))
    throw std::runtime_error(
        Tr(N_("The differences cannot be exported onto a file being compared")).toStdString());
  // Comes before the loop that copies the rows, since the find bar works on the same model and its
  // filter decides which rows there are.
  findBar_->Settle();
  const BusyCursor busy;
  // The differences the list shows, in its order, with every header field.
  DictionaryComparison shown{comparison_.fields, {}, comparison_.counts};
  for (int row = 0; row < model_->ShownRows(); ++row)
    shown.words.push_back(model_->Difference(row));
  // An empty text stands for "no failure" in the window, while the writer takes an optional, so
  // the one is turned into the other.
  auto error = [](const QString& failure) {
    return failure.isEmpty() ? std::nullopt : std::optional(failure.toStdU16String());
  };
  const QString failureA =
      main_.Dictionary().Map().HasStop() ? Tr(N_("The analysis stopped early")) : QString();
  const cli::DiffContent content{
      {ToFilePath(main_.ExaminedFile()).string(), main_.Words().Rows(), error(failureA)},
      {ToFilePath(second_->FileName()).string(), second_->Rows(), error(second_->Failure())},
      shown};
  SafeFileWriter file(ToFilePath(fileName));
  {
    Utf8Output out(file);
    cli::DiffWriter writer(out, content);
    if (WantsJson(fileName, exportFilter_))
      writer.Json();
    else
      writer.Tsv();
    // The output is flushed and then destroyed at the end of this block, before the commit. An
    // exception while writing skips Commit() altogether.
    out.Flush();
  }
  file.Commit();
}

void CompareWindow::RunGuarded(const std::function<void()>& handler) {
  // Handlers reached from Qt signals go through here because an exception must not travel out of a
  // slot into Qt's event loop.
  main_.RunHandler(this, handler);
}

}  // namespace vorlex::ui
