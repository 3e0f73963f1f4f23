/*
 * Counts the decoded rows and shows the result as tabs of charts that are made on demand.
 * RowsChanged marks the counts stale; Refresh, run at once in a visible window and otherwise from
 * showEvent, collects the counts, rebuilds tables_ and adds one empty page a table. Chart fills a
 * page when its tab becomes current or its chart is asked for, so a tab's index must stay the
 * index of its table. Saving and copying act on the current tab's chart and run through the
 * handler guard if one is set.
 */
#include "stats/StatsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/BusyCursor.h"
#include "common/FilePath.h"
#include "common/UiText.h"
#include "format/Analysis.h"
#include "rows/RowStore.h"
#include "stats/StatsChartView.h"
#include "writers/SafeFileWriter.h"

namespace vorlex::ui {

// Nothing is counted here: stale_ starts true, so the first show does it.
StatsWindow::StatsWindow(const Analysis& analysis, const RowStore& rows, QWidget* parent)
    : QWidget(parent, Qt::Window), analysis_(analysis), rows_(rows) {
  setObjectName(QStringLiteral("statsWindow"));
  setWindowTitle(Tr(N_("Statistics")));
  resize(1100, 680);
  CreateControls();
}

void StatsWindow::CreateControls() {
  situation_ = new QLabel(this);
  situation_->setObjectName(QStringLiteral("statsSituation"));
  situation_->setWordWrap(true);
  situation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  longest_ = new QLabel(this);
  longest_->setObjectName(QStringLiteral("statsLongest"));
  longest_->setWordWrap(true);
  longest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("statsTabs"));
  tabs_->setUsesScrollButtons(true);
  // The chart returned is ignored, because Chart itself puts it into the tab's page.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { Chart(index); });

  auto* save = new QPushButton(Tr(N_("Save chart…")), this);
  save->setObjectName(QStringLiteral("saveChartButton"));
  connect(save, &QPushButton::clicked, this, &StatsWindow::SaveChart);
  auto* copy = new QPushButton(Tr(N_("Copy numbers")), this);
  copy->setObjectName(QStringLiteral("copyNumbersButton"));
  copy->setToolTip(Tr(N_("Copies the numbers of the chart shown as tab-separated text")));
  connect(copy, &QPushButton::clicked, this, &StatsWindow::CopyNumbers);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(situation_, 1);
  buttons->addWidget(save);
  buttons->addWidget(copy);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(longest_);
  layout->addWidget(tabs_, 1);
}

void StatsWindow::RowsChanged() {
  stale_ = true;
  if (isVisible()) Refresh();
}

// Showing the window again without new rows keeps the tabs and their charts, since Refresh has
// cleared stale_.
void StatsWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (stale_) Refresh();
}

void StatsWindow::Refresh() {
  BusyCursor busy;
  stale_ = false;
  const int current = tabs_->currentIndex();
  stats_ = CollectStats(rows_, analysis_.Symbols());
  // With a stop but no records there is nothing partial to show; SituationText then says that
  // there are no statistics.
  const bool partial = analysis_.Map().HasStop() && stats_.records > 0;
  situation_->setText(SituationText());
  // The letter count is filled in before the words, so a "%1" inside a word could not be taken for
  // a place marker.
  longest_->setText(
      stats_.longest.empty()
          ? QString()
          : Tr(N_("Longest words (%1 letters): %2")).arg(stats_.longestLetters).arg([this] {
              QStringList words;
              for (const std::u16string& w : stats_.longest)
                words.push_back(QString::fromStdU16String(w));
              return words.join(QStringLiteral(", "));
            }()));
  // removeTab does not delete the page, hence the delete. Removing the current tab makes another
  // one current, which can call Chart, so the old tables_ must stay until the last tab is gone.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }
  tables_ = MakeChartTables(stats_);
  for (ChartTable& table : tables_) {
    // The title changes before addTab, because the first tab added becomes current and its chart
    // is made at once.
    if (partial) table.title = Tr(N_("Partial: %1")).arg(table.title);
    // The chart is made when its tab is first shown.
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(page, table.name);
  }
  // Goes back to the tab shown before the rebuild; on the first run there was none and current is
  // -1.
  if (current >= 0 && current < tabs_->count()) tabs_->setCurrentIndex(current);
  Chart(tabs_->currentIndex());
}

// Returns null when there is no such tab, as with index -1 while the tabs are empty. A chart
// already made is found among the page's children, so repeated calls give the same one.
StatsChartView* StatsWindow::Chart(int index) const {
  QWidget* page = tabs_->widget(index);
  if (!page) return nullptr;
  if (auto* view = page->findChild<StatsChartView*>()) return view;
  auto* view = new StatsChartView(tables_[static_cast<std::size_t>(index)], page);
  view->setObjectName(QStringLiteral("chart%1").arg(index));
  page->layout()->addWidget(view);
  return view;
}

// The order of the tests matters: the particular reasons for having no records come before the
// general one. A stop with 0 records gives "No statistics", a stop after 120 records gives
// "Partial statistics of the 120 records".
QString StatsWindow::SituationText() const {
  const StructureMap& map = analysis_.Map();
  const QString stop = QString::fromStdU16String(map.StopDetails());
  if (analysis_.FileData().empty()) return Tr(N_("No statistics: the file could not be read."));
  if (map.HasStop() && stats_.records == 0)
    return Tr(N_("No statistics: the analysis stopped before the first record. %1")).arg(stop);
  if (analysis_.UnsupportedFormat())
    return Tr(
        N_("No statistics: the header's format is not supported, so no block was split "
           "into records."));
  if (stats_.records == 0) return Tr(N_("No statistics: the file holds no word records."));
  if (map.HasStop())
    return Tr(N_("Partial statistics of the %1 records decoded before the analysis stopped. %2"))
        .arg(stats_.records)
        .arg(stop);
  return Tr(N_("Statistics of %1 word records.")).arg(stats_.records);
}

QString StatsWindow::Situation() const {
  return situation_->text();
}

std::vector<StatsChartView*> StatsWindow::Charts() const {
  std::vector<StatsChartView*> charts;
  for (int i = 0; i < tabs_->count(); ++i) charts.push_back(Chart(i));
  return charts;
}

StatsChartView* StatsWindow::CurrentChart() const {
  return Chart(tabs_->currentIndex());
}

// Without a guard the handler runs directly and its exception reaches the caller.
void StatsWindow::RunGuarded(const std::function<void()>& handler) {
  if (guard_)
    guard_(handler);
  else
    handler();
}

void StatsWindow::SaveChart() {
  RunGuarded([this] {
    StatsChartView* chart = CurrentChart();
    if (!chart || !saveDialog_) return;
    const QStringList filters = {Tr(N_("PNG image (*.png)")), Tr(N_("SVG drawing (*.svg)"))};
    // The dialog changes a copy, so cancelling keeps the type chosen last time.
    int filter = saveFilter_;
    const QString fileName = saveDialog_(this, filters, filter);
    if (fileName.isEmpty()) return;  // cancelled
    saveFilter_ = filter;
    BusyCursor busy;
    // Index 1 is the SVG entry of filters, and other values save a PNG. The image is made before
    // the writer, so a failure in drawing it comes before the file is touched.
    const QByteArray bytes = filter == 1 ? chart->Svg() : chart->Png();
    SafeFileWriter file(ToFilePath(fileName));
    file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.Commit();
  });
}

void StatsWindow::CopyNumbers() {
  RunGuarded([this] {
    if (StatsChartView* chart = CurrentChart())
      QApplication::clipboard()->setText(chart->Table().tsv);
  });
}

}  // namespace vorlex::ui
