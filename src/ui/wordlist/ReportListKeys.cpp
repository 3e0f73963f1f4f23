/*
 * Takes over the row and sideways keys of one table view. eventFilter returns true for a key it
 * has dealt with and false to let the view handle it. Row moves save the horizontal scroll value
 * first and put it back afterwards.
 */
#include "wordlist/ReportListKeys.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace vorlex::ui {

ReportListKeys::ReportListKeys(QTableView* view) : QObject(view), view_(view) {
  setObjectName(QStringLiteral("reportListKeys"));
}

bool ReportListKeys::eventFilter(QObject* watched, QEvent* e) {
  if (watched != view_ || e->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(e);
  // The keypad flag is dropped so that the keypad's arrows, Home and End count too; with Shift,
  // Alt or Meta held the key goes to the view.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers & ~Qt::ControlModifier) return false;
  QScrollBar* sideways = view_->horizontalScrollBar();
  switch (key->key()) {
    case Qt::Key_Home:
      GoToRow(0);
      return true;
    case Qt::Key_End:
      // Without a model or rows this is -1, which GoToRow ignores.
      GoToRow(view_->model() ? view_->model()->rowCount() - 1 : -1);
      return true;
    case Qt::Key_Left:
      if (modifiers) return false;
      sideways->triggerAction(QAbstractSlider::SliderSingleStepSub);
      return true;
    case Qt::Key_Right:
      if (modifiers) return false;
      sideways->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // The view moves between rows as before; only the sideways position stays.
      const int left = sideways->value();
      // Calling event() directly does not pass through event filters, so this key does not come
      // back here.
      static_cast<QObject*>(view_)->event(e);
      sideways->setValue(left);
      return true;
    }
    default:
      return false;
  }
}

void ReportListKeys::GoToRow(int row) {
  if (row < 0 || !view_->selectionModel()) return;
  // With no current index the column is -1, so the first column is used.
  const int column = std::max(0, view_->currentIndex().column());
  const QModelIndex target = view_->model()->index(row, column);
  QScrollBar* sideways = view_->horizontalScrollBar();
  // Read before the current index changes, as that can already scroll the view, not just scrollTo.
  const int left = sideways->value();
  view_->selectionModel()->setCurrentIndex(
      target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(target);
  sideways->setValue(left);
}

}  // namespace vorlex::ui
