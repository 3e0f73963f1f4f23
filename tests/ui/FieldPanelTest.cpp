// The field panel beside the dump, the data inspector under it, Go to offset from either window
// and the header panel's fields: fields and bytes select each other both ways, the inspector
// follows the caret, offsets that cannot be gone to are told, a failed Open lists its stop.

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "UiFixture.h"
#include "WdbBuilder.h"
#include "WdbDictionary.h"
#include "text/TextFormat.h"

using vorlex::ByteImage;
using vorlex::ui::testing::UiFixture;

namespace {

// Blocks base 64. Block 1 at 64: the record 01 00 00 | 00 01 ("ab") at 65, 0xFF at 70; block 2
// at 71: the record 00 05 00 | 02 ("c") at 72, 0xFF at 76; blocks 3 to 10 empty from 77 on.
ByteImage TwoRecords() {
  return vorlex::testing::WdbBuilder()
      .Unknown1({1, 2, 3, 4, 5, 6})
      .Bases({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33})
      .Symbols(u"abc")
      .Block(1, {0xC0, {0x01, 0x00, 0x00, 0x00, 0x01}})
      .Block(2, {0xA0, {0x00, 0x05, 0x00, 0x02}})
      .Build();
}

// The hex digits of the hex view's selection, without labels, blanks and line breaks.
QString SelectedDigits(const vorlex::ui::HexView& view) {
  QString text = view.SelectedText();
  text.remove(QRegularExpression(QStringLiteral("\n[0-9A-F]{8}:")));
  text.remove(QLatin1Char(' '));
  return text;
}

// An item's captions from the top of the tree down to it: "block 1 / record 1 / symbol 1".
QString PathOf(const QModelIndex& index) {
  QString path;
  for (QModelIndex at = index; at.isValid(); at = at.parent())
    path = at.data().toString() + (path.isEmpty() ? QString() : QStringLiteral(" / ") + path);
  return path;
}

// Opens `image`, shows the hex view and its field panel.
vorlex::ui::HexWindow& ShowPanelOf(UiFixture& ui, const ByteImage& image) {
  ui.Open(image);
  ui.Main().ShowHexWindow();
  ui.Hex().ShowFieldPanel(true);
  return ui.Hex();
}

QStringList InspectorLines(const QTreeWidget& inspector) {
  QStringList lines;
  for (int i = 0; i < inspector.topLevelItemCount(); ++i)
    lines << inspector.topLevelItem(i)->text(0) + QLatin1Char('=') +
                 inspector.topLevelItem(i)->text(1);
  return lines;
}

}  // namespace

class FieldPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void thePanelIsHiddenAtRestAndListsTheFieldsWhenAskedFor() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ui.Hex();
    ui.Open(TwoRecords());
    ui.Main().ShowHexWindow();
    QVERIFY(hex.fieldPanel->isHidden());
    const int width = hex.width();
    hex.fieldsAction->trigger();
    QVERIFY(hex.fieldPanel->isVisible());
    QVERIFY(hex.width() > width);
    QAbstractItemModel& model = *hex.fieldPanel->tree()->model();
    QCOMPARE(model.rowCount(), 28 + 10);
    const auto cells = [&model](int row) {
      QStringList texts;
      for (int column = 0; column < 4; ++column)
        texts << model.index(row, column).data().toString();
      return texts;
    };
    QCOMPARE(cells(0), (QStringList{"unknown 1", "00000002", "6", "1 2 3 4 5 6"}));
    QCOMPARE(cells(5), (QStringList{"block offset 2", "0000001A", "2", "7 → 71"}));
    QCOMPARE(cells(27), (QStringList{"symbols", "0000003A", "6", "abc"}));
    QCOMPARE(cells(28), (QStringList{"block 1", "00000040", "7", "records: 1"}));
    // A record's parts: header byte, x, len, data length, unknown bytes, then each symbol.
    const QModelIndex record = model.index(0, 0, model.index(28, 0));
    QCOMPARE(record.data().toString(), QStringLiteral("record 1"));
    QCOMPARE(model.index(0, 3, model.index(28, 0)).data().toString(), QStringLiteral("ab"));
    QCOMPARE(model.rowCount(record), 7);
    QCOMPARE(model.index(5, 3, record).data().toString(), QStringLiteral("1 → a"));
    QCOMPARE(model.index(6, 3, record).data().toString(), QStringLiteral("2 → b"));

    hex.fieldsAction->trigger();
    QVERIFY(hex.fieldPanel->isHidden());
    QCOMPARE(hex.width(), width);
  }

  void fieldsAndBytesSelectEachOther() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ShowPanelOf(ui, TwoRecords());
    vorlex::ui::HexView& view = *hex.hexMemo;
    QTreeView& tree = *hex.fieldPanel->tree();
    QAbstractItemModel& model = *tree.model();

    // An item chosen in the tree selects its bytes.
    tree.setCurrentIndex(model.index(5, 0));
    QCOMPARE(SelectedDigits(view), QStringLiteral("0700"));
    const QModelIndex block2 = model.index(29, 0);
    tree.setCurrentIndex(model.index(0, 0, block2));
    QCOMPARE(SelectedDigits(view), QStringLiteral("00050002"));
    QCOMPARE(PathOf(tree.currentIndex()), QStringLiteral("block 2 / record 1"));
    tree.setCurrentIndex(block2);
    QCOMPARE(SelectedDigits(view), QStringLiteral("A000050002FF"));

    // The caret picks the most particular item that holds its byte.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {3, "unknown 1"},
        {57, "symbol count"},
        {64, "block 1"},
        {65, "block 1 / record 1 / header byte"},
        {66, "block 1 / record 1 / unknown bytes"},
        {68, "block 1 / record 1 / symbol 1"},
        {69, "block 1 / record 1 / data length"},
        {70, "block 1"},
        {75, "block 2 / record 1 / symbol 1"},
    };
    for (const auto& [offset, path] : cases) {
      view.SetCaret(view.ByteStart(offset));
      QCOMPARE(PathOf(tree.currentIndex()), QString::fromUtf8(path));
    }
    // A click too; a byte of no field leaves no item current.
    view.verticalScrollBar()->setValue(0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.ByteRect(9).center());
    QCOMPARE(PathOf(tree.currentIndex()), QStringLiteral("active count"));
    view.SetCaret(view.ByteStart(0));
    QVERIFY(!tree.currentIndex().isValid());
  }

  void theInspectorReadsTheBytesAtTheCaret() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ShowPanelOf(ui, TwoRecords());
    vorlex::ui::HexView& view = *hex.hexMemo;
    const QTreeWidget& inspector = *hex.fieldPanel->inspector();
    // The symbol count 03 00, then the first symbol 61 00.
    view.SetCaret(view.ByteStart(56));
    QCOMPARE(InspectorLines(inspector),
             (QStringList{"u8=3", "i8=3", "u16, little-endian=3", "u16, big-endian=768",
                          "u32, little-endian=6356995", "u32, big-endian=50356480",
                          "UTF-16LE character=U+0003", "symbol=c U+0063"}));
    // The file's last byte: only what one byte holds.
    const auto last = static_cast<std::uint32_t>(ui.Main().FileData()->size() - 1);
    view.SetCaret(view.ByteStart(last));
    QCOMPARE(InspectorLines(inspector), (QStringList{"u8=255", "i8=-1"}));
  }

  void aFailedOpenListsWhatWasReadAndTheStop() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex =
        ShowPanelOf(ui, vorlex::testing::WdbBuilder()
                            .Bases(vorlex::testing::EvenBases())
                            .Symbols(u"xyz")
                            .Block(4, {0xC0, {0x00, 0x00, 0x00, 0x01, 0xC1, 0x00, 0x00}})
                            .Build());
    QTreeView& tree = *hex.fieldPanel->tree();
    QAbstractItemModel& model = *tree.model();
    // The header's 28 fields, blocks 1 to 4, the stop.
    QCOMPARE(model.rowCount(), 28 + 4 + 1);
    QCOMPARE(model.index(31, 0).data().toString(), QStringLiteral("block 4"));
    QCOMPARE(model.rowCount(model.index(31, 0)), 1);
    const QModelIndex stop = model.index(32, 0);
    QCOMPARE(stop.data().toString(), QStringLiteral("the analysis stopped here"));
    QCOMPARE(model.index(32, 3).data().toString(),
             QStringLiteral("Block 4, record 2 at offset 0x0000004B: the record header byte 0xC1 "
                            "gives no data length"));
    tree.setCurrentIndex(stop);
    QCOMPARE(hex.hexMemo->CaretByte(), std::optional<std::uint32_t>(75));
  }

  void goToOffsetSelectsTheByteOrSaysWhyNot() {
    UiFixture ui;
    vorlex::ui::HexWindow& hex = ui.Hex();
    vorlex::ui::HexView& view = *hex.hexMemo;
    ui.Open(vorlex::testing::SyntheticDictionary(4000));
    const auto size = static_cast<std::uint32_t>(ui.Main().FileData()->size());
    QVERIFY(hex.isHidden());
    // From the main window: the hex view comes up, the byte selected and in view.
    ui.AnswerNext(QStringLiteral("#1500"));
    ui.Named<QAction>("goToOffsetAction")->trigger();
    QVERIFY(hex.isVisible());
    QCOMPARE(ui.lastQuestion, QStringLiteral("Go to Offset"));
    QCOMPARE(view.Caret(), view.ByteStart(1500));
    QCOMPARE(SelectedDigits(view).size(), 2);
    QVERIFY(!view.ByteRect(1500).isEmpty());
    QVERIFY(ui.messages.empty());

    const std::pair<const char*, QString> refused[] = {
        {"zz", QStringLiteral("“zz” is not an offset: type it in hex (0x1F4 or 1F4) or in decimal "
                              "after # (#500).")},
        {"FFFFFF", QStringLiteral("Offset 0x00FFFFFF (16777215) is past the end of the file: "
                                  "its last byte is at 0x%1 (%2).")
                       .arg(QString::fromLatin1(vorlex::HexNumber(size - 1, 8)))
                       .arg(size - 1)},
    };
    for (const auto& [text, message] : refused) {
      ui.AnswerNext(QString::fromLatin1(text));
      hex.goToAction->trigger();
      QCOMPARE(ui.messages.size(), std::size_t{1});
      QCOMPARE(ui.messages.back().text, message);
      ui.messages.clear();
      QCOMPARE(view.Caret(), view.ByteStart(1500));
    }
    ui.AnswerNext(QStringLiteral("0x%1").arg(size - 1, 0, 16));
    hex.goToAction->trigger();
    QCOMPARE(view.Caret(), view.ByteStart(size - 1));
    QVERIFY(ui.messages.empty());
  }

  void aHeaderFieldsClickShowsItsBytes() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    vorlex::ui::HexWindow& hex = ui.Hex();
    ui.Open(TwoRecords());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const std::pair<const char*, const char*> fields[] = {
        {"unknown1Edit", "010203040506"},
        {"unknown2Edit", "000000000000000000000000"},
        {"symbolsEdit", "610062006300"},
    };
    for (const auto& [name, digits] : fields) {
      auto* edit = ui.Named<QLineEdit>(name);
      QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
      QVERIFY(hex.isVisible());
      QCOMPARE(SelectedDigits(*hex.hexMemo), QString::fromLatin1(digits));
    }
    QVERIFY(hex.fieldPanel->isHidden());
  }
};

QTEST_MAIN(FieldPanelTest)
#include "FieldPanelTest.moc"
