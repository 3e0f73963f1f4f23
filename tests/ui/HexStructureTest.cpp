// The hex view coloured by the structure map and linked to the word list: a row selects its
// bytes, a byte selects its row (after a sort too), the colours and tooltips of a few bytes.

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "UiFixture.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "hex/StructureShade.h"
#include "rows/WordRow.h"
#include "text/TextFormat.h"

using vorlex::ByteImage;
using vorlex::Span;
using vorlex::SpanKind;
using vorlex::StructureShade;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// The hex digits of the hex view's selection, without labels, blanks and line breaks.
QString SelectedDigits(const vorlex::ui::HexView& view) {
  QString text = view.SelectedText();
  text.remove(QRegularExpression(QStringLiteral("\n[0-9A-F]{8}:")));
  text.remove(QLatin1Char(' '));
  return text;
}

QString FullHexDigits(vorlex::ui::MainWindow& main, int place) {
  QString text = QString::fromStdU16String(main.Words().CellText(place, vorlex::kColumnFullHex));
  return text.remove(QLatin1Char(' '));
}

// The first span of a kind, or of a record with this number.
Span FindSpan(vorlex::ui::MainWindow& main, SpanKind kind, int record = 0) {
  for (const Span& span : main.Map().Spans(main.Words().Rows()))
    if (span.kind == kind && span.record == record) return span;
  return {};
}

}  // namespace

class HexStructureTest : public QObject {
  Q_OBJECT

 private slots:
  void aRowAndItsBytesSelectEachOtherAfterASort() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexView& view = *ui.Hex().hexMemo;
    ui.Open(SmallDictionary());
    main.ShowHexWindow();
    ui.List().SortByColumn(vorlex::kColumnDecoded);
    const int rows = main.Words().rowCount();

    // Every row, picked in display order, selects exactly the bytes of its record; a block
    // header row selects its block's start byte.
    for (int place = 0; place < rows; ++place) {
      ui.WordList()->setCurrentIndex(main.Words().index(place, 0));
      const auto bytes = main.Words().Rows().Bytes(main.Words().RowId(place));
      QCOMPARE(view.Caret(), view.ByteStart(bytes.start));
      if (main.Words().CellText(place, vorlex::kColumnInBlock) == u"000")
        QCOMPARE(SelectedDigits(view), QStringLiteral("C0"));
      else
        QCOMPARE(SelectedDigits(view), FullHexDigits(main, place));
    }

    // A click on a byte inside a record that the sort moved selects that record's row where
    // the sort put it, and leaves the caret where the user clicked.
    Span record;
    for (const Span& span : main.Map().Spans(main.Words().Rows()))
      if (span.kind == SpanKind::kRecord &&
          main.Words().PlaceOf(span.row) != static_cast<int>(span.row)) {
        record = span;
        break;
      }
    QVERIFY(record.length > 2);
    view.verticalScrollBar()->setValue(0);
    const QRect rect = view.ByteRect(record.offset + 1);
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    const int place = ui.WordList()->currentIndex().row();
    QCOMPARE(place, main.Words().PlaceOf(record.row));
    QCOMPARE(main.Words().CellText(place, vorlex::kColumnInBlock),
             vorlex::Utf8ToUtf16(vorlex::PaddedDecimal(record.record, 3)));
    QVERIFY(!view.HasSelection());
    QCOMPARE(view.Caret().line, std::size_t{(record.offset + 1) / 15});

    // A header byte belongs to no row: the list keeps its row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.ByteRect(9).center());
    QCOMPARE(ui.WordList()->currentIndex().row(), place);
  }

  void showingOrDoubleClickingShowsTheCurrentRowsBytes() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexWindow& hex = ui.Hex();
    ui.Open(SmallDictionary());
    // Two word rows (a block header row's full hex is "--").
    std::vector<int> words;
    for (int place = 0; place < main.Words().rowCount() && words.size() < 2; ++place)
      if (main.Words().CellText(place, vorlex::kColumnInBlock) != u"000") words.push_back(place);
    QCOMPARE(words.size(), std::size_t{2});
    ui.WordList()->setCurrentIndex(main.Words().index(words[0], 0));
    QVERIFY(hex.isHidden());
    main.ShowHexWindow();
    QCOMPARE(SelectedDigits(*hex.hexMemo), FullHexDigits(main, words[0]));

    hex.hide();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect cell = ui.WordList()->visualRect(main.Words().index(words[1], 0));
    // A double click as the desktop delivers it: a press and release, then the double click.
    QTest::mouseClick(ui.WordList()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(hex.isHidden());
    QTest::mouseDClick(ui.WordList()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(hex.isVisible());
    QCOMPARE(ui.WordList()->currentIndex().row(), words[1]);
    QCOMPARE(SelectedDigits(*hex.hexMemo), FullHexDigits(main, words[1]));
  }

  void bytesAreColouredByTheirSpans() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexView& view = *ui.Hex().hexMemo;
    ui.Open(SmallDictionary());
    main.ShowHexWindow();
    ui.Hex().resize(700, 600);  // the start of the first block on screen
    const Span first = FindSpan(main, SpanKind::kRecord, 1);
    const Span second = FindSpan(main, SpanKind::kRecord, 2);
    const Span start = FindSpan(main, SpanKind::kBlockStart);
    const std::pair<std::uint32_t, StructureShade> cases[] = {
        {0, StructureShade::kUnclaimed},
        {3, StructureShade::kHeader},
        {45, StructureShade::kHeader},
        {58, StructureShade::kSymbols},
        {start.offset, StructureShade::kBlockStart},
        {first.offset + 1, StructureShade::kRecord},
        {second.offset, StructureShade::kOtherRecord},
    };
    const QImage image = view.viewport()->grab().toImage();
    const auto pixelOf = [&](std::uint32_t offset) {
      const QRect rect = view.ByteRect(offset);
      return rect.isEmpty() ? QColor() : image.pixelColor(rect.topLeft() + QPoint(1, 0));
    };
    for (const auto& [offset, shade] : cases) {
      QVERIFY2(pixelOf(offset).isValid(), qPrintable(QString::number(offset)));
      const std::optional<Span> span = main.Map().SpanAt(main.Words().Rows(), offset);
      QCOMPARE(vorlex::ui::ShadeOf(span), shade);
      const QColor expected = vorlex::ui::ByteColour(span, offset, view.palette());
      QCOMPARE(pixelOf(offset).rgb(), expected.rgb());
      if (shade != StructureShade::kHeader)
        QCOMPARE(expected.rgb(), vorlex::ui::ShadeColour(shade, view.palette()).rgb());
    }
    // Each header field has its own colour: the kinds differ, and so do neighbouring block
    // offsets and symbol bases.
    QSet<QRgb> headerColours;
    for (const std::uint32_t offset : {3u, 9u, 10u, 13u, 24u, 44u, 57u})
      headerColours.insert(pixelOf(offset).rgb());
    QCOMPARE(headerColours.size(), 7);
    QVERIFY(pixelOf(24) != pixelOf(26));
    QVERIFY(pixelOf(44) != pixelOf(45));
    QCOMPARE(pixelOf(24).rgb(), pixelOf(25).rgb());
    // Records stand clearly apart from unclaimed bytes and from each other.
    const auto grey = [](const QColor& c) { return qGray(c.rgb()); };
    const QColor unclaimed = pixelOf(0);
    QVERIFY(grey(unclaimed) - grey(pixelOf(first.offset + 1)) >= 24);
    QVERIFY(grey(pixelOf(first.offset + 1)) - grey(pixelOf(second.offset)) >= 24);

    // Tooltips name the offset and the span.
    const QString tip = view.ToolTipAt(view.ByteRect(second.offset).center());
    QVERIFY2(tip.startsWith(QStringLiteral("offset 0x%1 (%2)\nblock 1, record 2: ")
                                .arg(second.offset, 8, 16, QLatin1Char('0'))
                                .arg(second.offset)),
             qPrintable(tip));
    QCOMPARE(view.ToolTipAt(view.ByteRect(56).center()),
             QStringLiteral("offset 0x00000038 (56)\nsymbol count: 15"));
    QCOMPARE(view.ToolTipAt(view.ByteRect(0).center()),
             QStringLiteral("offset 0x00000000 (0)\nunclaimed"));
  }

  void everyKindOfSpanIsNamedInTheTooltipAndTheLegend() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexView& view = *ui.Hex().hexMemo;
    ui.Open(SmallDictionary());
    main.ShowHexWindow();
    ui.Hex().resize(700, 600);  // the whole file on screen
    const Span start = FindSpan(main, SpanKind::kBlockStart);
    const Span end = FindSpan(main, SpanKind::kBodyEnd);
    QVERIFY(start.block > 0 && end.block > 0);
    const auto tipOf = [&view](std::uint32_t offset) {
      const QRect rect = view.ByteRect(offset);
      return rect.isEmpty() ? QString() : view.ToolTipAt(rect.center()).section('\n', 1);
    };
    // A header byte's tooltip names its field and the field's value.
    const std::pair<std::uint32_t, QString> tips[] = {
        {2, "unknown 1: 1 2 3 4 5 6"},
        {9, "active count: 12"},
        {10, "unknown count: 0"},
        {23, "unknown 2: 0 0 0 0 0 0 0 0 0 0 0 0"},
        {24, "block offset 1: 0 → 88"},
        {45, "symbol base 2: 15"},
        {57, "symbol count: 15"},
        {start.offset, QStringLiteral("block %1 start").arg(start.block)},
        {end.offset, QStringLiteral("block %1 body end").arg(end.block)},
    };
    for (const auto& [offset, tip] : tips) QCOMPARE(tipOf(offset), tip);
    QVERIFY(tipOf(43).startsWith(QStringLiteral("block offset 10: ")));
    QVERIFY(tipOf(58).startsWith(QStringLiteral("symbols: ")));
    // An unsupported header: its format byte stands alone.
    ui.Open(vorlex::testing::WdbBuilder().Bases({1}).Build());
    QCOMPARE(tipOf(44), QStringLiteral("format: 1"));

    const std::pair<StructureShade, QString> names[] = {
        {StructureShade::kUnclaimed, "unclaimed"}, {StructureShade::kHeader, "header"},
        {StructureShade::kSymbols, "symbols"},     {StructureShade::kBlockStart, "block start"},
        {StructureShade::kRecord, "records"},      {StructureShade::kOtherRecord, "records"},
        {StructureShade::kBodyEnd, "body end"},    {StructureShade::kStop, "stop"},
    };
    for (const auto& [shade, name] : names) QCOMPARE(vorlex::ui::ShadeName(shade), name);
  }

  void theStopIsMarkedAndExplained() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexView& view = *ui.Hex().hexMemo;
    ui.Open(vorlex::testing::WdbBuilder()
                .Bases(vorlex::testing::EvenBases())
                .Symbols(u"xyz")
                .Block(3, {0x41, {0x00, 0, 0, 1}})
                .Build());
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.front().text, QStringLiteral("Invalid block start."));
    QCOMPARE(ui.messages.front().details,
             QStringLiteral("Block 3 at offset 0x00000044: start byte 0x41 is neither 0xC0 nor "
                            "0xA0"));
    main.ShowHexWindow();
    QVERIFY(main.Map().HasStop());
    QCOMPARE(main.Map().Stop()->offset, 68u);
    QCOMPARE(view.ToolTipAt(view.ByteRect(68).center()),
             QStringLiteral("offset 0x00000044 (68)\nunclaimed\nthe analysis stopped here: Block 3 "
                            "at offset 0x00000044: start byte 0x41 is neither 0xC0 nor 0xA0"));
    // The mark: a bar just before the byte's first digit.
    const QImage image = view.viewport()->grab().toImage();
    const QRect rect = view.ByteRect(68);
    QCOMPARE(image.pixelColor(rect.left(), rect.top() + 2).rgb(),
             vorlex::ui::ShadeColour(StructureShade::kStop, view.palette()).rgb());
  }

  void offsetsAreTypedInHexOrDecimal() {
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"0x1F4", 500},           {"1F4", 500}, {"#500", 500}, {" 0X1f4 ", 500}, {"0", 0},
        {"FFFFFFFF", UINT32_MAX}, {"#", {}},    {"xyz", {}},   {"-5", {}},       {"#1F4", {}},
        {"100000000", {}},        {"", {}},
    };
    for (const auto& [text, offset] : cases)
      QVERIFY2(vorlex::ui::HexWindow::ParseOffset(QString::fromLatin1(text)) == offset, text);
  }

  void ctrlGAndTheMinimapGoToAnOffset() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ui.Hex();
    vorlex::ui::HexView& view = *hex.hexMemo;
    ui.Open(vorlex::testing::SyntheticDictionary(4000));
    ui.Main().ShowHexWindow();
    hex.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hex));
    ui.AnswerNext(QStringLiteral("#1500"));
    QTest::keyClick(&hex, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(ui.lastQuestion, QStringLiteral("Go to Offset"));
    QCOMPARE(view.Caret(), view.ByteStart(1500));
    QCOMPARE(view.verticalScrollBar()->value(), 100);  // its line at the top
    ui.AnswerNext(QStringLiteral("0x3C"));
    QTest::keyClick(&hex, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(view.Caret(), view.ByteStart(60));
    // A cancelled question and an offset that cannot be read leave the caret where it is.
    QTest::keyClick(&hex, Qt::Key_G, Qt::ControlModifier);
    ui.AnswerNext(QStringLiteral("#x"));
    QTest::keyClick(&hex, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(view.Caret(), view.ByteStart(60));

    // The bar beside the dump stands for the whole file from top to bottom.
    vorlex::ui::HexMinimap& minimap = *hex.minimap;
    const int y = minimap.height() * 3 / 4;
    const std::uint32_t offset = minimap.OffsetAt(y);
    const std::size_t size = ui.Main().FileData()->size();
    QVERIFY(offset >= size * 3 / 4 - size / minimap.height() - 1 && offset <= size * 3 / 4 + 1);
    QTest::mouseClick(&minimap, Qt::LeftButton, {}, QPoint(5, y));
    QCOMPARE(view.Caret(), view.ByteStart(offset));
    QCOMPARE(minimap.OffsetAt(minimap.height() + 50), std::uint32_t(size - 1));
  }

  void theErrorBoxShowsTheDetailsOnRequest() {
    UiFixture ui;
    ui.Main().Hooks().showError = vorlex::ui::ShowErrorBox;
    QString text, detailed, before, after;
    vorlex::ui::testing::WhenModalShows<QMessageBox>([&](QMessageBox* box) {
      QVERIFY(box);
      text = box->text();
      detailed = box->detailedText();
      QAbstractButton* details = nullptr;
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole) details = button;
      QVERIFY(details);
      before = details->text();
      details->click();
      after = details->text();
      box->button(QMessageBox::Ok)->click();
    });
    ui.Open(ByteImage(30, 0));  // too short for a header
    QCOMPARE(text, QStringLiteral("Range check error."));
    QCOMPARE(detailed,
             QStringLiteral("Symbol count at offset 0x00000038: needs 2 bytes, the file ends after "
                            "0 bytes"));
    QCOMPARE(before, QStringLiteral("Show Details…"));
    QCOMPARE(after, QStringLiteral("Hide Details…"));

    // A failure to read the file has no place in it to show; its details say why in words.
    ui.Main().Hooks().showError = [&](QWidget*, const QString&, const QString& message,
                                      const QString& details) {
      text = message;
      detailed = details;
    };
    const QString written = ui.WriteFile(SmallDictionary(), QStringLiteral("b"));
    ui.ChooseNext(written + QStringLiteral(".gone"));
    ui.Main().OpenFile();
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(detailed, QStringLiteral("The folder \u201c%1\u201d holds no file named "
                                      "\u201cwdb.t9.gone\u201d")
                           .arg(QFileInfo(written).absolutePath()));
  }
};

QTEST_MAIN(HexStructureTest)
#include "HexStructureTest.moc"
