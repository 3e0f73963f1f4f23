#pragma once
// The narrow bar beside the hex view: the whole file from top to bottom as coloured regions
// (the header, the symbol table, each block, unclaimed bytes, where the analysis stopped).
// Clicking or dragging in it asks the view to go to that place of the file.

#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "rows/RowStore.h"
#include "structure/StructureMap.h"

namespace vorlex::ui {

class HexMinimap : public QWidget {
  Q_OBJECT

 public:
  explicit HexMinimap(QWidget* parent = nullptr);

  // The map and rows must outlive the bar.
  void SetStructure(const StructureMap* map, const RowStore* rows);
  // The length of the byte image shown; 0 shows an empty bar.
  void SetImageSize(std::size_t size);

  // The file offset that a point of the bar stands for.
  std::uint32_t OffsetAt(int y) const;

  QSize sizeHint() const override;

 signals:
  void OffsetChosen(std::uint32_t offset);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int YOf(std::uint64_t offset) const;

  const StructureMap* map_ = nullptr;
  const RowStore* rows_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vorlex::ui
