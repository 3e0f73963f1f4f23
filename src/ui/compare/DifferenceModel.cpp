/*
 * Keeps shown_, a list of indices into the comparison, and answers the view from it, so that
 * filtering and sorting rearrange numbers and leave the records alone. RebuildShown() picks the
 * indices by kind and, with the filter on, by match; SortShown() then reorders them. Matches are
 * flags by row id for the whole of A and B, independent of what is shown, so a change of kinds
 * needs a recount but no new search. Changes to shown_ are made between beginResetModel() and
 * endResetModel(), which makes attached views drop their selection and current row.
 */
#include "compare/DifferenceModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "common/BusyCursor.h"
#include "common/UiText.h"

namespace vorlex::ui {

DifferenceModel::DifferenceModel(const RowStore& a, const RowStore& b,
                                 const DictionaryComparison& comparison, QObject* parent)
    : QAbstractTableModel(parent), a_(a), b_(b), comparison_(comparison) {
  captions_ << Tr(N_("change"));
  for (const char* caption : kColumnCaptions) captions_ << Tr(caption);
  SetShownChanges(Bit(WordChange::kRemoved) | Bit(WordChange::kAdded) | Bit(WordChange::kChanged));
}

void DifferenceModel::SetShownChanges(unsigned changes) {
  beginResetModel();
  shownChanges_ = changes;
  // Forgotten before the rebuild, so the rows come back in the comparison's order. The matches and
  // the filter stay in force.
  sortColumn_ = -1;
  RebuildShown();
  endResetModel();
  CountMatches();
}

bool DifferenceModel::Matches(const WordDifference& difference) const {
  auto flagged = [](const std::vector<bool>& matches, std::uint32_t row) {
    // The size test also covers an empty vector, which is the state when nothing is searched: no
    // row is flagged then.
    return row != kNoRow && row < matches.size() && matches[row];
  };
  return flagged(matchesA_, difference.a) || flagged(matchesB_, difference.b);
}

void DifferenceModel::RebuildShown() {
  shown_.clear();
  const std::vector<WordDifference>& words = comparison_.words;
  for (std::size_t i = 0; i < words.size(); ++i)
    if ((shownChanges_ & Bit(words[i].change)) != 0 && (!filterOn_ || Matches(words[i])))
      shown_.push_back(static_cast<std::uint32_t>(i));
  if (sortColumn_ >= 0) SortShown();
}

// Goes through the comparison, not shown_, so the count is the same with the filter on or off. A
// pair that matches on both sides counts once.
void DifferenceModel::CountMatches() {
  matchCount_ = 0;
  if (matchesA_.empty() && matchesB_.empty()) return;
  for (const WordDifference& difference : comparison_.words)
    if ((shownChanges_ & Bit(difference.change)) != 0 && Matches(difference)) ++matchCount_;
}

void DifferenceModel::MatchesChanged() {
  CountMatches();
  if (!filterOn_) return;  // the rows stay, and so do the current row and the selection
  beginResetModel();
  RebuildShown();
  endResetModel();
}

// Searches both stores completely, hidden kinds included. After ClearMatches() the sizes no longer
// fit those of non-empty stores, so the next search starts from all rows.
void DifferenceModel::Search(const RowMatcher& matcher, const RowMatcher* last) {
  // Typing on narrows the last matches: only those rows can match the longer text.
  const bool narrows = last && matcher.Narrows(*last) && matchesA_.size() == a_.Size() &&
                       matchesB_.size() == b_.Size();
  const BusyCursor busy;
  matchesA_ = narrows ? matcher.MatchAmong(a_, matchesA_) : matcher.MatchAll(a_);
  matchesB_ = narrows ? matcher.MatchAmong(b_, matchesB_) : matcher.MatchAll(b_);
  MatchesChanged();
}

void DifferenceModel::ClearMatches() {
  matchesA_.clear();
  matchesB_.clear();
  MatchesChanged();
}

void DifferenceModel::SetFilter(bool on) {
  // Setting the same state again would reset the model and lose the selection for nothing.
  if (on == filterOn_) return;
  beginResetModel();
  filterOn_ = on;
  RebuildShown();
  endResetModel();
}

bool DifferenceModel::MatchAt(int row) const {
  return row >= 0 && row < ShownRows() && Matches(Difference(row));
}

int DifferenceModel::MatchNumber(int row) const {
  // With the filter on, the rows shown are the matches, so row 4 is match 5 without counting.
  return filterOn_ ? row + 1 : FindTarget::MatchNumber(row);
}

const WordDifference& DifferenceModel::Difference(int row) const {
  // The row is not checked here; callers keep it below ShownRows(). With shown_ holding 0, 3, 7,
  // row 1 is words[3].
  return comparison_.words[shown_[static_cast<std::size_t>(row)]];
}

QString DifferenceModel::ChangeText(WordChange change) {
  switch (change) {
    case WordChange::kRemoved:
      return Tr(N_("removed"));
    case WordChange::kAdded:
      return Tr(N_("added"));
    case WordChange::kChanged:
      return Tr(N_("changed"));
    case WordChange::kSame:
      break;
  }
  return Tr(N_("same"));
}

QString DifferenceModel::CellText(const WordDifference& difference, int column) const {
  if (column == kChangeColumn) return ChangeText(difference.change);
  // The stores do not know the change column, so table column 3 is their cell 2.
  const int cell = column - 1;
  if (difference.a == kNoRow) return QString::fromStdU16String(b_.Cell(difference.b, cell));
  const QString textA = QString::fromStdU16String(a_.Cell(difference.a, cell));
  const bool partDiffers = std::any_of(kRecordParts.begin(), kRecordParts.end(), [&](auto part) {
    return part.column == cell && (difference.parts & part.part) != 0;
  });
  // Both values appear just where the part belonging to this column differs; a cell that is equal
  // on both sides shows A's text once.
  if (!partDiffers || difference.b == kNoRow) return textA;
  return textA.trimmed() + QStringLiteral(" \u2192 ") +
         QString::fromStdU16String(b_.Cell(difference.b, cell)).trimmed();
}

QStringList DifferenceModel::RowTexts(int row) const {
  QStringList texts;
  for (int column = 0; column < kColumns; ++column) texts << CellText(Difference(row), column);
  return texts;
}

int DifferenceModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent gets 0.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const WordDifference& difference = Difference(index.row());
  if (role == Qt::DisplayRole) return CellText(difference, index.column());
  if (role == Qt::ForegroundRole && index.column() == kChangeColumn) {
    // Removed in red, added in green, changed in blue: the kind is seen at a glance.
    switch (difference.change) {
      case WordChange::kRemoved:
        return QBrush(QColor(0xB0, 0x20, 0x20));
      case WordChange::kAdded:
        return QBrush(QColor(0x20, 0x80, 0x20));
      case WordChange::kChanged:
        return QBrush(QColor(0x20, 0x40, 0xB0));
      case WordChange::kSame:
        break;
    }
  }
  return {};
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  return captions_.at(section);
}

void DifferenceModel::sort(int column, Qt::SortOrder order) {
  if (column >= kColumns) return;
  sortColumn_ = column;
  sortOrder_ = order;
  if (column < 0) return;  // the order stays until the rows change
  beginResetModel();
  SortShown();
  endResetModel();
}

void DifferenceModel::SortShown() {
  const int column = sortColumn_;
  const Qt::SortOrder order = sortOrder_;
  const BusyCursor busy;
  // Each shown row's text once, then a stable sort of the rows by it.
  std::vector<std::pair<QString, std::uint32_t>> keyed;
  keyed.reserve(shown_.size());
  for (std::uint32_t index : shown_)
    keyed.emplace_back(CellText(comparison_.words[index], column), index);
  // Compares texts, not numbers: "10" comes before "9". Descending order swaps the operands
  // instead of negating the result, which keeps equal texts in their previous order. Sorting by
  // one column and then another therefore leaves ties in the first column's order.
  std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& x, const auto& y) {
    return order == Qt::AscendingOrder ? x.first < y.first : y.first < x.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) shown_[i] = keyed[i].second;
}

}  // namespace vorlex::ui
