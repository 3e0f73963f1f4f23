/*
 * Turns the typed text into a matcher, has the target search its rows and shows the outcome as a
 * selected row, a count and the field's colour. Search runs short lists in place and hands long
 * ones to a BackgroundTask held in pending_; the task's end is posted back to the interface
 * thread, where Settle shows the matches. Both ways meet in ShowMatches, which records lastSearch_
 * so that the next search can build on it. lastSearch_ must be reset whenever the target's matches
 * are cleared or the rows change.
 */
#include "wordlist/FindBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSettings>

#include "common/BusyCursor.h"
#include "common/UiText.h"
#include "text/Translate.h"
#include "wordlist/BackgroundTask.h"

namespace vorlex::ui {

namespace {

// Where the find mode is remembered in the settings file.
const QString kBytesModeKey = QStringLiteral("find/bytes");

// Where earlier versions kept the mode: the program's own settings (under $XDG_CONFIG_HOME on
// Linux), read while the settings file has no mode yet.
bool EarlierBytesMode() {
  return QSettings(QStringLiteral("vorlex"), QStringLiteral("vorlex"))
      .value(kBytesModeKey, false)
      .toBool();
}

}  // namespace

// The text searched, the target's search of it and the task that runs that search.
struct FindBar::PendingSearch {
  RowMatcher matcher;
  FindTarget::LaterSearch later;
  std::unique_ptr<BackgroundTask> task;  // last, so that it stops before the rest goes
};

FindBar::FindBar(QTableView& list, FindTarget& words, QWidget* parent)
    : QWidget(parent), list_(list), words_(words) {
  findEdit = new QLineEdit(this);
  findEdit->setClearButtonEnabled(true);
  // The filter sees Return and Escape before the field handles them.
  findEdit->installEventFilter(this);
  // Kept so that ShowCount can take back the red of a failed search.
  editPalette_ = findEdit->palette();
  bytesBox = new QCheckBox(Tr(N_("Bytes")), this);
  bytesBox->setToolTip(Tr(N_("Search the records' bytes, typed in hex, instead of the words")));
  matchLabel = new QLabel(this);
  matchLabel->setTextFormat(Qt::PlainText);
  onlyMatchingBox = new QCheckBox(Tr(N_("Only matching rows")), this);
  closeButton = new QToolButton(this);
  closeButton->setText(QStringLiteral("\u00D7"));
  closeButton->setToolTip(Tr(N_("Close the find bar (Esc)")));
  closeButton->setAutoRaise(true);

  setObjectName(QStringLiteral("findBar"));
  findEdit->setObjectName(QStringLiteral("findEdit"));
  bytesBox->setObjectName(QStringLiteral("bytesBox"));
  matchLabel->setObjectName(QStringLiteral("matchLabel"));
  onlyMatchingBox->setObjectName(QStringLiteral("onlyMatchingBox"));
  closeButton->setObjectName(QStringLiteral("closeButton"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(findEdit, 1);
  layout->addWidget(bytesBox);
  layout->addWidget(matchLabel);
  layout->addWidget(onlyMatchingBox);
  layout->addWidget(closeButton);

  ShowMode();
  connect(findEdit, &QLineEdit::textChanged, this, &FindBar::Search);
  connect(bytesBox, &QCheckBox::toggled, this, [this] {
    SaveMode();
    ShowMode();
    if (!isHidden()) Search();
  });
  connect(onlyMatchingBox, &QCheckBox::toggled, this, [this](bool on) {
    // A running search is finished first, so that the filter works on the matches of the text in
    // the field. The filter changes which rows are shown, so the selection starts again from row
    // 0.
    Settle();
    words_.SetFilter(on);
    Select(words_.FindMatch(0, true));
    ShowCount();
  });
  connect(closeButton, &QToolButton::clicked, this, &FindBar::Stop);
  hide();
}

void FindBar::AddActionsTo(QWidget& window) {
  auto add = [this, &window](const char* name, QKeySequence key, void (FindBar::*handler)()) {
    auto* action = new QAction(&window);  // owned by the window
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    window.addAction(action);
  };
  add("findAction", QKeySequence(Qt::CTRL | Qt::Key_F), &FindBar::Start);
  add("findNextAction", QKeySequence(Qt::Key_F3), &FindBar::FindNext);
  add("findPreviousAction", QKeySequence(Qt::SHIFT | Qt::Key_F3), &FindBar::FindPrevious);
}

// Defined here because deleting pending_ needs the complete PendingSearch.
FindBar::~FindBar() = default;

void FindBar::SetSettingsFile(const QString& settingsFile) {
  settingsFile_ = settingsFile;
  if (settingsFile_.isEmpty()) return;
  const QSettings settings(settingsFile_, QSettings::IniFormat);
  // A change of the box fires its toggled handler, which saves the mode. A true taken from the
  // earlier settings is thus written to the new file; a value equal to the box's state writes
  // nothing.
  bytesBox->setChecked(settings.contains(kBytesModeKey) ? settings.value(kBytesModeKey).toBool()
                                                        : EarlierBytesMode());
}

void FindBar::SaveMode() const {
  if (settingsFile_.isEmpty()) return;
  QSettings(settingsFile_, QSettings::IniFormat).setValue(kBytesModeKey, bytesBox->isChecked());
}

FindMode FindBar::Mode() const {
  return bytesBox->isChecked() ? FindMode::kBytes : FindMode::kWords;
}

// Saving, the hint and a new search follow from the box's toggled signal, so setting the mode it
// already has does nothing.
void FindBar::SetMode(FindMode mode) {
  bytesBox->setChecked(mode == FindMode::kBytes);
}

void FindBar::ShowMode() {
  findEdit->setPlaceholderText(Mode() == FindMode::kBytes ? Tr(N_("Find hex bytes, e.g. 5A 7E"))
                                                          : Tr(N_("Find a word")));
}

void FindBar::Start() {
  const bool wasHidden = isHidden();
  show();
  if (wasHidden) emit VisibilityChanged();
  findEdit->setFocus(Qt::ShortcutFocusReason);
  findEdit->selectAll();
  // Stop cleared the matches but left the text in the field, so a bar that reappears must search
  // it again.
  if (wasHidden) Search();
}

void FindBar::Stop() {
  DropSearch();
  if (isHidden()) return;
  hide();
  emit VisibilityChanged();
  words_.ClearMatches();
  lastSearch_.reset();
  words_.SetFilter(false);
  // The toggled handler would otherwise select a match and update the count while the bar is
  // closing; the filter is already off.
  onlyMatchingBox->blockSignals(true);
  onlyMatchingBox->setChecked(false);
  onlyMatchingBox->blockSignals(false);
  list_.setFocus(Qt::OtherFocusReason);
  const QModelIndex current = list_.currentIndex();
  if (current.isValid()) list_.scrollTo(current);
}

void FindBar::Refresh() {
  // The rows are new: the last matches say nothing about them.
  DropSearch();
  lastSearch_.reset();
  // A hidden bar searches when Start shows it.
  if (!isHidden()) Search();
}

void FindBar::DropSearch() {
  // Destroying the task tells it to stop and waits for its thread, so this can block until the
  // work's next check. The matcher and the search it uses go afterwards.
  pending_.reset();
}

void FindBar::Search() {
  DropSearch();  // the latest text wins
  RowMatcher matcher(findEdit->text().toStdU16String(), Mode());
  const RowMatcher* last = lastSearch_ ? &*lastSearch_ : nullptr;
  std::optional<FindTarget::LaterSearch> later;
  // With the default limit, 99,999 rows are searched in place and 100,000 are offered to
  // SearchLater, which may still decline by returning nothing.
  if (!matcher.Empty() && words_.SearchedRows() >= backgroundRows_)
    later = words_.SearchLater(matcher, last);
  if (!later) {
    words_.Search(matcher, last);
    ShowMatches(matcher);
    return;
  }
  pending_ = std::make_unique<PendingSearch>(
      PendingSearch{std::move(matcher), std::move(*later), nullptr});
  PendingSearch& search = *pending_;
  // The work may start before this assignment is complete, so it reads the task from its parameter
  // and not from search.task. The end is reported on the task's thread; the queued call moves it
  // to the bar's.
  search.task = std::make_unique<BackgroundTask>(
      [&search](BackgroundTask& task) { search.later.work([&task] { return task.Abandoned(); }); },
      [this] { QMetaObject::invokeMethod(this, &FindBar::SearchEnded, Qt::QueuedConnection); });
}

void FindBar::SearchEnded() {
  // A search that a newer text dropped has told its end too: that one may still run.
  if (pending_ && pending_->task->Done()) Settle();
}

void FindBar::Settle() {
  if (!pending_) return;
  // Taken out of pending_ first, so that Searching() is false from here on, even if Finish
  // rethrows a failure and no matches are shown.
  const std::unique_ptr<PendingSearch> search = std::move(pending_);
  {
    std::optional<BusyCursor> busy;  // while the search still runs
    if (!search->task->Done()) busy.emplace();
    search->task->Finish();
  }
  // Runs on the interface thread once the worker has been joined.
  search->later.show();
  ShowMatches(search->matcher);
}

void FindBar::ShowMatches(const RowMatcher& matcher) {
  // Recorded before ShowCount, which reads it to choose its message.
  lastSearch_ = matcher;
  const QModelIndex current = list_.currentIndex();
  if (matcher.Empty()) {
    list_.clearSelection();
  } else {
    // The first match from the current row on.
    Select(words_.FindMatch(current.isValid() ? current.row() : 0, true));
  }
  ShowCount();
}

void FindBar::Step(bool forward) {
  // Finishing a search can move the current row, so this comes before the row is read.
  Settle();
  const QModelIndex current = list_.currentIndex();
  const int from = current.isValid() ? current.row() + (forward ? 1 : -1)
                                     : (forward ? 0 : words_.ShownRows() - 1);
  const int count = words_.ShownRows();
  // An empty list has no row to start from, and the remainder below would divide by zero.
  if (count == 0) return;
  // Adding count wraps the start at both ends. With 5 rows, going forward from row 4 gives (5 + 5)
  // % 5 = 0, and going back from row 0 gives (-1 + 5) % 5 = 4.
  Select(words_.FindMatch((from + count) % count, forward));
  ShowCount();
}

void FindBar::FindNext() {
  // Closing the bar cleared the matches, so there is nothing to step through until it is open
  // again.
  if (isHidden()) return Start();
  Step(true);
}

void FindBar::FindPrevious() {
  if (isHidden()) return Start();
  Step(false);
}

void FindBar::Select(int row) {
  // A negative row means no match was found; the selection stays as it is.
  if (row < 0) return;
  const QModelIndex index = list_.model()->index(row, 0);
  list_.selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_.scrollTo(index);
}

// Starts from the saved palette, so the red goes away as soon as a text matches or the field is
// empty.
void FindBar::ShowCount() {
  const bool empty = findEdit->text().isEmpty();
  const int count = empty ? 0 : words_.MatchCount();
  QPalette palette = editPalette_;
  if (!empty && count == 0) {
    palette.setColor(QPalette::Base, QColor(0xFF, 0x66, 0x66));
    palette.setColor(QPalette::Text, Qt::black);
    // In bytes mode a typed text can still give an empty matcher; that is told apart from bytes
    // that were searched for and not found.
    const bool notBytes =
        lastSearch_ && lastSearch_->Mode() == FindMode::kBytes && lastSearch_->Empty();
    matchLabel->setText(notBytes ? Tr(N_("Not hex bytes")) : Tr(N_("No match")));
  } else if (empty) {
    matchLabel->clear();
  } else {
    const QModelIndex current = list_.currentIndex();
    // The number is 0 when the current row is not a match, which shows as "0 of 120".
    const int number =
        current.isValid() && words_.MatchAt(current.row()) ? words_.MatchNumber(current.row()) : 0;
    // "3 of 120"
    matchLabel->setText(Tr(N_("%1 of %2")).arg(number).arg(count));
  }
  findEdit->setPalette(palette);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == findEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Return steps forward and Shift+Return back. Returning true keeps the key from the field.
      Step(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Stop();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vorlex::ui
