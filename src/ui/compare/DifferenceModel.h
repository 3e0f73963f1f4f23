#pragma once
// The differences of two dictionaries as a table: the change first ("removed", "added",
// "changed", "same"), then the record's word-list cells, from A's row where it has one, else
// from B's. A cell of a changed pair whose part differs shows both values, "A → B". The shown
// changes are filtered by kind, and a column click sorts the shown rows by their texts. The find
// bar searches the records of both sides: a difference matches when its record in A or in B does,
// and the filter of matching rows works together with the kinds chosen.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "compare/DictionaryComparison.h"
#include "rows/RowStore.h"
#include "wordlist/FindTarget.h"

namespace vorlex::ui {

class DifferenceModel : public QAbstractTableModel, public FindTarget {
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

  void Search(const RowMatcher& matcher, const RowMatcher* last) override;
  void ClearMatches() override;
  void SetFilter(bool on) override;
  int ShownRows() const override { return static_cast<int>(shown_.size()); }
  std::size_t SearchedRows() const override { return a_.Size() + b_.Size(); }
  bool MatchAt(int row) const override;
  // The matching differences among the kinds shown.
  int MatchCount() const override { return matchCount_; }
  int MatchNumber(int row) const override;

  // The change's name as the list shows it, translated.
  static QString ChangeText(WordChange change);

 private:
  QString CellText(const WordDifference& difference, int column) const;
  bool Matches(const WordDifference& difference) const;
  // The differences of the kinds shown (only the matching ones while the filter is on), in the
  // comparison's order or sorted as last asked.
  void RebuildShown();
  void SortShown();
  // The matches among the kinds shown.
  void CountMatches();
  // After a search: the count, and the rows shown while the filter is on.
  void MatchesChanged();

  const RowStore& a_;
  const RowStore& b_;
  const DictionaryComparison& comparison_;
  unsigned shownChanges_ = 0;
  std::vector<std::uint32_t> shown_;  // indices into comparison_.words
  QStringList captions_;
  int sortColumn_ = -1;  // -1: the comparison's order
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  // The find bar's matches by row id of A and of B; empty when nothing is searched.
  std::vector<bool> matchesA_;
  std::vector<bool> matchesB_;
  int matchCount_ = 0;
  bool filterOn_ = false;
};

}  // namespace vorlex::ui
