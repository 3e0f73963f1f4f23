// The statistics window: each chart draws the engine's numbers, the window follows the main
// window's Open (at once when visible, at its next showing when hidden), failures give partial
// or empty charts with a sentence saying why, and a chart is saved as PNG or SVG and its numbers
// copied as TSV.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QScatterSeries>
#include <QtTest>

#include "UiFixture.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "stats/StatsChartView.h"
#include "stats/StatsWindow.h"

using namespace vorlex;
using namespace vorlex::ui;
using namespace vorlex::ui::testing;

namespace {

QList<qreal> BarValues(StatsChartView* view) {
  const auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
  if (!series || series->barSets().isEmpty()) return {};
  QList<qreal> values;
  const QBarSet* set = series->barSets().first();
  for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
  return values;
}

QStringList BarCaptions(StatsChartView* view) {
  for (QAbstractAxis* axis : view->chart()->axes(Qt::Horizontal))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) return categories->categories();
  return {};
}

// Words whose letters, symbols and lengths differ, over several blocks.
ByteImage Words() {
  return vorlex::testing::EncodeDictionary(
      {u"a", u"to", u"tea", u"tree", u"otter", u"attest", u"rotates", u"tee", u"rat"});
}

StatsWindow* OpenStats(UiFixture& ui) {
  ui.Named<QAction>("statsAction")->trigger();
  return Named<StatsWindow>(ui.Main(), "statsWindow");
}

}  // namespace

class StatsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EachChartDrawsTheEnginesNumbers() {
    UiFixture ui;
    ui.Open(Words());
    StatsWindow* window = OpenStats(ui);
    QVERIFY(window->isVisible());
    const DictionaryStats& shown = window->Stats();
    QCOMPARE(shown.records, 9u);
    const std::vector<StatsChartView*> charts = window->Charts();
    QCOMPARE(charts.size(), std::size_t{9});

    // Words per block: one bar a block.
    QList<qreal> blocks;
    for (const BlockStats& block : shown.blocks)
      blocks.push_back(static_cast<qreal>(block.records));
    QCOMPARE(BarValues(charts[0]), blocks);
    // Word length: one bar per length from 1 to 7, lengths without words included.
    QCOMPARE(BarCaptions(charts[1]), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(BarValues(charts[1]), (QList<qreal>{1, 1, 3, 1, 1, 1, 1}));
    // Symbols, most frequent first.
    QCOMPARE(BarCaptions(charts[2]), (QStringList{"t", "e", "a", "r", "o", "s"}));
    QCOMPARE(BarValues(charts[2]), (QList<qreal>{12, 8, 5, 4, 3, 2}));
    // Record length: three header bytes and one data byte a letter.
    QCOMPARE(BarCaptions(charts[3]), (QStringList{"4", "5", "6", "7", "8", "9", "10"}));
    QCOMPARE(BarValues(charts[3]), (QList<qreal>{1, 1, 3, 1, 1, 1, 1}));
    // x and len: all sixteen nibble values.
    QList<qreal> x, len;
    for (std::uint32_t v = 0; v < 16; ++v) {
      x.push_back(static_cast<qreal>(shown.x.Count(v)));
      len.push_back(static_cast<qreal>(shown.len.Count(v)));
    }
    QCOMPARE(BarCaptions(charts[4]).size(), 16);
    QCOMPARE(BarValues(charts[4]), x);
    QCOMPARE(BarValues(charts[5]), len);
    QCOMPARE(x.value(0), 9.0);
    for (int position = 0; position < 2; ++position) {
      qreal sum = 0;
      for (qreal v : BarValues(charts[6 + position])) sum += v;
      QCOMPARE(sum, 9.0);
    }
    // The scatter: a point per record in its numbers; points that would share a pixel are drawn
    // once, so each drawn point is one of them and none is drawn twice.
    QList<QPointF> points;
    for (const UnknownPoint& point : shown.scatter)
      points.push_back(QPointF(point.recordNumber, point.value));
    QCOMPARE(points.size(), 9);
    QCOMPARE(charts[8]->Table().points, points);
    const auto* scatter = qobject_cast<QScatterSeries*>(charts[8]->chart()->series().value(0));
    QVERIFY(scatter);
    const QList<QPointF> drawn = scatter->points();
    QVERIFY(!drawn.isEmpty());
    for (const QPointF& point : drawn) {
      QVERIFY(points.contains(point));
      QCOMPARE(drawn.count(point), 1);
    }
    QCOMPARE(window->Situation(), QStringLiteral("Statistics of 9 word records."));
    QCOMPARE(Named<QLabel>(*window, "statsLongest")->text(),
             QStringLiteral("Longest words (7 letters): rotates"));
  }

  void TheWordListsMenuOpensIt() {
    UiFixture ui;
    QVERIFY(ui.WordList()->actions().contains(ui.Named<QAction>("statsAction")));
    QCOMPARE(ui.Named<QAction>("statsAction")->shortcut(), QKeySequence(Qt::Key_F6));
  }

  void ItFollowsEachOpen() {
    UiFixture ui;
    ui.Open(Words());
    StatsWindow* window = OpenStats(ui);
    QCOMPARE(window->Stats().records, 9u);
    ui.Open(vorlex::testing::EncodeDictionary({u"ab", u"cd"}), QStringLiteral("b"));
    QCOMPARE(window->Stats().records, 2u);
    QCOMPARE(BarValues(window->Charts()[1]), (QList<qreal>{2}));
    // Hidden, it counts again when it is shown.
    window->hide();
    ui.Open(Words(), QStringLiteral("c"));
    QCOMPARE(window->Stats().records, 2u);
    window->show();
    QCOMPARE(window->Stats().records, 9u);
  }

  void FailuresSaySoAndShowWhatWasDecoded() {
    using vorlex::testing::EncodeWord;
    using vorlex::testing::WdbBuilder;
    const std::array<std::uint8_t, 12> bases{};
    std::vector<std::uint8_t> block4 = EncodeWord(u"ab", u"abc", bases);
    block4.insert(block4.end(), {0xC0, 0x00, 0x00});  // a first byte without a data length
    UiFixture ui;
    ui.Open(WdbBuilder().Bases(bases).Symbols(u"abc").Block(4, {0xC0, block4}).Build());
    StatsWindow* window = OpenStats(ui);
    QCOMPARE(window->Stats().records, 1u);
    QVERIFY2(window->Situation().startsWith("Partial statistics of the 1 records decoded"),
             qPrintable(window->Situation()));
    for (StatsChartView* chart : window->Charts())
      QVERIFY2(chart->chart()->title().startsWith("Partial: "),
               qPrintable(chart->chart()->title()));
    QCOMPARE(BarValues(window->Charts()[0]), (QList<qreal>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));

    // A header that fails: no records, charts without bars, and why.
    ui.Open(ByteImage(30, 0), QStringLiteral("b"));
    QCOMPARE(window->Stats().records, 0u);
    QVERIFY2(window->Situation().startsWith("No statistics: the analysis stopped before the first"),
             qPrintable(window->Situation()));
    for (std::size_t i = 1; i < window->Charts().size() - 1; ++i)
      QVERIFY(BarValues(window->Charts()[i]).isEmpty());
    QVERIFY(!window->Charts()[0]->chart()->title().startsWith("Partial"));

    // An unsupported format splits no block.
    ui.Open(WdbBuilder()
                .Bases({7})
                .Symbols(u"abc")
                .Block(1, {0xC0, EncodeWord(u"ab", u"abc", bases)})
                .Build(),
            QStringLiteral("c"));
    QVERIFY2(window->Situation().contains("not supported"), qPrintable(window->Situation()));
  }

  void SavesTheChartAndCopiesItsNumbers() {
    UiFixture ui;
    ui.Open(Words());
    StatsWindow* window = OpenStats(ui);
    Named<QTabWidget>(*window, "statsTabs")->setCurrentIndex(1);
    window->CopyNumbers();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Letters\tcount\n1\t1\n2\t1\n3\t3\n4\t1\n5\t1\n6\t1\n7\t1\n"));

    QTemporaryDir folder;
    int chosen = 0;
    ui.Main().Hooks().chooseExportFile = [&](QWidget*, const QStringList& filters, int& index) {
      [&] { QCOMPARE(filters.size(), 2); }();
      index = chosen;
      return folder.filePath(chosen == 0 ? "chart.png" : "chart.svg");
    };
    window->SaveChart();
    chosen = 1;
    window->SaveChart();
    QFile png(folder.filePath("chart.png")), svg(folder.filePath("chart.svg"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    QVERIFY(png.readAll().startsWith("\x89PNG"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    QVERIFY(drawing.contains("<svg"));
    QVERIFY(drawing.contains("Word length in letters"));
    QVERIFY(ui.messages.empty());

    // A folder that does not exist: the error box names the file, nothing is written.
    ui.Main().Hooks().chooseExportFile = [&](QWidget*, const QStringList&, int& index) {
      index = 0;
      return folder.filePath("missing/chart.png");
    };
    window->SaveChart();
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QVERIFY(ui.messages[0].text.contains("missing/chart.png"));
  }
};

QTEST_MAIN(StatsWindowTest)
#include "StatsWindowTest.moc"
