#pragma once
// The small legend under the hex view: a swatch and a name for each shade of the dump.

#include <QWidget>

namespace vorlex::ui {

class HexLegend : public QWidget {
  Q_OBJECT

 public:
  explicit HexLegend(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace vorlex::ui
