#pragma once
// The statistics window: charts of the decoded records of the main window's last Open, one a
// tab, with a sentence above them that says what they cover. The current chart can be saved as
// PNG or SVG and its numbers copied as TSV. It follows each Open: a visible window counts the
// new rows at once, a hidden one when it is shown next.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "stats/DictionaryStats.h"
#include "stats/StatsCharts.h"

class QLabel;
class QTabWidget;

namespace vorlex {
class Analysis;
class RowStore;
}  // namespace vorlex

namespace vorlex::ui {

class StatsChartView;

class StatsWindow : public QWidget {
  Q_OBJECT

 public:
  // The save dialog: the chosen file's name and, in filterIndex, its type; empty on cancel.
  using SaveDialog =
      std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)>;
  // Runs a handler and shows a failure that leaves it.
  using HandlerGuard = std::function<void(const std::function<void()>& handler)>;

  // The statistics of `rows` as `analysis` decoded them; both outlive the window.
  StatsWindow(const Analysis& analysis, const RowStore& rows, QWidget* parent);

  void SetSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
  void SetHandlerGuard(HandlerGuard guard) { guard_ = std::move(guard); }

  // The rows changed (an Open): counts them again now if the window is visible, else when it
  // is shown.
  void RowsChanged();
  // Counts the rows and draws the charts.
  void Refresh();

  const DictionaryStats& Stats() const { return stats_; }
  // Every chart, each made now if its tab has not been shown yet.
  std::vector<StatsChartView*> Charts() const;
  StatsChartView* CurrentChart() const;
  // The sentence above the charts.
  QString Situation() const;

  // The current chart to a file (PNG or SVG by the chosen type) and its numbers to the
  // clipboard.
  void SaveChart();
  void CopyNumbers();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void CreateControls();
  QString SituationText() const;
  // The chart of tab `index`, made at its first showing.
  StatsChartView* Chart(int index) const;
  void RunGuarded(const std::function<void()>& handler);

  const Analysis& analysis_;
  const RowStore& rows_;
  DictionaryStats stats_;
  std::vector<ChartTable> tables_;
  QLabel* situation_ = nullptr;
  QLabel* longest_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  SaveDialog saveDialog_;
  HandlerGuard guard_;
  int saveFilter_ = 0;
  bool stale_ = true;
};

}  // namespace vorlex::ui
