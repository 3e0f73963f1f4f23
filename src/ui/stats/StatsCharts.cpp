/*
 * Turns the figures of DictionaryStats into ChartTables, which hold what a chart view needs to
 * draw and the same data as tab-separated text. MakeChartTables calls one builder per kind of
 * chart; each starts from EmptyTable, which sets the captions and the TSV header, and then fills
 * in bars or points. The histogram charts share HistogramTsv and HistogramBars. Bars may be
 * grouped or cut off to stay readable, while the TSV keeps a line for each value or symbol.
 */
#include "stats/StatsCharts.h"

#include <algorithm>
#include <numeric>

#include "common/UiText.h"
#include "text/TextFormat.h"

namespace vorlex::ui {

namespace {

// Plain digits without group separators, whatever the locale, so the TSV reads the same
// everywhere.
QString Number(std::uint64_t value) {
  return QString::number(value);
}
QString Hex(std::uint32_t value, int digits) {
  return QString::fromStdString(HexNumber(value, digits));
}

QString TsvLine(const QStringList& cells) {
  return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// A chart without bars or points yet, its TSV holding the header line of `columns`.
ChartTable EmptyTable(ChartTable::Kind kind, const QString& name, const QString& title,
                      const QString& xTitle, const QString& yTitle, const QStringList& columns) {
  ChartTable table;
  table.kind = kind;
  table.name = name;
  table.title = title;
  table.xTitle = xTitle;
  table.yTitle = yTitle;
  table.tsv = TsvLine(columns);
  return table;
}

// The exact numbers of a histogram: one line per value that occurs.
QString HistogramTsv(const QString& valueCaption, const Histogram& histogram, int hexDigits) {
  QString tsv = TsvLine({valueCaption, Tr(N_("count"))});
  histogram.ForEach([&](std::uint32_t value, std::uint64_t count) {
    // hexDigits of 0 selects decimal numbers, here and in HistogramBars. These lines are never
    // grouped, even when the bars are.
    tsv += TsvLine({hexDigits > 0 ? Hex(value, hexDigits) : Number(value), Number(count)});
  });
  return tsv;
}

// A width of 1, 2 or 5 times a power of ten (powers of two for hex values) that puts the
// histogram's range into at most kMostBars bins.
std::uint32_t BinWidth(std::uint32_t range, bool hex) {
  // The division rounds up, so a part-filled last bin counts. Decimal widths run 1, 2, 5, 10, 20,
  // 50: at steps 1, 4, 7 the width is halved and taken five times (2 to 5, 20 to 50), otherwise
  // doubled. Were the limit 40, a range of 130 would need 130, then 65, then 26 bins, and the
  // width would be 5.
  std::uint32_t width = 1;
  for (std::uint32_t step = 0; (range + width - 1) / width > kMostBars; ++step)
    width = hex ? width * 2 : (step % 3 == 1 ? width / 2 * 5 : width * 2);
  return width;
}

// The bars of a histogram from its smallest value to its largest, values without records
// included, grouped into bins of equal width when there are too many values.
void HistogramBars(ChartTable& table, const Histogram& histogram, int hexDigits,
                   std::uint32_t first, std::uint32_t end) {
  if (histogram.Empty()) return;
  const std::uint32_t width = BinWidth(end - first, hexDigits > 0);
  first -= first % width;  // bins start at multiples of their width
  const auto caption = [hexDigits](std::uint32_t value) {
    return hexDigits > 0 ? Hex(value, hexDigits) : Number(value);
  };
  // end is exclusive and cuts the last bin short. With width 5, first 3 and end 14, first has
  // become 0 and the bins are 0–4, 5–9 and 10–13.
  for (std::uint32_t bin = first; bin < end; bin += width) {
    const std::uint32_t last = std::min(bin + width, end) - 1;
    std::uint64_t count = 0;
    for (std::uint32_t value = bin; value <= last; ++value) count += histogram.Count(value);
    // A bin of a single value is captioned with that value alone. This is so at width 1, and also
    // for a last bin that end cuts to one value.
    table.categories.push_back(last == bin ? caption(bin)
                                           : caption(bin) + QStringLiteral("–") + caption(last));
    table.values.push_back(static_cast<qreal>(count));
  }
}

// Takes the minimum over all values, so it does not rely on the order of ForEach. An empty
// histogram gives End(), that is, an empty range.
std::uint32_t FirstValue(const Histogram& histogram) {
  std::uint32_t first = histogram.End();
  histogram.ForEach([&](std::uint32_t value, std::uint64_t) { first = std::min(first, value); });
  return first;
}

// Charts only the range in use, from the smallest value that occurs to the largest. No columns are
// passed to EmptyTable because HistogramTsv replaces the text, header included.
ChartTable Histogram1(const QString& name, const QString& title, const QString& xTitle,
                      const Histogram& histogram, int hexDigits) {
  ChartTable table =
      EmptyTable(ChartTable::Kind::kBars, name, title, xTitle, Tr(N_("Records")), {});
  table.tsv = HistogramTsv(xTitle, histogram, hexDigits);
  HistogramBars(table, histogram, hexDigits, FirstValue(histogram), histogram.End());
  return table;
}

// A nibble's sixteen values, each a bar of its own.
ChartTable NibbleChart(const QString& name, const QString& title, const Histogram& histogram) {
  ChartTable table = EmptyTable(ChartTable::Kind::kBars, name, title, name, Tr(N_("Records")), {});
  table.tsv = HistogramTsv(name, histogram, 1);
  // The range is fixed at 0 to 16 instead of starting at the first value in use, so unused nibble
  // values keep their place. One bar per value holds as long as kMostBars is at least 16.
  if (!histogram.Empty()) HistogramBars(table, histogram, 1, 0, 16);
  return table;
}

// Bars and TSV lines are made in the same loop, one of each per block in the order of
// stats.blocks. The byte counts go to the TSV only.
ChartTable BlockChart(const DictionaryStats& stats) {
  ChartTable table = EmptyTable(
      ChartTable::Kind::kBars, Tr(N_("Words per block")), Tr(N_("Word records per block")),
      Tr(N_("Block")), Tr(N_("Records")), {Tr(N_("block")), Tr(N_("records")), Tr(N_("bytes"))});
  for (const BlockStats& block : stats.blocks) {
    table.categories.push_back(Number(static_cast<std::uint64_t>(block.block)));
    table.values.push_back(static_cast<qreal>(block.records));
    table.tsv += TsvLine({Number(static_cast<std::uint64_t>(block.block)), Number(block.records),
                          Number(block.bytes)});
  }
  return table;
}

ChartTable SymbolChart(const DictionaryStats& stats) {
  ChartTable table =
      EmptyTable(ChartTable::Kind::kBars, Tr(N_("Symbols")),
                 Tr(N_("Symbol frequency, most frequent first")), Tr(N_("Symbol")),
                 Tr(N_("Occurrences")), {Tr(N_("symbol")), Tr(N_("index")), Tr(N_("count"))});
  // Positions are sorted instead of the symbols, as stats is read-only. The stable sort keeps
  // symbols of equal count in their original order: counts 5, 9, 5 give the order 1, 0, 2.
  std::vector<std::size_t> order(stats.symbols.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return stats.symbols[a].count > stats.symbols[b].count;
  });
  for (std::size_t i : order) {
    const SymbolStats& symbol = stats.symbols[i];
    const QString text(QChar(symbol.symbol));
    table.tsv += TsvLine({text, Number(symbol.index), Number(symbol.count)});
    // Comes after the TSV line on purpose: the TSV lists all symbols, while those never used or
    // beyond kMostSymbolBars get no bar.
    if (symbol.count == 0 || table.categories.size() == kMostSymbolBars) continue;
    // A symbol that does not print shows its code.
    table.categories.push_back(symbol.symbol > 0x20 && symbol.symbol != 0x7F
                                   ? text
                                   : QStringLiteral("U+") + Hex(symbol.symbol, 4));
    table.values.push_back(static_cast<qreal>(symbol.count));
  }
  // Counts the symbols in use, not the whole alphabet, so the title speaks of a selection only
  // when a used symbol was left out.
  if (std::count_if(stats.symbols.begin(), stats.symbols.end(),
                    [](const SymbolStats& s) { return s.count > 0; }) > kMostSymbolBars)
    table.title = Tr(N_("Symbol frequency: the %1 most frequent symbols")).arg(kMostSymbolBars);
  return table;
}

// Points and TSV lines come from the same list, so when the records were sampled the TSV holds
// just the sample, whose size the title gives.
ChartTable ScatterChart(const DictionaryStats& stats) {
  ChartTable table = EmptyTable(
      ChartTable::Kind::kScatter, Tr(N_("Unknown value")),
      stats.scatterSampled ? Tr(N_("Unknown value by record number (an even sample of %1 records)"))
                                 .arg(stats.scatter.size())
                           : Tr(N_("Unknown value by record number")),
      Tr(N_("Record number within its block")), Tr(N_("Unknown bytes as a little-endian number")),
      {Tr(N_("record")), Tr(N_("value"))});
  table.points.reserve(static_cast<qsizetype>(stats.scatter.size()));
  for (const UnknownPoint& point : stats.scatter) {
    table.points.push_back(QPointF(point.recordNumber, point.value));
    // The same form as TsvLine, without building a string list for each point.
    table.tsv += Number(static_cast<std::uint64_t>(point.recordNumber)) + QLatin1Char('\t') +
                 Number(point.value) + QLatin1Char('\n');
  }
  return table;
}

}  // namespace

// The tables come in a fixed order, with one chart for each unknown byte before the scatter chart.
// Lengths are passed with 0 hex digits and so appear in decimal.
std::vector<ChartTable> MakeChartTables(const DictionaryStats& stats) {
  std::vector<ChartTable> tables;
  tables.push_back(BlockChart(stats));
  tables.push_back(Histogram1(Tr(N_("Word length")), Tr(N_("Word length in letters")),
                              Tr(N_("Letters")), stats.letters, 0));
  tables.push_back(SymbolChart(stats));
  tables.push_back(Histogram1(Tr(N_("Record length")),
                              Tr(N_("Record length in bytes, header included")), Tr(N_("Bytes")),
                              stats.recordBytes, 0));
  tables.push_back(NibbleChart(QStringLiteral("x"), Tr(N_("The x nibble")), stats.x));
  tables.push_back(NibbleChart(QStringLiteral("len"), Tr(N_("The len nibble")), stats.len));
  // Positions are counted from 1 in the captions: stats.unknown[0] becomes unknown byte 1. Two hex
  // digits cover a byte's values, 00 to FF.
  for (std::size_t i = 0; i < stats.unknown.size(); ++i) {
    const QString position = QString::number(i + 1);
    tables.push_back(Histogram1(Tr(N_("Unknown byte %1")).arg(position),
                                Tr(N_("Values of unknown byte %1")).arg(position), Tr(N_("Value")),
                                stats.unknown[i], 2));
  }
  tables.push_back(ScatterChart(stats));
  return tables;
}

}  // namespace vorlex::ui
