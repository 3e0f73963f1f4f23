/*
 * Feeds a table view from rows that are stored once and named by an id, their place in storage.
 * order_ holds the ids in sorted order, matches_ has a flag per id, and shown_ lists the flagged
 * ids in that same order while the filter is on. Sorting and filtering therefore move ids, not
 * rows, and shown_ must be rebuilt after a sort or a change of the flags or the filter.
 */
#include "WordListModel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "WordRow.h"

namespace vorlex::ui {

WordListModel::WordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void WordListModel::SetCaptions(const QStringList& captions) {
  captions_ = captions;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// Calls may nest: only the outermost pair resets the model. Inside it Add sends no signals of its
// own, so a bulk load costs the view one reset.
void WordListModel::BeginUpdate() {
  if (updateDepth_++ == 0) beginResetModel();
}

void WordListModel::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) endResetModel();
}

void WordListModel::Clear() {
  BeginUpdate();
  rows_.Clear();
  order_.clear();
  shown_.clear();
  matches_.clear();
  EndUpdate();
}

void WordListModel::Add(const std::shared_ptr<const RowSource>& source, const WordRow& row) {
  if (rows_.Size() >= std::numeric_limits<int>::max()) throw std::length_error("word list");
  // A row added while the filter is on matches nothing yet, so it is not shown.
  const int at = static_cast<int>(order_.size());
  const bool shown = !filterOn_;
  if (updateDepth_ == 0 && shown) beginInsertRows({}, at, at);
  // The new id is the row count before rows_.Add, so this line must come first: with 5 rows
  // stored, the sixth gets id 5.
  order_.push_back(static_cast<std::uint32_t>(rows_.Size()));
  rows_.Add(source, row);
  if (matches_.size() < rows_.Size()) matches_.resize(rows_.Size(), false);
  if (updateDepth_ == 0 && shown) endInsertRows();
}

std::u16string WordListModel::CellText(int row, int column) const {
  return rows_.Cell(Shown().at(static_cast<std::size_t>(row)), column);
}

void WordListModel::RebuildShown() {
  shown_.clear();
  if (!filterOn_) {
    shown_.shrink_to_fit();
    return;
  }
  for (std::uint32_t id : order_)
    if (id < matches_.size() && matches_[id]) shown_.push_back(id);
}

// With the filter off no row comes or goes, so no reset is needed. A short vector is filled up
// with false, a long one is cut.
void WordListModel::SetMatches(std::vector<bool> matches) {
  if (filterOn_) beginResetModel();
  matches_ = std::move(matches);
  matches_.resize(rows_.Size(), false);
  RebuildShown();
  if (filterOn_) endResetModel();
}

void WordListModel::SetFilter(bool on) {
  if (on == filterOn_) return;
  beginResetModel();
  filterOn_ = on;
  RebuildShown();
  endResetModel();
}

bool WordListModel::MatchAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= Shown().size()) return false;
  const std::uint32_t id = Shown()[static_cast<std::size_t>(row)];
  return id < matches_.size() && matches_[id];
}

int WordListModel::MatchCount() const {
  if (filterOn_) return static_cast<int>(shown_.size());
  int count = 0;
  for (std::uint32_t id : order_) count += (id < matches_.size() && matches_[id]) ? 1 : 0;
  return count;
}

// Tries each shown row once, starting with `from` itself and wrapping at the ends. Backwards from
// row 1 of 5 the path is 1, 0, 4, 3, 2; adding count keeps the remainder from going negative.
int WordListModel::FindMatch(int from, bool forward) const {
  const int count = static_cast<int>(Shown().size());
  if (count == 0) return -1;
  from = std::clamp(from, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    const int row = forward ? (from + step) % count : (from - step + count) % count;
    if (MatchAt(row)) return row;
  }
  return -1;
}

// With the filter on, the shown rows are the matches, so the place is enough. Otherwise the
// matches up to and including `row` are counted: with matches on rows 1 and 4, row 4 gives 2.
int WordListModel::MatchNumber(int row) const {
  if (filterOn_) return row + 1;
  int number = 0;
  for (int place = 0; place <= row; ++place) number += MatchAt(place) ? 1 : 0;
  return number;
}

void WordListModel::ColumnClick(int column) {
  // Layout signals, unlike a reset, let the view keep its selection, provided the persistent
  // indexes are moved before layoutChanged.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Remember which row each persistent index (the selection, the current row) stood on.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::uint32_t> ids;
  ids.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before)
    ids.push_back(Shown()[static_cast<std::size_t>(index.row())]);

  // The whole list is sorted; the filter then shows its matching rows in the new order.
  rowOrder_.ColumnClick(
      order_, [this](std::uint32_t id, int c) { return rows_.Cell(id, c); }, column);
  RebuildShown();

  // The inverse of Shown(): with ids 2, 0, 1 in rows 0 to 2, placeOf[0] is 1. Ids that are
  // filtered out keep 0 but are not looked up, since sorting does not change which ids are shown.
  std::vector<std::uint32_t> placeOf(rows_.Size());
  for (std::size_t place = 0; place < Shown().size(); ++place) placeOf[Shown()[place]] = place;
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(
        index(static_cast<int>(placeOf[ids[static_cast<std::size_t>(i)]]), before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Shown().size());
}

int WordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // Control characters (the block header row's marks) are not drawn.
  QString text = QString::fromStdU16String(CellText(index.row(), index.column()));
  text.removeIf([](QChar c) { return c.unicode() < 0x20; });
  return text;
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  // The captions may not have been set yet, so the section is checked against their list and not
  // against kColumnCount.
  if (role != Qt::DisplayRole || section < 0 || section >= captions_.size()) return {};
  return captions_.at(section);
}

Qt::ItemFlags WordListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace vorlex::ui
