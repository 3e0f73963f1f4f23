#include "wordlist/WordListModel.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "rows/WordRow.h"

namespace vorlex::ui {

WordListModel::WordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void WordListModel::SetCaptions(const QStringList& captions) {
  captions_ = captions;
  emit headerDataChanged(Qt::Horizontal, 0, kAllColumnCount - 1);
}

void WordListModel::SetToolTips(const QStringList& toolTips) {
  toolTips_ = toolTips;
  emit headerDataChanged(Qt::Horizontal, 0, kAllColumnCount - 1);
}

int WordListModel::LongestNumberDigits(int column) const {
  // The captions are "%.5d", the record numbers "%.3d": wider only from 100000 and 1000 on.
  const bool caption = column == kColumnNumber;
  const std::int32_t largest = caption ? rows_.LargestNumber() : rows_.LargestRecordNumber();
  int digits = 1;
  for (std::int32_t rest = largest; rest >= 10; rest /= 10) ++digits;
  return std::max(digits, caption ? 5 : 3);
}

void WordListModel::BeginUpdate() {
  if (updateDepth_++ == 0) beginResetModel();
}

void WordListModel::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) endResetModel();
}

void WordListModel::Clear() {
  emit RowsAboutToChange();
  BeginUpdate();
  rows_.Clear();
  // Their memory goes too: the next file's rows start in the order added.
  order_ = {};
  placeOf_ = {};
  shown_.clear();
  matches_.clear();
  matchCount_ = 0;
  EndUpdate();
}

template <typename Visit>
void WordListModel::ForEachInOrder(Visit&& visit) const {
  if (order_.empty()) {
    for (std::size_t id = 0; id < rows_.Size(); ++id) visit(static_cast<std::uint32_t>(id));
    return;
  }
  for (const std::uint32_t id : order_) visit(id);
}

void WordListModel::HoldOrder() const {
  if (!order_.empty() || rows_.Size() == 0) return;
  order_.resize(rows_.Size());
  std::iota(order_.begin(), order_.end(), 0u);
}

const std::vector<std::uint32_t>& WordListModel::Shown() const {
  if (filterOn_) return shown_;
  HoldOrder();
  return order_;
}

std::size_t WordListModel::ShownCount() const {
  return filterOn_ ? shown_.size() : rows_.Size();
}

std::uint32_t WordListModel::RowId(int place) const {
  const auto at = static_cast<std::size_t>(place);
  if (filterOn_) return shown_.at(at);
  if (place < 0 || at >= rows_.Size()) throw std::out_of_range("word list place");
  return order_.empty() ? static_cast<std::uint32_t>(at) : order_[at];
}

void WordListModel::Add(BlockRows rows) {
  emit RowsAboutToChange();
  const std::size_t count = 1 + rows.records;
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()) - rows_.Size())
    throw std::length_error("word list");
  // Rows added while the filter is on match nothing yet, so they are not shown.
  const bool shown = !filterOn_;
  const int at = static_cast<int>(rows_.Size());
  if (updateDepth_ == 0 && shown) beginInsertRows({}, at, at + static_cast<int>(count) - 1);
  // New rows are shown after the others in the order added, whatever order those are in.
  const std::size_t first = rows_.Size();
  if (!placeOf_.empty())
    for (std::size_t id = first; id < first + count; ++id)
      placeOf_.push_back(static_cast<std::uint32_t>(id));
  if (!order_.empty()) {
    order_.resize(first + count);
    std::iota(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(),
              static_cast<std::uint32_t>(first));
  }
  rows_.Add(std::move(rows));
  // While a find text is set its flags cover every row; without one there are none to keep.
  if (!matches_.empty() && matches_.size() < rows_.Size()) matches_.resize(rows_.Size(), false);
  if (updateDepth_ == 0 && shown) endInsertRows();
}

std::u16string WordListModel::CellText(int row, int column) const {
  return rows_.Cell(RowId(row), column);
}

void WordListModel::RebuildShown() {
  shown_.clear();
  if (!filterOn_) {
    shown_.shrink_to_fit();
    return;
  }
  ForEachInOrder([this](std::uint32_t id) {
    if (id < matches_.size() && matches_[id]) shown_.push_back(id);
  });
}

void WordListModel::SetMatches(std::vector<bool> matches) {
  if (filterOn_) beginResetModel();
  matches_ = std::move(matches);
  matches_.resize(rows_.Size(), false);
  matchCount_ = static_cast<int>(std::count(matches_.begin(), matches_.end(), true));
  RebuildShown();
  if (filterOn_) endResetModel();
}

void WordListModel::Search(const RowMatcher& matcher, const RowMatcher* last) {
  // Typing on narrows the last matches: only those rows can match the longer text.
  const bool narrows = last && matcher.Narrows(*last) && matches_.size() == rows_.Size();
  SetMatches(narrows ? matcher.MatchAmong(rows_, matches_) : matcher.MatchAll(rows_));
}

std::optional<FindTarget::LaterSearch> WordListModel::SearchLater(const RowMatcher& matcher,
                                                                  const RowMatcher* last) {
  // The search holds its own matcher and the matches it narrows: the model may change them
  // meanwhile. Its rows stay, since whatever changes them drops the search first.
  struct State {
    RowMatcher matcher;
    bool narrows;
    std::vector<bool> matches;
  };
  const bool narrows = last && matcher.Narrows(*last) && matches_.size() == rows_.Size();
  auto state =
      std::make_shared<State>(State{matcher, narrows, narrows ? matches_ : std::vector<bool>()});
  return LaterSearch{[this, state](const RowMatcher::StopWanted& stop) {
                       state->matches = state->narrows
                                            ? state->matcher.MatchAmong(rows_, state->matches, stop)
                                            : state->matcher.MatchAll(rows_, stop);
                     },
                     [this, state] { SetMatches(std::move(state->matches)); }};
}

void WordListModel::SetFilter(bool on) {
  if (on == filterOn_) return;
  beginResetModel();
  filterOn_ = on;
  RebuildShown();
  endResetModel();
}

bool WordListModel::MatchAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= ShownCount()) return false;
  const std::uint32_t id = RowId(row);
  return id < matches_.size() && matches_[id];
}

int WordListModel::MatchCount() const {
  // Every row is shown or, with the filter on, every matching one: either way all matches.
  return matchCount_;
}

bool WordListModel::MatchAtPlace(std::size_t place) const {
  const std::size_t id = order_.empty() ? place : order_[place];
  return id < matches_.size() && matches_[id];
}

int WordListModel::FindMatch(int from, bool forward) const {
  const int count = static_cast<int>(ShownCount());
  if (count == 0 || matchCount_ == 0) return -1;
  from = std::clamp(from, 0, count - 1);
  // Every row the filter shows matches.
  if (filterOn_) return from;
  // Over a long list the rows are read in place, without a check per row.
  const auto rows = static_cast<std::size_t>(count);
  const auto start = static_cast<std::size_t>(from);
  for (std::size_t step = 0; step < rows; ++step) {
    const std::size_t place = forward ? (start + step) % rows : (start + rows - step) % rows;
    if (MatchAtPlace(place)) return static_cast<int>(place);
  }
  return -1;
}

int WordListModel::MatchNumber(int row) const {
  if (filterOn_) return row + 1;
  if (row < 0) return 0;
  const std::size_t last = std::min(static_cast<std::size_t>(row), rows_.Size() - 1);
  int number = 0;
  for (std::size_t place = 0; place <= last; ++place) number += MatchAtPlace(place) ? 1 : 0;
  return number;
}

void WordListModel::ColumnClick(int column) {
  ReadRowsDirectly(rowOrder_, rows_);
  Reorder([this, column](std::vector<std::uint32_t>& order) {
    rowOrder_.ColumnClick(
        order, [this](std::uint32_t id, int c) { return rows_.Cell(id, c); }, column);
  });
  sortColumn_ = rowOrder_.SortColumn();
}

void WordListModel::SortFromMenu(SortChoice choice) {
  ReadRowsDirectly(rowOrder_, rows_);
  Reorder([this, choice](std::vector<std::uint32_t>& order) {
    rowOrder_.SortFromMenu(
        order, [this](std::uint32_t id, int c) { return rows_.Cell(id, c); }, choice);
  });
  sortColumn_ = rowOrder_.SortColumn();
}

void WordListModel::SetOrder(std::vector<std::uint32_t> order, int sortColumn) {
  if (order.size() != rows_.Size()) throw std::invalid_argument("word list order");
  Reorder([&order](std::vector<std::uint32_t>& shown) { shown.swap(order); });
  sortColumn_ = sortColumn;
}

std::vector<std::uint32_t> WordListModel::AllInOrder() const {
  HoldOrder();
  return order_;
}

void WordListModel::Reorder(const std::function<void(std::vector<std::uint32_t>&)>& sort) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Remember which row each persistent index (the selection, the current row) stood on.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::uint32_t> ids;
  ids.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) ids.push_back(RowId(index.row()));

  // The whole list is sorted; the filter then shows its matching rows in the new order.
  HoldOrder();
  sort(order_);
  RebuildShown();

  // Kept, so that the row of a byte in the hex view is found without a search.
  placeOf_.assign(order_.size(), 0);
  for (std::size_t place = 0; place < order_.size(); ++place)
    placeOf_[order_[place]] = static_cast<std::uint32_t>(place);
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(index(PlaceOf(ids[static_cast<std::size_t>(i)]), before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int WordListModel::PlaceOf(std::uint32_t id) const {
  if (id >= rows_.Size()) return -1;
  auto placeInOrder = [this](std::uint32_t row) { return placeOf_.empty() ? row : placeOf_[row]; };
  const std::uint32_t place = placeInOrder(id);
  if (!filterOn_) return static_cast<int>(place);
  // The rows shown keep the list's order, so a row's place among them is found by halving.
  const auto it = std::lower_bound(shown_.begin(), shown_.end(), place,
                                   [&](std::uint32_t shownRow, std::uint32_t wanted) {
                                     return placeInOrder(shownRow) < wanted;
                                   });
  if (it == shown_.end() || *it != id) return -1;
  return static_cast<int>(it - shown_.begin());
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ShownCount());
}

int WordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kAllColumnCount;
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
  if (role == Qt::ToolTipRole)
    return section >= 0 && section < toolTips_.size() ? QVariant(toolTips_.at(section))
                                                      : QVariant();
  if (role != Qt::DisplayRole || section < 0 || section >= captions_.size()) return {};
  return captions_.at(section);
}

Qt::ItemFlags WordListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace vorlex::ui
