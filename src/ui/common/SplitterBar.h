#pragma once
// The bar between the word list and the log. Dragging it moves a hatched line with the pointer;
// the log takes its new height when the button is released. The word list keeps at least
// kMinSize pixels, and a log dragged to kMinSize pixels or less closes completely (the bar stays,
// so the log can be pulled open again). The bar can be grabbed kGrabMargin pixels above and below
// it too; those pixels stay transparent, so it looks as thin as it is.

#include <QWidget>

namespace vorlex::ui {

class SplitterBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinSize = 30;
  static constexpr int kGrabMargin = 3;

  // above: the control that gives up height as the control below the bar grows.
  explicit SplitterBar(QWidget* above, QWidget* parent);

  // Places the bar; the widget reaches kGrabMargin pixels beyond it above and below.
  void SetBarGeometry(const QRect& bar);
  // The bar as placed, in the parent's coordinates.
  QRect BarGeometry() const { return bar_; }

  // The height of the control below when the bar's top is dragged to barTop, in a parent of
  // parentHeight whose control above begins at aboveTop.
  static int BelowHeightFor(int barTop, int aboveTop, int parentHeight, int barHeight);

 signals:
  // The drag has ended; the control below is to become belowHeight pixels high.
  void Resized(int belowHeight);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int BelowHeightAt(QPoint globalPosition) const;

  QWidget* above_;
  QRect bar_;
  QWidget* line_;  // the hatched line shown while dragging; a child of the parent
  int grabOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace vorlex::ui
