#pragma once
// The differences of two dictionaries as a table: the change first ("removed", "added",
// "changed", "same"), then the record's word-list cells, from A's row where it has one, else
// from B's. A cell of a changed pair whose part differs shows both values, "A → B". The shown
// changes are filtered by kind, and a column click sorts the shown rows by their texts.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "compare/DictionaryComparison.h"
#include "rows/RowStore.h"

namespace vorlex::ui {

class DifferenceModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kChangeColumn = 0;
  static constexpr int kColumns = 1 + kColumnCount;

  // Both row stores and the comparison outlive the model.
  DifferenceModel(const RowStore& a, const RowStore& b, const DictionaryComparison& comparison,
                  QObject* parent = nullptr);

  // Shows the differences whose change is among `changes` (bits 1 << WordChange), in the
  // comparison's order (A's list order, then B's).
  void SetShownChanges(unsigned changes);
  unsigned ShownChanges() const { return shownChanges_; }
  static constexpr unsigned Bit(WordChange change) { return 1u << static_cast<unsigned>(change); }

  // The difference shown in row `row`.
  const WordDifference& Difference(int row) const;
  // The row's cells, the change first, as the list shows them.
  QStringList RowTexts(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  // The change's name as the list shows it, translated.
  static QString ChangeText(WordChange change);

 private:
  QString CellText(const WordDifference& difference, int column) const;

  const RowStore& a_;
  const RowStore& b_;
  const DictionaryComparison& comparison_;
  unsigned shownChanges_ = 0;
  std::vector<std::uint32_t> shown_;  // indices into comparison_.words
  QStringList captions_;
};

}  // namespace vorlex::ui
