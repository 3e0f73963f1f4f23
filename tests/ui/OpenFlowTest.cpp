// The Open action: the dialog, the resets, the read, the analysis, and what a failure leaves.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "KernelFiles.h"
#include "UiFixture.h"
#include "WdbBuilder.h"
#include "common/UiHooks.h"
#include "version/ProgramVersion.h"

using vorlex::ByteImage;
using vorlex::testing::EncodeWord;
using vorlex::testing::EvenBases;
using vorlex::testing::WdbBlock;
using vorlex::testing::WdbBuilder;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;
using vorlex::ui::testing::WhenModalShows;

namespace {

// Serves both as the encoder's alphabet and as the symbol table written into the file, so the two
// must stay the same string. Words passed to Words() may use only the letters a to h.
const std::u16string kSymbols = u"abcdefgh";

// Joins the encoded records into one block body in the order given, which is also the order of the
// rows: {ace, bed} lists "ace" above "bed". The start byte keeps its default, so a caller that
// wants a bad one sets it afterwards.
WdbBlock Words(std::initializer_list<std::u16string_view> words) {
  WdbBlock block;
  for (std::u16string_view word : words) {
    const auto record = EncodeWord(word, kSymbols, EvenBases());
    block.body.insert(block.body.end(), record.begin(), record.end());
  }
  return block;
}

// Blocks 1 and 2 hold words; block 3's start byte is wrong.
ByteImage BrokenThirdBlock() {
  // The body is a properly encoded word; only the start byte differs, so the analysis has no other
  // reason to stop at this block.
  WdbBlock broken = Words({u"bad"});
  broken.startByte = 0x55;
  // The active count of 5 is free text for the info label. It need not match the four words
  // encoded here, and a distinct number shows that the label comes from this header.
  return WdbBuilder()
      .ActiveCount(5)
      .Bases(EvenBases())
      .Symbols(kSymbols)
      .Block(1, Words({u"ace", u"bed"}))
      .Block(2, Words({u"cab"}))
      .Block(3, broken)
      .Build();
}

// The symbol count asks for more symbols than the file holds.
ByteImage EndsInsideTheSymbols() {
  ByteImage image = WdbBuilder().ActiveCount(7).UnknownCount(3).Bases(EvenBases()).Build();
  // Cuts the image right after the two bytes at 56 and 57, so the symbol count is the last thing
  // that can be read. With 20 in its low byte, the read of the first symbol already runs past the
  // end.
  image.resize(58);
  image[56] = 20;  // twenty symbols, none present
  return image;
}

}  // namespace

// Each test builds its own UiFixture, so no window state passes from one to the next. An Open goes
// through ui.Open(), or through ChooseNext() followed by OpenFile() when the test needs control
// over the path the dialog returns. Errors collect in ui.messages instead of blocking on a box;
// the last two tests put the real dialog and the real error box back through the hooks.
class OpenFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void anOpenShowsTheHeaderTheLogAndTheRows() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    QVERIFY(ui.messages.empty());
    QCOMPARE(ui.lastFilter, QStringLiteral("T9 WDB Files (wdb.t9)"));
    vorlex::ui::MainWindow& main = ui.Main();
    QCOMPARE(ui.Named<QLabel>("infoLabel")->text(),
             QStringLiteral("Active words count: 12; Unknown words count: 0"));
    QCOMPARE(ui.Named<QLineEdit>("unknown1Edit")->text(), QStringLiteral("01 02 03 04 05 06 "));
    // At three characters a byte, as in the field above, 36 characters stand for twelve bytes.
    QCOMPARE(ui.Named<QLineEdit>("unknown2Edit")->text().size(), 36);
    QVERIFY(!ui.Named<QLineEdit>("symbolsEdit")->text().isEmpty());
    const QStringList log = ui.LogLines();
    QVERIFY(log.size() > 8);
    QVERIFY(log.at(0).startsWith(QStringLiteral("Symbols count: ")));
    QCOMPARE(log.at(3), QStringLiteral("Symbols: ") + ui.Named<QLineEdit>("symbolsEdit")->text());
    const int rows = main.Words().rowCount();
    QVERIFY(rows > 12);
    QCOMPARE(ui.Column(0).first(), QStringLiteral("00001"));
    QVERIFY(ui.Column(6).contains(QStringLiteral("hello")));

    // The same file again gives the same, numbered from 00001 again.
    ui.ChooseNext(ui.WriteFile(SmallDictionary()));
    main.OpenFile();
    // Equal logs prove that the second Open cleared the first one's lines; appending would have
    // doubled them.
    QCOMPARE(ui.LogLines(), log);
    QCOMPARE(main.Words().rowCount(), rows);
    QCOMPARE(ui.Column(0).first(), QStringLiteral("00001"));
  }

  void aCancelledDialogChangesNothing() {
    UiFixture ui;
    ui.Open(SmallDictionary());
    vorlex::ui::MainWindow& main = ui.Main();
    // A line that no analysis writes. Without it, an Open that wrongly cleared the log and
    // analysed the old file again would leave the same log and pass.
    ui.Log()->InsertText(QStringLiteral("typed"));
    const QStringList log = ui.LogLines();
    const QStringList numbers = ui.Column(0);
    const QString info = ui.Named<QLabel>("infoLabel")->text();
    const std::size_t imageSize = main.FileData()->size();
    main.ShowHexWindow();
    const QStringList dump = ui.HexLines();

    ui.ChooseNext(QString());
    main.OpenFile();
    // One run came from ui.Open() and one from the cancelled call. This rules out that nothing
    // changed merely because the dialog was never asked.
    QCOMPARE(ui.dialogsRun, 2);
    QCOMPARE(ui.LogLines(), log);
    QCOMPARE(ui.Column(0), numbers);
    QCOMPARE(ui.Named<QLabel>("infoLabel")->text(), info);
    QCOMPARE(main.FileData()->size(), imageSize);
    QCOMPARE(ui.HexLines(), dump);
    QVERIFY(ui.messages.empty());
  }

  // Each row describes the window after a good file was open and a second Open failed. The values
  // after << must follow the order of the addColumn calls, and the types must match them exactly,
  // because QFETCH looks each one up by name and type.
  void aFailureShowsItsMessageAndKeepsWhatWasDone_data() {
    QTest::addColumn<bool>("missing");
    QTest::addColumn<ByteImage>("image");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLines");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("imageSize");
    QTest::addColumn<QString>("hexFirstLine");

    // Nothing was read, so everything is back to empty. The dump of zero bytes is still one line,
    // holding just the offset.
    QTest::newRow("file not found")
        << true << ByteImage() << "File not found." << 0 << QStringList() << ""
        << "" << 0 << "00000000:";
    // The ten bytes stay loaded and can be dumped although the header could not be read from them,
    // so the image size is 10 while the label, log and list are empty.
    QTest::newRow("shorter than the header")
        << false << ByteImage{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << "Range check error." << 0
        << QStringList() << ""
        << "" << 10 << "00000000: 01 02 03 04 05 06 07 08 09 0A";
    const ByteImage inSymbols = EndsInsideTheSymbols();
    // The counts are read before the symbols, so the label is already filled in. The log stops
    // after three lines because the fourth, "Symbols: ", is written only once the symbols are
    // there. In the dump, 07 00 and 03 00 are the two counts, low byte first.
    QTest::newRow("ends inside the symbols")
        << false << inSymbols << "Range check error." << 3 << QStringList()
        << "Active words count: 7; Unknown words count: 3"
        << "" << 58 << "00000000: 00 00 00 00 00 00 00 00 07 00 03 00 00 00 00";
    const ByteImage broken = BrokenThirdBlock();
    // The log holds 8 lines for the header, then one offset line per block and two lines per word:
    // 1 + 2 * 2 = 5 for block 1 and 1 + 2 = 3 for block 2. The five rows are two block headers and
    // three words. An empty last column means that the first dump line is not compared.
    QTest::newRow("invalid block start") << false << broken << "Invalid block start." << 8 + 5 + 3
                                         << QStringList{"00001", "00002", "00003", "00004", "00005"}
                                         << "Active words count: 5; Unknown words count: 0"
                                         << "abcdefgh" << int(broken.size()) << "";
  }
  void aFailureShowsItsMessageAndKeepsWhatWasDone() {
    QFETCH(bool, missing);
    QFETCH(ByteImage, image);
    QFETCH(QString, message);
    QFETCH(int, logLines);
    QFETCH(QStringList, numbers);
    QFETCH(QString, info);
    QFETCH(QString, symbols);
    QFETCH(int, imageSize);
    QFETCH(QString, hexFirstLine);

    UiFixture ui;
    ui.Open(SmallDictionary());  // nothing of this file may stay as if it were the new one's
    vorlex::ui::MainWindow& main = ui.Main();
    // Fills the dump from the first file and then hides the window. A dump that survived the
    // failing Open would show up below as stale lines.
    main.ShowHexWindow();
    QVERIFY(!ui.HexLines().isEmpty());
    ui.Hex().hide();

    if (missing) {
      // The file is written, but the dialog returns its path with a suffix added, so the folder
      // exists and the name in it does not.
      ui.ChooseNext(ui.WriteFile(image, QStringLiteral("b")) + QStringLiteral(".gone"));
      main.OpenFile();
    } else {
      ui.Open(image, QStringLiteral("b"));
    }
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.front().title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(ui.messages.front().text, message);
    QCOMPARE(ui.LogLines().size(), logLines);
    QCOMPARE(ui.Column(0), numbers);
    QCOMPARE(ui.Named<QLabel>("infoLabel")->text(), info);
    // An empty label means the header was never read, so the field filled from the header must
    // have been cleared as well.
    if (info.isEmpty()) QVERIFY(ui.Named<QLineEdit>("unknown1Edit")->text().isEmpty());
    QCOMPARE(ui.Named<QLineEdit>("symbolsEdit")->text(), symbols);
    QCOMPARE(main.FileData()->size(), std::size_t(imageSize));
    QVERIFY(ui.HexLines().isEmpty());  // emptied by the Open, built again only when shown
    main.ShowHexWindow();
    if (!hexFirstLine.isEmpty()) QCOMPARE(ui.HexLines().first(), hexFirstLine);
    // A dump line holds 15 bytes, so the division rounds up: 58 bytes give 72 / 15 = 4 lines and
    // 10 bytes give 24 / 15 = 1. For 0 bytes the division gives 0, and the maximum accounts for
    // the lone offset line.
    QCOMPARE(ui.HexLines().size(), std::max(1, (imageSize + 14) / 15));
  }

  void theBlocksBeforeAFailureStayInTheLogAndTheList() {
    UiFixture ui;
    ui.Open(BrokenThirdBlock());
    const QStringList log = ui.LogLines();
    QCOMPARE(log.size(), 16);
    // The blocks begin right after the symbols: 58 bytes before them plus eight symbols of two
    // bytes each is 74, or $4A.
    QCOMPARE(log.at(7), QStringLiteral("Blocks base: $4A"));
    QVERIFY(log.at(8).startsWith(QStringLiteral("Block 1 offset: ")));
    QCOMPARE(log.at(9), QStringLiteral("   word: 00 00 24 "));  // a, c, e
    QVERIFY(log.at(13).startsWith(QStringLiteral("Block 2 offset: ")));
    // The word "bad" of block 3 is absent, because its start byte is rejected before any of its
    // records are listed.
    QCOMPARE(ui.Column(6), (QStringList{"------- Block 1 -------", "ace", "bed",
                                        "------- Block 2 -------", "cab"}));
  }

  // The kernel's files stand in for files that change while they are read: /sys's bring fewer
  // bytes than their size, /proc's more.
  void aFileThatChangesWhileItIsReadListsNothingAndTheDetailsSayWhy() {
    const std::filesystem::path shrinking = vorlex::testing::ShrinkingKernelFile();
    const std::filesystem::path growing = vorlex::testing::GrowingKernelFile();
    // An empty path means the helper found no suitable file on this system, so the test is skipped
    // rather than failed.
    if (shrinking.empty() || growing.empty()) QSKIP("no kernel files");
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    // Loads a good dictionary first, so the empty list, log and image checked below must come from
    // a reset and not from a fresh window.
    ui.Open(SmallDictionary());
    ui.ChooseNext(QString::fromStdString(shrinking.string()));
    main.OpenFile();
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.back().text, QStringLiteral("The file changed while it was being read."));
    // The expected numbers are taken from the file itself, since its size and content depend on
    // the running kernel.
    QCOMPARE(ui.messages.back().details,
             QStringLiteral("The file shrank while it was read: it had %1 bytes when the read "
                            "began, and %2 arrived")
                 .arg(std::filesystem::file_size(shrinking))
                 .arg(vorlex::testing::BytesRead(shrinking)));
    QCOMPARE(main.Words().rowCount(), 0);
    QVERIFY(ui.LogLines().isEmpty());
    QCOMPARE(main.FileData()->size(), std::size_t{0});

    ui.ChooseNext(QString::fromStdString(growing.string()));
    main.OpenFile();
    QCOMPARE(ui.messages.size(), std::size_t{2});
    // The reported size of 0 decides how much is kept, so the image is empty and the analysis
    // fails as for any file that is too short. Only the details tell that the file grew. The byte
    // count is left out of the comparison below because it varies.
    QCOMPARE(ui.messages.back().text, QStringLiteral("Range check error."));
    QVERIFY2(ui.messages.back().details.startsWith(
                 QStringLiteral("The file grew while it was read: it had 0 bytes when the read "
                                "began, and at least ")),
             qPrintable(ui.messages.back().details));
    QCOMPARE(main.Words().rowCount(), 0);
    QCOMPARE(main.FileData()->size(), std::size_t{0});
  }

  void aU0000SymbolDoesNotCutTheSymbolText() {
    UiFixture ui;
    // The explicit length is needed: built from the pointer alone, the string would end at the
    // U+0000 and hold just "ab".
    const std::u16string symbols(u"ab\0cd", 5);
    WdbBlock block;
    block.body = EncodeWord(u"ab", symbols, EvenBases());
    ui.Open(WdbBuilder().Bases(EvenBases()).Symbols(symbols).Block(1, block).Build());
    QVERIFY(ui.messages.empty());
    const QString full = QString::fromStdU16String(symbols);
    QCOMPARE(ui.Named<QLineEdit>("symbolsEdit")->text(), full);
    QCOMPARE(ui.LogLines().at(3), QStringLiteral("Symbols: ") + full);
    // Row 0 is the block's header row, so the first word is at index 1.
    QCOMPARE(ui.Column(6).at(1), QStringLiteral("ab"));
    // The symbols after the U+0000 decode too.
    WdbBlock after;
    // "d" and "c" are symbols 4 and 3, both behind the U+0000 at index 2, so a table cut there
    // could not decode them.
    after.body = EncodeWord(u"dc", symbols, EvenBases());
    ui.Open(WdbBuilder().Bases(EvenBases()).Symbols(symbols).Block(1, after).Build());
    QVERIFY(ui.messages.empty());
    QCOMPARE(ui.Column(6).at(1), QStringLiteral("dc"));
  }

  void theSymbolsFieldShowsMoreSymbolsThanALineEditsDefaultLimit() {
    UiFixture ui;
    // QLineEdit cuts its text at 32767 characters unless its limit is raised; 40000 symbols lie
    // well beyond that. No block is needed, as the field depends on the header alone.
    const std::u16string symbols(40000, u'q');
    ui.Open(WdbBuilder().Bases(EvenBases()).Symbols(symbols).Build());
    const auto* field = ui.Main().findChild<QLineEdit*>(QStringLiteral("symbolsEdit"));
    QVERIFY(field);
    QCOMPARE(field->text(), QString::fromStdU16String(symbols));
  }

  void anOpenResetsTheViewsOnceInsteadOfRowByRow() {
    UiFixture ui;
    // The spies must be attached before the Open to see its signals. Attached views redo their
    // layout at each rowsInserted, so a single reset keeps the cost of a large dictionary down.
    QSignalSpy inserted(&ui.Main().Words(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&ui.Main().Words(), &QAbstractItemModel::modelReset);
    ui.Open(SmallDictionary());
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 1);
  }

  void theRealDialogListsDictionaryFilesFirstThenAllFiles() {
    UiFixture ui;
    vorlex::ui::MainWindow& main = ui.Main();
    main.Hooks().chooseFile = vorlex::ui::RunOpenDialog;
    const QString file = ui.WriteFile(SmallDictionary());
    QStringList filters;
    QString selected;
    // Must be set up before OpenFile(), which does not return while the modal dialog is open. The
    // callback copies what the test needs and then closes the dialog, which lets OpenFile() go on.
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      selected = dialog->selectedNameFilter();
      dialog->reject();
    });
    main.OpenFile();
    QCOMPARE(filters, (QStringList{QStringLiteral("T9 WDB Files (wdb.t9)"),
                                   QStringLiteral("All files (*)")}));
    QCOMPARE(selected, QStringLiteral("T9 WDB Files (wdb.t9)"));
    QCOMPARE(main.Words().rowCount(), 0);
    QVERIFY(ui.LogLines().isEmpty());

    QStringList chosen;
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
      // The dialog starts wherever its saved history points, and it lists a folder on another
      // thread: show it the file's folder and type the name, as a user does.
      const QFileInfo info(file);
      dialog->setDirectory(info.absolutePath());
      auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(nameEdit != nullptr);
      nameEdit->setText(info.fileName());
      // Accepted as the Open button does, without the dialog's own check that the file exists,
      // which reads its folder on another thread and may answer before it has.
      static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
      chosen = dialog->selectedFiles();
    });
    main.OpenFile();
    QCOMPARE(chosen, QStringList{file});
    QVERIFY(main.Words().rowCount() > 12);
    QVERIFY(ui.messages.empty());
  }

  void theRealErrorBoxCarriesTheTitleAndOneOkButton() {
    UiFixture ui;
    ui.Main().Hooks().showError = vorlex::ui::ShowErrorBox;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Copies the box's properties before the click, because the click closes it and the box may
    // not outlive the Open call below.
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      box->button(QMessageBox::Ok)->click();
    });
    ui.Open(ByteImage{1, 2, 3});
    QCOMPARE(title, QStringLiteral("Vorlex v" VORLEX_VERSION));
    QCOMPARE(text, QStringLiteral("Range check error."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The program goes on: the next Open works.
    ui.Open(SmallDictionary());
    QVERIFY(ui.Main().Words().rowCount() > 12);
  }
};

QTEST_MAIN(OpenFlowTest)
#include "OpenFlowTest.moc"
