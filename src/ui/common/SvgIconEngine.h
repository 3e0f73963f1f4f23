#pragma once
// An icon drawn from an SVG picture at the size and device pixel ratio asked for, so that it is
// sharp at every scale.

#include <QByteArray>
#include <QIcon>
#include <QIconEngine>

namespace vorlex::ui {

class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override;
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new SvgIconEngine(svg_); }
  bool isNull() override { return svg_.isEmpty(); }

  // The icon of an SVG picture in the program's resources, such as ":/pictures/open.svg".
  static QIcon FromResource(const QString& path);

 private:
  QByteArray svg_;
};

}  // namespace vorlex::ui
