/*
 * Lays out child items by moving or stretching their design rectangles by the difference between
 * the parent's current size and its design size. AddWidget and addItem record an item with its
 * rectangle and anchors, and setGeometry runs each record through Place. Place starts from the
 * stored rectangle, not from the item's last position, so repeated resizes add up no drift. The
 * layout owns its items until takeAt hands one out.
 */
#include "main/AnchorLayout.h"

#include <QWidget>
#include <algorithm>

namespace vorlex::ui {

AnchorLayout::AnchorLayout(QSize designSize, QWidget* parent)
    : QLayout(parent), designSize_(designSize) {
  setContentsMargins(0, 0, 0, 0);
  setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout() = default;

void AnchorLayout::AddWidget(QWidget* widget, const QRect& design, Qt::Edges anchors) {
  addChildWidget(widget);
  items_.push_back({std::make_unique<QWidgetItem>(widget), design, anchors});
  invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) {
  // Items added without a place keep the place they have, anchored left and top.
  const QRect design = item->widget() ? item->widget()->geometry() : item->geometry();
  items_.push_back({std::unique_ptr<QLayoutItem>(item), design, Qt::LeftEdge | Qt::TopEdge});
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].item.get();
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  // Released before the erase, or destroying the vector's element would delete the item being
  // returned.
  QLayoutItem* item = items_[static_cast<std::size_t>(index)].item.release();
  items_.erase(items_.begin() + index);
  return item;  // the caller owns it now
}

// With a design width of 824 and a parent 1000 wide, dx is 176: a 309 wide rectangle anchored left
// and right becomes 485 wide, and one at x 528 anchored only right moves to 704.
QRect AnchorLayout::Place(const QRect& design, Qt::Edges anchors, QSize designSize, QSize size) {
  const int dx = size.width() - designSize.width();
  const int dy = size.height() - designSize.height();
  int x = design.x(), width = design.width();
  if (anchors.testFlag(Qt::RightEdge)) {
    if (anchors.testFlag(Qt::LeftEdge))
      width += dx;
    else
      x += dx;
  }
  int y = design.y(), height = design.height();
  if (anchors.testFlag(Qt::BottomEdge)) {
    if (anchors.testFlag(Qt::TopEdge))
      height += dy;
    else
      y += dy;
  }
  // In a parent smaller than its design size, dx or dy is negative and could take a stretching
  // item's size below zero.
  return {x, y, std::max(0, width), std::max(0, height)};
}

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // Positions count from the parent's outer corner, the frame included.
  const QSize size = parentWidget() ? parentWidget()->size() : rect.size();
  for (const Item& item : items_) {
    const QRect place = Place(item.design, item.anchors, designSize_, size);
    // Widgets take exactly their place, without the style's layout margins.
    if (QWidget* widget = item.item->widget()) {
      widget->setGeometry(place);
    } else {
      item.item->setGeometry(place);
    }
  }
}

}  // namespace vorlex::ui
