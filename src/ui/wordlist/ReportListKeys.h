#pragma once
// The keys of a report list for a table view whose selection marks whole rows: Home and End (with
// or without Ctrl) go to the first and the last row, Left and Right scroll the view sideways, and
// no key that moves between rows scrolls it sideways.

#include <QObject>

class QTableView;

namespace vorlex::ui {

class ReportListKeys : public QObject {
  Q_OBJECT

 public:
  // Filters the key presses of `view`, which owns this filter.
  explicit ReportListKeys(QTableView* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void GoToRow(int row);

  QTableView* view_;
};

}  // namespace vorlex::ui
