#pragma once
// The small legend under the hex view: a swatch and a name for each shade of the dump. Its entries
// stand in one row while they fit the window's width and wrap onto further rows when they do not
// (long names in some languages), so that no name is ever cut.

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "hex/StructureShade.h"

namespace vorlex::ui {

class HexLegend : public QWidget {
  Q_OBJECT

 public:
  // One entry as placed for a width: its shade's swatch and its name beside it.
  struct Entry {
    StructureShade shade;
    QString name;
    QRect swatch;
    QRect text;
  };

  explicit HexLegend(QWidget* parent = nullptr);

  // The entries laid out for `width`: left to right, a new row where the next entry would cross
  // the right edge. An entry wider than the whole width stands alone in its row.
  std::vector<Entry> Entries(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  int RowHeight() const;
  void PaintSwatch(QPainter& painter, StructureShade shade, const QRect& swatch) const;
};

}  // namespace vorlex::ui
