// The recent files: kept in a settings file between runs, listed by the Open button's context
// menu and Ctrl+Shift+O, the open dialog starting in the last file's folder; entries that have
// gone and settings files that cannot be read or written.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "UiFixture.h"
#include "main/RecentFiles.h"
#include "version/ProgramVersion.h"

using vorlex::ui::RecentFiles;
using vorlex::ui::testing::SmallDictionary;
using vorlex::ui::testing::UiFixture;

namespace {

// The recent-files menu's entries as the user sees them, after it was filled for showing.
QStringList MenuEntries(UiFixture& ui) {
  auto* menu = ui.Named<QMenu>("recentMenu");
  QMetaObject::invokeMethod(menu, "aboutToShow");
  QStringList entries;
  for (const QAction* action : menu->actions()) entries << action->text();
  return entries;
}

// Writes a dictionary as <root>/<folder>/wdb.t9, outside the fixture's own folder, so that it
// outlives the fixture.
QString WriteDictionary(const QString& root, const QString& folder) {
  QDir(root).mkpath(folder);
  const QString name = root + QLatin1Char('/') + folder + QStringLiteral("/wdb.t9");
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return {};
  const vorlex::ByteImage image = SmallDictionary();
  file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
  return name;
}

QAction* MenuEntry(UiFixture& ui, int index) {
  MenuEntries(ui);
  return ui.Named<QMenu>("recentMenu")->actions().at(index);
}

}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void theListAndTheLastFolderSurviveARestart() {
    QTemporaryDir settings;
    const QString file = settings.filePath(QStringLiteral("vorlex.ini"));
    QString phoneA;
    {
      UiFixture ui(file);
      QCOMPARE(MenuEntries(ui), QStringList{QStringLiteral("No recent files")});
      ui.Main().OpenFile();
      QVERIFY(ui.lastFolder.isEmpty());  // nothing opened yet: the dialog's own choice
      phoneA = WriteDictionary(settings.path(), QStringLiteral("phoneA"));
      for (const QString& name :
           {phoneA, WriteDictionary(settings.path(), QStringLiteral("phoneB")), phoneA}) {
        ui.ChooseNext(name);  // phoneA again moves to the top and is listed once
        ui.Main().OpenFile();
      }
      QCOMPARE(MenuEntries(ui), (QStringList{QStringLiteral("&1 wdb.t9 (phoneA)"),
                                             QStringLiteral("&2 wdb.t9 (phoneB)")}));
      QCOMPARE(MenuEntry(ui, 0)->toolTip(), QDir::toNativeSeparators(phoneA));
      ui.Main().OpenFile();
      QCOMPARE(ui.lastFolder, QFileInfo(phoneA).absolutePath());
    }
    UiFixture restarted(file);
    QCOMPARE(MenuEntries(restarted), (QStringList{QStringLiteral("&1 wdb.t9 (phoneA)"),
                                                  QStringLiteral("&2 wdb.t9 (phoneB)")}));
    restarted.Main().OpenFile();
    QCOMPARE(restarted.lastFolder, QFileInfo(phoneA).absolutePath());
    // Choosing an entry opens it.
    MenuEntry(restarted, 1)->trigger();
    QCOMPARE(restarted.Main().windowTitle(),
             QStringLiteral("Vorlex v" VORLEX_VERSION " \u2014 wdb.t9 (phoneB)"));
    QVERIFY(restarted.Main().Words().rowCount() > 0);
  }

  void theListKeepsTheTenNewest() {
    UiFixture ui;
    for (int i = 0; i < 12; ++i) ui.Open(SmallDictionary(), QStringLiteral("p%1").arg(i));
    const QStringList entries = MenuEntries(ui);
    QCOMPARE(entries.size(), RecentFiles::kMaxCount);
    QCOMPARE(entries.first(), QStringLiteral("&1 wdb.t9 (p11)"));
    QCOMPARE(entries.last(), QStringLiteral("&0 wdb.t9 (p2)"));
  }

  // An entry whose file has gone is taken off the list with a message that says why; the
  // window keeps what it shows.
  void anEntryThatHasGoneIsRemovedWithAMessage_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("details");
    QTest::newRow("vanished") << "remove"
                              << "holds no file named \u201cwdb.t9\u201d";
    QTest::newRow("now a folder") << "folder"
                                  << "is a folder, not a file";
    if (::geteuid() != 0)  // root reads every file
      QTest::newRow("no read rights") << "lock"
                                      << "You may not read";
  }
  void anEntryThatHasGoneIsRemovedWithAMessage() {
    QFETCH(QString, change);
    QFETCH(QString, details);
    UiFixture ui;
    ui.Open(SmallDictionary(), QStringLiteral("gone"));
    const QString gone = ui.Main().ExaminedFile();
    ui.Open(SmallDictionary(), QStringLiteral("kept"));
    const QString caption = ui.Main().windowTitle();
    QFile::remove(gone);
    if (change == QLatin1String("folder")) QDir().mkpath(gone);
    if (change == QLatin1String("lock")) {
      ui.WriteFile(SmallDictionary(), QStringLiteral("gone"));
      QFile::setPermissions(gone, {});
    }

    MenuEntry(ui, 1)->trigger();
    QCOMPARE(ui.messages.size(), std::size_t{1});
    QCOMPARE(ui.messages.back().text,
             QDir::toNativeSeparators(gone) +
                 QStringLiteral(" can no longer be opened; it was taken off the recent files."));
    QVERIFY2(ui.messages.back().details.contains(details), qPrintable(ui.messages.back().details));
    QCOMPARE(MenuEntries(ui), QStringList{QStringLiteral("&1 wdb.t9 (kept)")});
    QCOMPARE(ui.Main().windowTitle(), caption);
  }

  // A settings file that cannot be read gives an empty list; one that cannot be written keeps
  // the list for this run. Neither says a word: the user asked to open a file, not to save.
  void aBrokenSettingsFileGivesTheDefaultsQuietly_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("writable");
    QTest::newRow("binary garbage") << QByteArray("\x00\xff[recent\n=\x01files", 16) << true;
    QTest::newRow("wrong types") << QByteArray(
                                        "[recent]\nfiles=@Variant(\\0\\0\\0\\x7f)\n"
                                        "lastFolder=relative/folder\n")
                                 << true;
    QTest::newRow("relative and empty names")
        << QByteArray("[recent]\nfiles=a/wdb.t9, , \"\"\n") << true;
    QTest::newRow("unwritable folder") << QByteArray() << false;
  }
  void aBrokenSettingsFileGivesTheDefaultsQuietly() {
    QFETCH(QByteArray, content);
    QFETCH(bool, writable);
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("vorlex.ini"));
    if (writable) {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(content);
    } else {
      file = QStringLiteral("/proc/vorlex-no-such-folder/vorlex.ini");
    }
    UiFixture ui(file);
    QCOMPARE(MenuEntries(ui), QStringList{QStringLiteral("No recent files")});
    ui.Main().OpenFile();
    QVERIFY(ui.lastFolder.isEmpty());
    ui.Open(SmallDictionary(), QStringLiteral("phoneA"));
    QVERIFY(ui.messages.empty());
    QCOMPARE(MenuEntries(ui), QStringList{QStringLiteral("&1 wdb.t9 (phoneA)")});
    RecentFiles reread(file);
    QCOMPARE(reread.Files().size(), writable ? 1 : 0);
    if (!writable) {
      RecentFiles failing(file);
      failing.Add(ui.Main().ExaminedFile());
      QVERIFY(!failing.SaveError().isEmpty());
    }
  }

  void ctrlShiftOShowsTheMenuUnderTheOpenButton() {
    UiFixture ui;
    ui.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&ui.Main()));
    ui.Open(SmallDictionary(), QStringLiteral("phoneA"));
    QTest::keyClick(&ui.Main(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    auto* menu = ui.Named<QMenu>("recentMenu");
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("&1 wdb.t9 (phoneA)"));
    menu->hide();
    QCOMPARE(ui.dialogsRun, 1);  // only the Open above ran the dialog
  }
};

QTEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
