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
  shown_.clear();
  const std::vector<WordDifference>& words = comparison_.words;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (changes & Bit(words[i].change)) shown_.push_back(static_cast<std::uint32_t>(i));
  endResetModel();
}

const WordDifference& DifferenceModel::Difference(int row) const {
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
  const int cell = column - 1;
  if (difference.a == kNoRow) return QString::fromStdU16String(b_.Cell(difference.b, cell));
  const QString textA = QString::fromStdU16String(a_.Cell(difference.a, cell));
  const bool partDiffers = std::any_of(kRecordParts.begin(), kRecordParts.end(), [&](auto part) {
    return part.column == cell && (difference.parts & part.part) != 0;
  });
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
  if (column < 0 || column >= kColumns) return;
  const BusyCursor busy;
  // Each shown row's text once, then a stable sort of the rows by it.
  std::vector<std::pair<QString, std::uint32_t>> keyed;
  keyed.reserve(shown_.size());
  for (std::uint32_t index : shown_)
    keyed.emplace_back(CellText(comparison_.words[index], column), index);
  std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& x, const auto& y) {
    return order == Qt::AscendingOrder ? x.first < y.first : y.first < x.first;
  });
  beginResetModel();
  for (std::size_t i = 0; i < keyed.size(); ++i) shown_[i] = keyed[i].second;
  endResetModel();
}

}  // namespace vorlex::ui
