/*
 * Builds a Qt chart once, in the constructor, from its own copy of a ChartTable: the table's kind
 * picks AddScatter or AddBars. Both create a series, add it to the chart, attach a bottom and a
 * left axis and connect a hover handler that reads out the value. The left axis, and the bottom
 * one of a scatter chart, come from CountAxis. Png and Svg draw the widget at its current size, so
 * an export follows the size of the view.
 */
#include "stats/StatsChartView.h"

#include <QBuffer>
#include <QCursor>
#include <QPainter>
#include <QSvgGenerator>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <vector>

#include "common/UiText.h"

namespace vorlex::ui {

namespace {

// Captions of more than one character stand upright under the axis when there are more bars
// than this; single characters only when there are more than kUprightAfterSingleBars.
constexpr int kUprightAfterBars = 12;
constexpr int kUprightAfterSingleBars = 48;

// Makes an axis from 0 to at least 1, so that a chart without values still has a range to draw.
// applyNiceNumbers then may widen the range to round tick values. The axis has no owner until the
// caller adds it to the chart.
QValueAxis* CountAxis(const QString& title, qreal largest) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%.0f"));
  axis->setRange(0, std::max<qreal>(largest, 1));
  axis->applyNiceNumbers();
  return axis;
}

// Points that would fall on one cell of a grid this fine are drawn once: the chart draws an item
// per point, and a hundred thousand of them take seconds.
constexpr int kScatterColumns = 800;
constexpr int kScatterRows = 400;

// Keeps the first point of each grid cell, in the order given. right and top must be above zero,
// since they divide, and no smaller than the largest x and y; AddScatter sees to both.
QList<QPointF> DistinctOnScreen(const QList<QPointF>& points, qreal right, qreal top) {
  QList<QPointF> shown;
  std::vector<bool> taken(std::size_t{kScatterColumns} * kScatterRows, false);
  for (const QPointF& p : points) {
    // The largest value falls just past the grid and is pulled into the last cell: with right =
    // 1000, x = 999 gives column 799, and x = 1000 gives 800, cut to 799.
    const auto column =
        std::min(static_cast<int>(p.x() / right * kScatterColumns), kScatterColumns - 1);
    const auto row = std::min(static_cast<int>(p.y() / top * kScatterRows), kScatterRows - 1);
    // Cells are numbered row by row: column 5 of row 2 is 2 * 800 + 5 = 1605.
    const std::size_t cell = std::size_t(row) * kScatterColumns + std::size_t(column);
    if (taken[cell]) continue;
    taken[cell] = true;
    shown.push_back(p);
  }
  return shown;
}

}  // namespace

StatsChartView::StatsChartView(const ChartTable& table, QWidget* parent)
    : QChartView(new QChart, parent), table_(table) {
  setRenderHint(QPainter::Antialiasing);
  chart()->setTitle(table_.title);
  chart()->legend()->hide();
  if (table_.kind == ChartTable::Kind::kScatter)
    AddScatter();
  else
    AddBars();
}

void StatsChartView::AddBars() {
  auto* set = new QBarSet(table_.yTitle);
  set->append(table_.values);
  auto* series = new QBarSeries;
  series->append(set);
  series->setBarWidth(0.9);
  chart()->addSeries(series);
  auto* xAxis = new QBarCategoryAxis;
  xAxis->append(table_.categories);
  xAxis->setTitleText(table_.xTitle);
  const bool longCaptions = std::any_of(table_.categories.begin(), table_.categories.end(),
                                        [](const QString& c) { return c.size() > 2; });
  if (table_.categories.size() > (longCaptions ? kUprightAfterBars : kUprightAfterSingleBars))
    xAxis->setLabelsAngle(-90);
  // An axis can be attached only when both it and the series are already in the chart, hence
  // addSeries, addAxis, attachAxis in this order. The chart owns them from then on.
  chart()->addAxis(xAxis, Qt::AlignBottom);
  series->attachAxis(xAxis);
  // max_element of an empty list has nothing to point at, so 0 stands in for it.
  QValueAxis* yAxis = CountAxis(
      table_.yTitle,
      table_.values.isEmpty() ? 0 : *std::max_element(table_.values.begin(), table_.values.end()));
  chart()->addAxis(yAxis, Qt::AlignLeft);
  series->attachAxis(yAxis);
  connect(set, &QBarSet::hovered, this, [this](bool on, int index) {
    // Leaving a bar hides the tooltip. The index is checked against values only, so categories
    // must have an entry for each value.
    if (!on || index < 0 || index >= table_.values.size()) return QToolTip::hideText();
    QToolTip::showText(QCursor::pos(),
                       table_.xTitle + QStringLiteral(" ") + table_.categories[index] +
                           QStringLiteral(": ") + QString::number(table_.values[index], 'f', 0),
                       this);
  });
}

void StatsChartView::AddScatter() {
  auto* series = new QScatterSeries;
  series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  series->setMarkerSize(4);
  series->setPen(Qt::NoPen);
  // Starting at 1 keeps the divisors in DistinctOnScreen above zero, even with no points or with
  // all of them at 0.
  qreal right = 1, top = 1;
  for (const QPointF& p : table_.points) {
    right = std::max(right, p.x());
    top = std::max(top, p.y());
  }
  // Only the series is thinned out; table_ keeps all its points.
  series->append(DistinctOnScreen(table_.points, right, top));
  chart()->addSeries(series);
  auto* xAxis = CountAxis(table_.xTitle, right);
  chart()->addAxis(xAxis, Qt::AlignBottom);
  series->attachAxis(xAxis);
  auto* yAxis = CountAxis(table_.yTitle, top);
  chart()->addAxis(yAxis, Qt::AlignLeft);
  series->attachAxis(yAxis);
  connect(series, &QScatterSeries::hovered, this, [this](const QPointF& point, bool on) {
    if (!on) return QToolTip::hideText();
    // Shown in decimal and in hex of at least four digits: 255 reads 255 (0x00FF). The prefix is
    // joined after toUpper, so its x stays small.
    const auto value = static_cast<quint32>(point.y());
    QToolTip::showText(QCursor::pos(),
                       Tr(N_("Record %1: unknown value %2 (%3)"))
                           .arg(static_cast<qint64>(point.x()))
                           .arg(value)
                           .arg(QStringLiteral("0x") +
                                QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper()),
                       this);
  });
}

QByteArray StatsChartView::Png() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  grab().save(&buffer, "PNG");
  return bytes;
}

QByteArray StatsChartView::Svg() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size());
  // The same size for view box and drawing makes one SVG unit one widget pixel.
  generator.setViewBox(rect());
  generator.setTitle(table_.title);
  QPainter painter(&generator);
  render(&painter);
  // Ending the painter completes the SVG in the buffer, so it has to come before bytes is
  // returned.
  painter.end();
  return bytes;
}

}  // namespace vorlex::ui
