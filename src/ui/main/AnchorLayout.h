#pragma once
// Places controls at fixed positions inside their parent and keeps the distances to the anchored
// edges when the parent is resized: a control anchored left and right stretches, one anchored
// only right moves with the right edge, one anchored only left stays put.

#include <QLayout>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

namespace vorlex::ui {

class AnchorLayout : public QLayout {
 public:
  // designSize: the parent's size for which the design rectangles were laid out.
  explicit AnchorLayout(QSize designSize, QWidget* parent = nullptr);
  ~AnchorLayout() override;

  // Places widget at `design` (parent coordinates when the parent has its design size).
  void AddWidget(QWidget* widget, const QRect& design, Qt::Edges anchors);

  void addItem(QLayoutItem* item) override;
  QSize sizeHint() const override { return designSize_; }
  QSize minimumSize() const override { return {0, 0}; }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setGeometry(const QRect& rect) override;

  // Where `design` goes in a parent of `size`.
  static QRect Place(const QRect& design, Qt::Edges anchors, QSize designSize, QSize size);

 private:
  struct Item {
    std::unique_ptr<QLayoutItem> item;
    QRect design;
    Qt::Edges anchors;
  };
  QSize designSize_;
  std::vector<Item> items_;
};

}  // namespace vorlex::ui
