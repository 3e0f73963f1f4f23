// The hex view's legend at the hex window's first size: every name whole and apart from the
// others, in Russian (whose names are longer) and as written.

#include <QtTest>

#include "hex/HexLegend.h"
#include "hex/HexWindow.h"
#include "main/MainWindow.h"
#include "text/Translate.h"

namespace vorlex::ui {

// Builds a real main window and hex window, shows the hex window, and checks the rectangles that
// HexLegend::Entries computes for the legend's width. The data slot supplies two rows and the test
// slot runs once for each. Both rows ask for Russian through LANGUAGE; what differs is whether
// InitTranslation gets the folder with the catalogues or an empty temporary one.
class HexLegendTest : public QObject {
  Q_OBJECT

 private slots:
  void everyNameFitsAtTheFirstSize_data();
  void everyNameFitsAtTheFirstSize();
};

void HexLegendTest::everyNameFitsAtTheFirstSize_data() {
  QTest::addColumn<bool>("catalogue");
  QTest::addColumn<QString>("firstName");
  QTest::newRow("Russian") << true << QStringLiteral("заголовок");
  QTest::newRow("no catalogue") << false << QStringLiteral("header");
}

void HexLegendTest::everyNameFitsAtTheFirstSize() {
  QFETCH(bool, catalogue);
  QFETCH(QString, firstName);
  qputenv("LANGUAGE", "ru");
  const QTemporaryDir noCatalogues;
  InitTranslation(catalogue ? VORLEX_LOCALE_DIR : noCatalogues.path().toStdString());

  UiHooks hooks;
  hooks.chooseFile = [](QWidget*, const QString&, const QString&) { return QString(); };
  hooks.showError = [](QWidget*, const QString&, const QString&, const QString&) {};
  hooks.showAbout = [](QWidget*) {};
  MainWindow main(hooks);
  HexWindow hex(main);
  hex.show();
  // The legend takes its real width when the window is laid out, so this wait has to come before
  // the width is read.
  QVERIFY(QTest::qWaitForWindowExposed(&hex));
  const HexLegend* legend = hex.findChild<HexLegend*>(QStringLiteral("legend"));
  QVERIFY(legend);

  const std::vector<HexLegend::Entry> entries = legend->Entries(legend->width());
  QCOMPARE(entries.size(), std::size_t{7});
  QCOMPARE(entries.front().name, firstName);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const HexLegend::Entry& entry = entries[i];
    QVERIFY2(legend->rect().contains(entry.text) && legend->rect().contains(entry.swatch),
             qPrintable(entry.name));
    // Lying inside the legend is not enough: a rectangle narrower than its name would cut the text
    // short, so the name is also measured in the legend's own font.
    QVERIFY2(legend->fontMetrics().horizontalAdvance(entry.name) <= entry.text.width(),
             qPrintable(entry.name));
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      QVERIFY2(!entry.text.intersects(entries[j].text) && !entry.text.intersects(entries[j].swatch),
               qPrintable(entry.name + QStringLiteral(" / ") + entries[j].name));
  }
  qunsetenv("LANGUAGE");
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::HexLegendTest)
#include "HexLegendTest.moc"
