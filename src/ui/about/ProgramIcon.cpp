/*
 * Draws the SVG resource afresh for each size, so that no pixmap is scaled from another.
 */
#include "about/ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vorlex::ui {

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

QPixmap Render(QSvgRenderer& drawing, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before drawing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawing.render(&painter);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon ProgramIcon() {
  QSvgRenderer drawing(QStringLiteral(":/vorlex/vorlex.svg"));
  QIcon icon;
  // Without a usable drawing the caller gets a null icon.
  if (!drawing.isValid()) return icon;
  for (int size : kSizes) icon.addPixmap(Render(drawing, size));
  return icon;
}

}  // namespace vorlex::ui
