/*
 * Turns a mouse drag into a height for the control below the bar. A press notes the grab point and
 * shows the line, moves shift only that line, and the release emits Resized; the bar stays put
 * until SetBarGeometry is called. Moves and release share one calculation, so the line matches the
 * height reported.
 */
#include "common/SplitterBar.h"

#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

namespace vorlex::ui {

SplitterBar::SplitterBar(QWidget* above, QWidget* parent)
    : QWidget(parent), above_(above), line_(new QWidget(parent)) {
  setCursor(Qt::SplitVCursor);
  QPalette hatched = line_->palette();
  hatched.setBrush(QPalette::Window, QBrush(Qt::black, Qt::Dense4Pattern));
  line_->setPalette(hatched);
  line_->setAutoFillBackground(true);
  line_->setAttribute(Qt::WA_TransparentForMouseEvents);
  line_->hide();
}

void SplitterBar::SetBarGeometry(const QRect& bar) {
  bar_ = bar;
  setGeometry(bar.adjusted(0, -kGrabMargin, 0, kGrabMargin));
}

int SplitterBar::BelowHeightFor(int barTop, int aboveTop, int parentHeight, int barHeight) {
  // With a parent of 600, a bar of 6 and aboveTop 40, barTop 10 gives 584, cut to 600 - 6 - 70 =
  // 524; barTop 570 gives 24, which becomes 0.
  int below = parentHeight - barTop - barHeight;
  below = std::min(below, parentHeight - barHeight - (aboveTop + kMinSize));
  return below <= kMinSize ? 0 : below;
}

int SplitterBar::BelowHeightAt(QPoint globalPosition) const {
  const int barTop = parentWidget()->mapFromGlobal(globalPosition).y() - grabOffset_;
  return BelowHeightFor(barTop, above_->y(), parentWidget()->height(), bar_.height());
}

void SplitterBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  // Where in the bar it was grabbed; above or below it in the margins.
  grabOffset_ = e->position().toPoint().y() - kGrabMargin;
  line_->setGeometry(bar_);
  line_->raise();
  line_->show();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const int below = BelowHeightAt(e->globalPosition().toPoint());
  // Placed from the limited height, not the pointer, so the line stops where the limits do.
  line_->move(bar_.x(), parentWidget()->height() - below - bar_.height());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_ || e->button() != Qt::LeftButton) return;
  dragging_ = false;
  line_->hide();
  emit Resized(BelowHeightAt(e->globalPosition().toPoint()));
}

}  // namespace vorlex::ui
