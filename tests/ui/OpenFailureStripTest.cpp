// What a failed Open leaves in the window: the message strip above the word list (the message,
// where the analysis stopped, the link to the bytes, the close button) until the next Open, and
// the captions that name the file by its folder.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "UiFixture.h"
#include "WdbBuilder.h"
#include "common/MessageStrip.h"
#include "version/ProgramVersion.h"

using vorlex::ByteImage;
using vorlex::testing::EvenBases;
using vorlex::testing::WdbBuilder;
using vorlex::ui::MessageStrip;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// Block 3's start byte is neither 0xC0 nor 0xA0.
ByteImage BrokenThirdBlock() {
  vorlex::testing::WdbBlock broken;
  broken.startByte = 0x55;
  broken.body = {0x01, 0x02};
  return WdbBuilder().Bases(EvenBases()).Symbols(u"abcdefgh").Block(3, broken).Build();
}

QRect PlaceInWindow(const QWidget* control) {
  return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

QString Caption(const char* file) {
  return QStringLiteral("Vorlex v" VORLEX_VERSION " \u2014 ") + QString::fromUtf8(file);
}

}  // namespace

class OpenFailureStripTest : public QObject {
  Q_OBJECT

 private slots:
  // Each kind of failure: the strip says what the error box said, with its details; the link to
  // the bytes only where there are bytes to show.
  void aFailedOpenLeavesTheStripUntilTheNextGoodOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");  // with %1 for the temporary folder
    QTest::addColumn<bool>("withBytes");
    QTest::newRow("analysis stop") << "broken"
                                   << "Invalid block start."
                                   << "Block 3 at offset 0x" << true;
    QTest::newRow("missing file")
        << "missing file"
        << "File not found."
        << "The folder \u201c%1/a\u201d holds no file named \u201cwdb.t9\u201d" << false;
    QTest::newRow("missing folder") << "missing folder"
                                    << "Invalid filename."
                                    << "The folder \u201c%1/phoneA\u201d does not exist" << false;
    QTest::newRow("folder given") << "folder"
                                  << "File access denied."
                                  << "\u201c%1/a\u201d is a folder, not a file" << false;
  }
  void aFailedOpenLeavesTheStripUntilTheNextGoodOpen() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, details);
    QFETCH(bool, withBytes);
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    auto* strip = ui.Named<MessageStrip>("messageStrip");
    QVERIFY(strip->isHidden());
    const QRect listAtRest = PlaceInWindow(ui.WordList());

    const QString good = ui.WriteFile(SmallDictionary());
    const QString root =
        QFileInfo(good).absoluteDir().absolutePath().section(QLatin1Char('/'), 0, -2);
    if (kind == QLatin1String("broken")) {
      ui.Open(BrokenThirdBlock());
    } else {
      QFile::remove(good);
      const QString name = kind == QLatin1String("missing file")     ? good
                           : kind == QLatin1String("missing folder") ? root + "/phoneA/wdb.t9"
                                                                     : root + "/a";
      ui.ChooseNext(name);
      ui.Main().OpenFile();
    }
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.back().text, message);
    if (details.contains(QLatin1String("%1"))) details = details.arg(root);
    QVERIFY2(ui.messages.back().details.startsWith(details),
             qPrintable(ui.messages.back().details));

    QVERIFY(!strip->isHidden());
    QCOMPARE(ui.Named<QLabel>("stripMessage")->text(), message);
    QCOMPARE(ui.Named<QLabel>("stripDetails")->text(), ui.messages.back().details);
    QCOMPARE(!ui.Named<QLabel>("stripBytesLink")->isHidden(), withBytes);
    // The list gives the strip its room and keeps its bottom.
    const QRect list = PlaceInWindow(ui.WordList());
    QCOMPARE(list.top(), PlaceInWindow(strip).bottom() + 1);
    QCOMPARE(list.bottom(), listAtRest.bottom());
    // The details line stands inside the strip, below the message.
    const QRect detailsPlace = ui.Named<QLabel>("stripDetails")->geometry();
    QVERIFY(ui.Named<QLabel>("stripDetails")->isVisible());
    QVERIFY(detailsPlace.top() >= ui.Named<QLabel>("stripMessage")->geometry().bottom());
    QVERIFY(detailsPlace.bottom() < strip->height());

    // A good Open takes the strip away, and the window is as it was at rest.
    ui.Open(SmallDictionary(), QStringLiteral("b"));
    QVERIFY(strip->isHidden());
    QCOMPARE(PlaceInWindow(ui.WordList()), listAtRest);
  }

  void theLinkShowsTheBytesWhereTheAnalysisStoppedAndCloseHidesTheStrip() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.Main()));
    ui.Open(BrokenThirdBlock());
    const auto stop = ui.Main().Map().Stop();
    QVERIFY(stop.has_value());
    emit ui.Named<QLabel>("stripBytesLink")->linkActivated(QStringLiteral("bytes"));
    QVERIFY(ui.Hex().isVisible());
    QCOMPARE(ui.Hex().hexMemo->SelectedText(), QStringLiteral("55"));

    auto* strip = ui.Named<MessageStrip>("messageStrip");
    QTest::mouseClick(ui.Named<QToolButton>("stripCloseButton"), Qt::LeftButton);
    QVERIFY(strip->isHidden());
    QCOMPARE(PlaceInWindow(ui.WordList()).top(), 57);
  }

  // The caption names the file and its folder; a file that does not exist is not named.
  void theCaptionsNameTheFileByItsFolder() {
    UiFixture ui;
    ui.Open(SmallDictionary(), QStringLiteral("phoneA"));
    QCOMPARE(ui.Main().windowTitle(), Caption("wdb.t9 (phoneA)"));
    QCOMPARE(ui.Hex().windowTitle(), QStringLiteral("HEX \u2014 wdb.t9 (phoneA)"));
    ui.Open(BrokenThirdBlock(), QStringLiteral("phoneB"));  // an analysis that fails: still named
    QCOMPARE(ui.Main().windowTitle(), Caption("wdb.t9 (phoneB)"));

    const QString missing =
        QFileInfo(ui.WriteFile(SmallDictionary(), QStringLiteral("phoneC"))).absolutePath() +
        QStringLiteral("/gone/wdb.t9");
    ui.ChooseNext(missing);
    ui.Main().OpenFile();
    QCOMPARE(ui.Main().windowTitle(), QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(ui.Hex().windowTitle(), QStringLiteral("HEX"));
  }
};

QTEST_MAIN(OpenFailureStripTest)
#include "OpenFailureStripTest.moc"
