#pragma once
// The word list's view: a table whose rows are selected whole, as a report list. Making a cell
// current (by a click or a key) scrolls the rows into view but never sideways, so a click in the
// 4000-pixel "full hex" column does not carry the view off to an empty stretch of that column.

#include <QTableView>

namespace vorlex::ui {

class WordListView : public QTableView {
  Q_OBJECT

 public:
  explicit WordListView(QWidget* parent = nullptr) : QTableView(parent) {}

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

}  // namespace vorlex::ui
