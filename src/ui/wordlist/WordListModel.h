#pragma once
// The rows of the word list as a table model. Rows are held compactly by the row store; a cell
// becomes text only when the view asks for it, that is when it paints the cell. The display order
// is a permutation of the rows that a click on a column header re-orders.

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rows/RowOrder.h"
#include "rows/RowStore.h"
#include "rows/TextCollator.h"
#include "wordlist/FindTarget.h"

namespace vorlex::ui {

class WordListModel : public QAbstractTableModel, public FindTarget {
  Q_OBJECT

 public:
  explicit WordListModel(QObject* parent = nullptr);

  // The captions of the columns, already translated.
  void SetCaptions(const QStringList& captions);
  // What each column holds, already translated: the headers' tooltips.
  void SetToolTips(const QStringList& toolTips);
  // The digits of the longest cell of a number column ("#" or "# in blk").
  int LongestNumberDigits(int column) const;

  // Between these, rows come and go without a signal per row; the views are reset once at the end.
  void BeginUpdate();
  void EndUpdate();

  void Clear();
  // Appends the rows of one block.
  void Add(BlockRows rows);

  // The column click: a stable sort by `column`, then a stable sort by the column "blk". The
  // selection stays on the rows it was on.
  void ColumnClick(int column);
  // A sort from the header's menu (RowOrder::SortFromMenu) of the whole list; the selection
  // stays on the rows it was on.
  void SortFromMenu(SortChoice choice);
  // Shows the rows in `order` (each row id once), sorted elsewhere by a sort that ordered by
  // `sortColumn` last; the selection stays on the rows it was on.
  void SetOrder(std::vector<std::uint32_t> order, int sortColumn);
  // The ids of all rows in display order, the filter aside: what a sort elsewhere starts from.
  std::vector<std::uint32_t> AllInOrder() const;
  // The column that the last sort ordered by: 0 until the first click, then 1.
  int SortColumn() const { return sortColumn_; }

  // The text of a cell as the analysis made it (control characters included).
  std::u16string CellText(int row, int column) const;
  // The id of the row shown at `place`, and the place where the row `id` is shown (-1 when the
  // filter hides it).
  std::uint32_t RowId(int place) const;
  int PlaceOf(std::uint32_t id) const;

  // The rows and the ids of the rows shown, in display order (all rows, or the matching ones
  // while the filter is on). The display order is held only once a sort changed it: asking for
  // the ids of all rows before that makes it.
  const RowStore& Rows() const { return rows_; }
  const std::vector<std::uint32_t>& Shown() const;

  // The rows that the find text matches, one flag per row id; an empty vector matches nothing.
  void SetMatches(std::vector<bool> matches);
  const std::vector<bool>& Matches() const { return matches_; }
  // The find bar's search: the flags of every row, or of those the last search flagged.
  void Search(const RowMatcher& matcher, const RowMatcher* last) override;
  std::optional<LaterSearch> SearchLater(const RowMatcher& matcher,
                                         const RowMatcher* last) override;
  std::size_t SearchedRows() const override { return rows_.Size(); }
  void ClearMatches() override { SetMatches({}); }
  void SetFilter(bool on) override;
  bool FilterOn() const { return filterOn_; }
  int ShownRows() const override { return static_cast<int>(ShownCount()); }
  bool MatchAt(int row) const override;
  // The number of matching rows shown.
  int MatchCount() const override;
  int FindMatch(int from, bool forward) const override;
  int MatchNumber(int row) const override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The rows are about to be cleared or added to: a sort that reads them elsewhere stops.
  void RowsAboutToChange();

 private:
  RowStore rows_;
  void RebuildShown();
  std::size_t ShownCount() const;
  // Whether the row at `place` of the whole list (the filter aside) matches.
  bool MatchAtPlace(std::size_t place) const;
  // Calls visit(id) for the ids of all rows in display order.
  template <typename Visit>
  void ForEachInOrder(Visit&& visit) const;
  // Makes the display order of rows still in added order.
  void HoldOrder() const;
  // Re-orders the whole list by `sort`, which is given the display order of all rows.
  void Reorder(const std::function<void(std::vector<std::uint32_t>&)>& sort);

  // Row ids in display order; empty while the rows are in the order added, to spare 4 bytes a
  // row until a sort needs them.
  mutable std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> placeOf_;  // place in order_ by row id; empty while in added order
  std::vector<std::uint32_t> shown_;    // the matching ids of order_, while the filter is on
  std::vector<bool> matches_;           // by row id
  int matchCount_ = 0;                  // the flags set in matches_
  bool filterOn_ = false;
  TextCollator collator_;
  RowOrder rowOrder_{collator_};
  int sortColumn_ = 0;
  QStringList captions_;
  QStringList toolTips_;
  int updateDepth_ = 0;
};

}  // namespace vorlex::ui
