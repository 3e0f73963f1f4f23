// The About window: its layout and texts, where it opens, what has the focus, how Esc closes
// it, and its links.

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "about/AboutWindow.h"
#include "about/ShowAbout.h"
#include "text/Translate.h"

namespace vorlex::ui {

namespace {

QListWidget* Thanks(QWidget& about) {
  return about.findChild<QListWidget*>(QStringLiteral("creditsList"));
}

QLabel* AboutText(QWidget& about) {
  return about.findChild<QLabel*>(QStringLiteral("noticeLabel"));
}

// Runs `whileOpen` as soon as the modal About window is up, then presses Esc on whatever has
// the focus. A window that does not close gets closed after a while, so a fault fails the test
// instead of hanging it; the result tells which happened.
constexpr int kClosedByFallback = 42;

void WhileModal(const std::function<void(AboutWindow&)>& whileOpen) {
  QTimer::singleShot(0, [whileOpen] {
    auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
    if (about == nullptr) return;
    whileOpen(*about);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : about;
    QTest::keyClick(target, Qt::Key_Escape);
  });
}

// Places a window so that its outer rectangle, frame included, is `frame`.
void SetFrameGeometry(QWidget& window, const QRect& frame) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  const QSize border(outer.width() - inner.width(), outer.height() - inner.height());
  window.resize(frame.size() - border);
  window.move(frame.topLeft());
}

void CloseAfterAWhile(AboutWindow& about) {
  QTimer::singleShot(3000, &about, [&about] {
    if (about.isVisible()) about.done(kClosedByFallback);
  });
}

// Records the links the window hands to the desktop, which answers `succeeds`.
struct LinkRecorder {
  QStringList opened;
  bool succeeds = true;
  AboutWindow::LinkOpener Opener() {
    return [this](const QUrl& url) {
      opened << url.toString();
      return succeeds;
    };
  }
};

// Clicks along the middle of `row` and returns the targets opened, with the x positions that
// opened them.
QList<QPair<int, QString>> ClickAlongRow(QListWidget& list, int row, LinkRecorder& links) {
  QList<QPair<int, QString>> hits;
  const QRect rect = list.visualItemRect(list.item(row));
  for (int x = rect.left() + 1; x < rect.right(); x += 2) {
    const qsizetype before = links.opened.size();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
    if (links.opened.size() > before) hits << qMakePair(x, links.opened.last());
  }
  return hits;
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void laysOutTheWindow();
  void showsTheCredits();
  void translatesItsTextsAtCreation();
  void centresOverTheMainWindow_data();
  void centresOverTheMainWindow();
  void eachOpeningStartsAfresh();
  void escClosesWhateverHasTheFocus_data();
  void escClosesWhateverHasTheFocus();
  void otherKeysReachTheCreditsList();
  void clickOnALinkSelectsTheLineAndOpensIt();
  void clickBesideALinkOnlySelects();
  void mailLinkOfTheAboutText();
  void linkTheDesktopCannotOpenIsIgnored();
  void linksGoToTheDesktopsHandler();

 private:
  std::unique_ptr<QWidget> main_;
};

void AboutWindowTest::init() {
  main_ = std::make_unique<QWidget>();
  main_->show();
  QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  SetFrameGeometry(*main_, QRect(100, 120, 832, 575));
}

void AboutWindowTest::cleanup() {
  main_.reset();
}

void AboutWindowTest::laysOutTheWindow() {
  AboutWindow about(main_.get());
  about.show();
  QCOMPARE(about.size(), QSize(551, 205));
  QCOMPARE(about.minimumSize(), about.maximumSize());  // no resizing
  QCOMPARE(about.windowTitle(), QStringLiteral("About Vorlex"));
  const Qt::WindowFlags flags = about.windowFlags();
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

  // The About text across the top at the height its text needs; the credits list below it,
  // 7 pixels inside the rest of the window on every side.
  QLabel* label = AboutText(about);
  QListWidget* list = Thanks(about);
  QCOMPARE(label->geometry().topLeft(), QPoint(0, 0));
  QCOMPARE(label->width(), 551);
  QCOMPARE(label->height(), label->heightForWidth(551));
  const QRect listRect(list->mapTo(&about, QPoint(0, 0)), list->size());
  QCOMPARE(listRect.left(), 7);
  QCOMPARE(listRect.right(), 551 - 1 - 7);
  QCOMPARE(listRect.top(), label->height() + 7);
  QCOMPARE(listRect.bottom(), 205 - 1 - 7);
  QCOMPARE(label->font().pixelSize(), 12);
  QCOMPARE(list->font().pixelSize(), 11);
}

void AboutWindowTest::showsTheCredits() {
  AboutWindow about(main_.get());
  QListWidget* list = Thanks(about);
  QCOMPARE(list->count(), 7);
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  QVERIFY(lines[0].startsWith(u"<align=center><b>"));
  QVERIFY(lines[1].startsWith(u"<b>") && !lines[1].contains(u"align"));
  QCOMPARE(lines[3], lines[6]);
  QVERIFY(lines[3].contains(u"<b>----"));
  QVERIFY(lines[4].contains(u"<a href=https://"));
  QVERIFY(lines[5].contains(u"<a href=https://"));

  const QString text = AboutText(about)->text();
  // The link to the shortcuts page, centred, above the notice.
  QVERIFY(text.contains(u"<div align=\"center\"><a href=\"vorlex:shortcuts\">"));
  QVERIFY(text.indexOf(u"vorlex:shortcuts") < text.indexOf(u"Vorlex shows"));
  QVERIFY(text.contains(u"<a href=\"mailto:"));
}

void AboutWindowTest::translatesItsTextsAtCreation() {
  qputenv("LANGUAGE", "ru");
  InitTranslation(VORLEX_LOCALE_DIR);
  {
    AboutWindow about(main_.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе Vorlex"));
    QVERIFY(AboutText(about)->text().contains(u"Vorlex показывает"));
    QCOMPARE(Thanks(about)->item(0)->text(),
             QStringLiteral("<align=center><b>Благодарности</b></align>"));
  }
  // Russian asked for, but no catalogue where the program looks: the texts stay as written.
  const QTemporaryDir noCatalogues;
  InitTranslation(noCatalogues.path().toStdString());
  AboutWindow about(main_.get());
  QCOMPARE(about.windowTitle(), QStringLiteral("About Vorlex"));
  QCOMPARE(Thanks(about)->item(0)->text(), QStringLiteral("<align=center><b>Credits</b></align>"));
  qunsetenv("LANGUAGE");
}

// Outer sizes count: the test platform draws a 2-pixel frame, so the About window is 555 x 209
// outside.
void AboutWindowTest::centresOverTheMainWindow_data() {
  QTest::addColumn<QRect>("mainWindow");
  QTest::addColumn<QPoint>("expected");
  QTest::newRow("inside the desktop") << QRect(100, 120, 832, 575) << QPoint(238, 303);
  // (400 - 555) / 2 and (100 - 209) / 2 round toward zero: -77 and -54.
  QTest::newRow("main window smaller") << QRect(500, 500, 400, 100) << QPoint(423, 446);
  QTest::newRow("left of the desktop") << QRect(-300, 50, 832, 575) << QPoint(0, 233);
  QTest::newRow("above the desktop") << QRect(40, -400, 832, 575) << QPoint(178, 0);
}

void AboutWindowTest::centresOverTheMainWindow() {
  QFETCH(QRect, mainWindow);
  QFETCH(QPoint, expected);
  SetFrameGeometry(*main_, mainWindow);
  QCOMPARE(main_->frameGeometry(), mainWindow);
  AboutWindow about(main_.get());
  about.show();
  QCOMPARE(about.frameGeometry().size(), QSize(555, 209));
  QCOMPARE(about.frameGeometry().topLeft(), expected);
}

void AboutWindowTest::eachOpeningStartsAfresh() {
  struct Seen {
    QPoint position;
    bool listFocused = false;
    int currentRow = -1;
    bool firstSelected = false;
  };
  QList<Seen> seen;
  const auto record = [&seen](AboutWindow& about) {
    QListWidget* list = Thanks(about);
    seen << Seen{about.pos(), about.focusWidget() == list, list->currentRow(),
                 list->item(0)->isSelected()};
    list->setCurrentRow(4);  // left selected when the window closes
  };

  WhileModal(record);
  ShowAboutWindow(main_.get());
  SetFrameGeometry(*main_, QRect(-600, 300, 832, 575));
  WhileModal(record);
  ShowAboutWindow(main_.get());

  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen[0].position, QPoint(238, 303));
  QCOMPARE(seen[1].position, QPoint(0, 483));
  for (const Seen& opening : seen) {
    QVERIFY(opening.listFocused);
    QCOMPARE(opening.currentRow, 0);
    QVERIFY(opening.firstSelected);
  }
  QVERIFY(main_->findChildren<AboutWindow*>().isEmpty());  // freed after each closing
}

void AboutWindowTest::escClosesWhateverHasTheFocus_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("credits list") << "creditsList" << Qt::KeyboardModifiers();
  QTest::newRow("about text") << "noticeLabel" << Qt::KeyboardModifiers();
  QTest::newRow("panel") << "creditsFrame" << Qt::KeyboardModifiers();
  QTest::newRow("window") << "aboutWindow" << Qt::KeyboardModifiers();
  QTest::newRow("with shift") << "creditsList" << Qt::KeyboardModifiers(Qt::ShiftModifier);
  QTest::newRow("with ctrl and alt")
      << "creditsList" << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
}

void AboutWindowTest::escClosesWhateverHasTheFocus() {
  QFETCH(QString, focus);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  AboutWindow about(main_.get());
  CloseAfterAWhile(about);
  QTimer::singleShot(0, &about, [&] {
    QWidget* target = focus == about.objectName() ? &about : about.findChild<QWidget*>(focus);
    if (target != &about) target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape, modifiers);
  });
  QCOMPARE(about.exec(), int(QDialog::Rejected));
}

void AboutWindowTest::otherKeysReachTheCreditsList() {
  AboutWindow about(main_.get());
  CloseAfterAWhile(about);
  int rowAfterDown = -1;
  bool stillOpen = false;
  QTimer::singleShot(0, &about, [&] {
    QListWidget* list = Thanks(about);
    QTest::keyClick(list, Qt::Key_Down);
    rowAfterDown = list->currentRow();
    stillOpen = about.isVisible();
    QTest::keyClick(list, Qt::Key_Escape);
  });
  QCOMPARE(about.exec(), int(QDialog::Rejected));
  QCOMPARE(rowAfterDown, 1);
  QVERIFY(stillOpen);
}

void AboutWindowTest::clickOnALinkSelectsTheLineAndOpensIt() {
  AboutWindow about(main_.get());
  LinkRecorder links;
  about.SetLinkOpener(links.Opener());
  about.show();
  QListWidget* list = Thanks(about);

  for (int row : {4, 5}) {
    const QList<QPair<int, QString>> hits = ClickAlongRow(*list, row, links);
    QVERIFY(!hits.isEmpty());
    QCOMPARE(list->currentRow(), row);
    for (const auto& hit : hits) QVERIFY(hit.second.startsWith(u"https://"));
    // The line is centred: its link spans the middle of the list.
    const int middle = list->viewport()->width() / 2;
    QVERIFY(hits.first().first < middle && hits.last().first > middle);
  }
  QCOMPARE(links.opened.first(), QStringLiteral("https://www.qt.io/"));
  QCOMPARE(links.opened.last(), QStringLiteral("https://www.gnu.org/software/gettext/"));
}

void AboutWindowTest::clickBesideALinkOnlySelects() {
  AboutWindow about(main_.get());
  LinkRecorder links;
  about.SetLinkOpener(links.Opener());
  about.show();
  QListWidget* list = Thanks(about);
  const QRect linkRow = list->visualItemRect(list->item(4));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(linkRow.left() + 3, linkRow.center().y()));
  QCOMPARE(list->currentRow(), 4);
  QVERIFY(ClickAlongRow(*list, 1, links).isEmpty());  // the line without a link
  QCOMPARE(list->currentRow(), 1);
  QVERIFY(links.opened.isEmpty());
}

void AboutWindowTest::mailLinkOfTheAboutText() {
  AboutWindow about(main_.get());
  LinkRecorder links;
  about.SetLinkOpener(links.Opener());
  about.show();
  QLabel* label = AboutText(about);
  // Find the links the way a user does: click over the text until the mail link opens; the
  // link to the shortcuts page stands above it.
  const QString mail = QStringLiteral("mailto:vorlex@example.org");
  for (int y = 2; y < label->height() && !links.opened.contains(mail); y += 3) {
    for (int x = 2; x < label->width() && !links.opened.contains(mail); x += 4) {
      QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
    }
  }
  links.opened.removeDuplicates();
  QCOMPARE(links.opened, (QStringList{QStringLiteral("vorlex:shortcuts"), mail}));
}

void AboutWindowTest::linkTheDesktopCannotOpenIsIgnored() {
  AboutWindow about(main_.get());
  LinkRecorder links;
  links.succeeds = false;
  about.SetLinkOpener(links.Opener());
  about.show();
  const QWidgetList before = QApplication::topLevelWidgets();
  QVERIFY(!ClickAlongRow(*Thanks(about), 4, links).isEmpty());
  QTest::qWait(50);
  QCOMPARE(QApplication::topLevelWidgets(), before);  // no message box
  QVERIFY(about.isVisible());
}

// Without a replacement the window hands links to QDesktopServices, whose handler for a scheme
// stands in for the browser here.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

void AboutWindowTest::linksGoToTheDesktopsHandler() {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  {
    AboutWindow about(main_.get());
    about.show();
    QListWidget* list = Thanks(about);
    const QRect rect = list->visualItemRect(list->item(4));
    for (int x = rect.left(); x < rect.right() && catcher.urls.isEmpty(); x += 2) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
    }
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.qt.io/"))});
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::AboutWindowTest)
#include "AboutWindowTest.moc"
