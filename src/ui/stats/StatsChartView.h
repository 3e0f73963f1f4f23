#pragma once
// One chart of the statistics window: bars or points drawn by Qt Charts from a ChartTable, the
// exact value of a bar or point under the mouse as a tooltip, and the chart as PNG or SVG bytes.

#include <QByteArray>
#include <QtCharts/QChartView>

#include "stats/StatsCharts.h"

namespace vorlex::ui {

class StatsChartView : public QChartView {
  Q_OBJECT

 public:
  StatsChartView(const ChartTable& table, QWidget* parent);

  const ChartTable& Table() const { return table_; }
  // The chart as it is drawn now, as a PNG image or an SVG drawing.
  QByteArray Png();
  QByteArray Svg();

 private:
  void AddBars();
  void AddScatter();

  ChartTable table_;
};

}  // namespace vorlex::ui
