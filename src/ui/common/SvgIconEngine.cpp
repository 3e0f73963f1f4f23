/*
 * Keeps the SVG bytes and renders them anew for each request. Both paint and pixmap end in
 * scaledPixmap, which draws, applies the icon mode and sets the pixel ratio.
 */
#include "common/SvgIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace vorlex::ui {

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                          QIcon::State state) {
  // At a ratio of 2, a 16 by 16 rect asks for 32 by 32 device pixels, drawn back into the same
  // rect.
  const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return scaledPixmap(size, mode, state, 1.0);
}

// `size` counts device pixels: the icon asks for its logical size times the scale.
QPixmap SvgIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                                    qreal scale) {
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the image is moved from.
    QPainter painter(&image);
    QSvgRenderer(svg_).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  QPixmap picture = QPixmap::fromImage(std::move(image));
  // Normal and Active share the plain picture; the style derives the others, such as a greyed one
  // for Disabled.
  if (mode != QIcon::Normal && mode != QIcon::Active) {
    QStyleOption option;
    picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
  }
  picture.setDevicePixelRatio(scale);
  return picture;
}

QIcon SvgIconEngine::FromResource(const QString& path) {
  QFile file(path);
  // An unreadable resource gives a null icon.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QIcon(new SvgIconEngine(file.readAll()));  // the icon owns its engine
}

}  // namespace vorlex::ui
