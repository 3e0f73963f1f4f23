/*
 * Lets QTableView scroll to the cell, then puts the horizontal scroll bar back.
 */
#include "wordlist/WordListView.h"

#include <QScrollBar>

namespace vorlex::ui {

void WordListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Must be read before the base call, which may move it.
  const int sideways = horizontalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  horizontalScrollBar()->setValue(sideways);
}

}  // namespace vorlex::ui
