/*
 * Ties the header's visible state to a settings file and to a popup menu. Menu actions and header
 * signals end in the setters or in widths_, and each such change calls Save, which writes the
 * whole state again. Load goes the other way and drives the header itself, so loading_ mutes Save
 * meanwhile. Sorting is not done here: a chosen sort only leaves as SortRequested, carrying the
 * current blocksTogether_.
 */
#include "wordlist/HeaderMenu.h"

#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <algorithm>

#include "common/UiText.h"
#include "rows/WordRow.h"

namespace vorlex::ui {

namespace {

const QString kShownKey = QStringLiteral("wordList/shownColumns");
const QString kWidthsKey = QStringLiteral("wordList/columnWidths");
const QString kBlocksKey = QStringLiteral("wordList/keepBlocksTogether");

}  // namespace

HeaderMenu::HeaderMenu(QHeaderView& header) : QObject(&header), header_(header) {
  // Read before any column is hidden, since the header reports size 0 for a hidden section.
  for (int column = 0; column < kAllColumnCount; ++column)
    widths_[static_cast<std::size_t>(column)] = header_.sectionSize(column);
  for (int column = kColumnCount; column < kAllColumnCount; ++column)
    header_.setSectionHidden(column, true);
  header_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&header_, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { MakeMenu(at)->popup(header_.viewport()->mapToGlobal(at)); });
  // A hidden column's width is kept for its next showing.
  connect(&header_, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    // Hiding a section reports width 0; taking that would lose the width to restore and to save.
    if (width <= 0 || column < 0 || column >= kAllColumnCount) return;
    widths_[static_cast<std::size_t>(column)] = width;
    Save();
  });
}

void HeaderMenu::SetSettingsFile(const QString& settingsFile) {
  // Set before Load, which reads this name; while it is empty both Load and Save return at once.
  settingsFile_ = settingsFile;
  Load();
}

void HeaderMenu::SetBlocksTogether(bool on) {
  blocksTogether_ = on;
  Save();
}

void HeaderMenu::SetColumnShown(int column, bool shown) {
  // Load keeps to the same range, so neither a call nor a settings file can hide "#".
  if (column <= kColumnNumber || column >= kAllColumnCount) return;
  header_.setSectionHidden(column, !shown);
  // Only the indicator's visibility changes. The header still remembers its sort section, which is
  // how the next line knows to bring the mark back when that column is shown again.
  if (!shown && header_.sortIndicatorSection() == column) header_.setSortIndicatorShown(false);
  if (shown && header_.sortIndicatorSection() == column) header_.setSortIndicatorShown(true);
  Save();
}

QMenu* HeaderMenu::MakeMenu(const QPoint& at) {
  // One menu, filled afresh each time: a sort run from it handles events (its input hold does)
  // while the menu is still busy with the click, so the menu must not go away meanwhile.
  if (menu_ == nullptr) {
    menu_ = new QMenu(&header_);
    menu_->setObjectName(QStringLiteral("headerMenu"));
  }
  // Deletes the actions of the last filling along with their connections, so no choice is handled
  // twice.
  menu_->clear();
  QMenu* menu = menu_;
  // This is -1 when the click is beside the last column; the sort actions are then disabled, while
  // the rest of the menu still works.
  const int column = header_.logicalIndexAt(at);
  auto sortAction = [&](const char* text, const char* name, SortDirection direction) {
    QAction* action = menu->addAction(Tr(text));
    action->setObjectName(QLatin1String(name));
    action->setEnabled(column >= 0);
    // The column and direction are copied, as the menu is used after this method returns;
    // blocksTogether_ is read only when the sort is chosen.
    connect(action, &QAction::triggered, this, [this, column, direction] {
      emit SortRequested({column, direction, blocksTogether_});
    });
  };
  sortAction(N_("Sort ascending"), "sortAscendingAction", SortDirection::kAscending);
  sortAction(N_("Sort descending"), "sortDescendingAction", SortDirection::kDescending);
  QAction* blocks = menu->addAction(Tr(N_("Keep blocks together")));
  blocks->setObjectName(QStringLiteral("keepBlocksAction"));
  blocks->setCheckable(true);
  // Checked before the connection is made, here and for the columns below, so that filling the
  // menu changes and saves nothing.
  blocks->setChecked(blocksTogether_);
  connect(blocks, &QAction::toggled, this, &HeaderMenu::SetBlocksTogether);
  menu->addSeparator();
  // The columns in the order they stand; "#" cannot be hidden.
  for (int place = 0; place < header_.count(); ++place) {
    const int shownColumn = header_.logicalIndex(place);
    QAction* action =
        menu->addAction(header_.model()->headerData(shownColumn, Qt::Horizontal).toString());
    action->setObjectName(QStringLiteral("columnAction%1").arg(shownColumn));
    action->setCheckable(true);
    action->setChecked(!header_.isSectionHidden(shownColumn));
    action->setEnabled(shownColumn != kColumnNumber);
    connect(action, &QAction::toggled, this,
            [this, shownColumn](bool on) { SetColumnShown(shownColumn, on); });
  }
  return menu;
}

// A settings file that cannot be read, or holds anything else, leaves the columns as they are.
void HeaderMenu::Load() {
  if (settingsFile_.isEmpty()) return;
  const QSettings settings(settingsFile_, QSettings::IniFormat);
  // Showing and resizing sections below emits sectionResized, whose handler saves; without this
  // flag a half-loaded state would overwrite the file being read.
  loading_ = true;
  const QStringList shown = settings.value(kShownKey).toStringList();
  QStringList captions;
  for (const char* caption : kAllColumnCaptions) captions.append(QLatin1String(caption));
  // One unknown caption rejects the whole list. A missing key gives an empty list, which passes
  // this test, so contains() below is what keeps the columns as they are then.
  const bool known = std::all_of(shown.begin(), shown.end(), [&](const QString& caption) {
    return captions.contains(caption);
  });
  if (settings.contains(kShownKey) && known)
    for (int column = kColumnNumber + 1; column < kAllColumnCount; ++column)
      header_.setSectionHidden(column, !shown.contains(captions.at(column)));
  const QStringList widths = settings.value(kWidthsKey).toStringList();
  // Widths go by column number, and each is judged alone: from "120, x, 80" columns 0 and 2 are
  // set and column 1 keeps its width. A shorter list leaves the later columns alone.
  for (int column = 0; column < kAllColumnCount && column < widths.size(); ++column) {
    bool number = false;
    const int width = widths.at(column).toInt(&number);
    if (!number || width <= 0 || width > 100000) continue;
    // Stored here as well because resizing a hidden section sends no sectionResized.
    widths_[static_cast<std::size_t>(column)] = width;
    header_.resizeSection(column, width);  // a hidden column takes it when shown
  }
  blocksTogether_ = settings.value(kBlocksKey, true).toBool();
  loading_ = false;
}

// The shown columns by their captions as written, so that a later column does not shift them.
void HeaderMenu::Save() const {
  if (settingsFile_.isEmpty() || loading_) return;
  QStringList shown, widths;
  for (int column = 0; column < kAllColumnCount; ++column) {
    if (!header_.isSectionHidden(column)) shown.append(QLatin1String(kAllColumnCaptions[column]));
    // Taken from widths_ rather than from the header, which would give 0 for the hidden columns.
    widths.append(QString::number(widths_[static_cast<std::size_t>(column)]));
  }
  QSettings settings(settingsFile_, QSettings::IniFormat);
  settings.setValue(kShownKey, shown);
  settings.setValue(kWidthsKey, widths);
  settings.setValue(kBlocksKey, blocksTogether_);
}

}  // namespace vorlex::ui
