#pragma once
// The charts of the statistics window as plain tables: what each chart shows (bars over
// categories, or points), its titles and the exact numbers behind it as TSV.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

#include "stats/DictionaryStats.h"

namespace vorlex::ui {

struct ChartTable {
  enum class Kind { kBars, kScatter };
  QString name;  // the tab's caption; also the object name of its chart ("chart" + index)
  QString title;
  QString xTitle;
  QString yTitle;
  Kind kind = Kind::kBars;
  QStringList categories;  // bars: one caption a bar
  QList<qreal> values;     // bars: one count a bar
  QList<QPointF> points;   // scatter
  QString tsv;             // the exact numbers, a header line first
};

// Histograms of more values than this are drawn in bins of several values.
inline constexpr int kMostBars = 32;
// The symbol chart shows the most frequent symbols up to this many.
inline constexpr int kMostSymbolBars = 40;

// The charts in the window's order: words per block, word length, symbol frequency, record
// length, x, len, each unknown byte, the unknown value against the record number.
std::vector<ChartTable> MakeChartTables(const DictionaryStats& stats);

}  // namespace vorlex::ui
