// Lines of a list drawn as mark-up: their heights, their colours and the links in them.

#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "about/RichTextItemDelegate.h"

namespace vorlex::ui {

namespace {

// Pixels of the row that are close to `colour`.
int CountPixels(const QImage& image, const QRect& row, const QColor& colour) {
  int count = 0;
  for (int y = row.top(); y <= row.bottom(); ++y) {
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Text edges are blended with the background, so an exact match would miss most of a glyph.
      // Each channel may be off by up to 39: for pure blue (0, 0, 255) a pixel of (39, 39, 216)
      // counts and one of (40, 0, 255) does not.
      if (std::abs(pixel.red() - colour.red()) < 40 &&
          std::abs(pixel.green() - colour.green()) < 40 &&
          std::abs(pixel.blue() - colour.blue()) < 40) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

// Every test starts from a fresh list whose row 0 is plain text, row 1 has three lines and row 2
// is a centred link. The tests refer to these rows by number, so the order of the items in init()
// matters.
class RichTextItemDelegateTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void linesAreAsHighAsTheirMarkup();
  void selectedLineUsesSelectionColours();
  void findsTheLinkUnderThePointer();

 private:
  QStyleOptionViewItem OptionFor(int row) const;

  std::unique_ptr<QListWidget> list_;
  // setItemDelegate() does not take ownership, and nothing here deletes this pointer. Use it
  // between init() and cleanup(), while the list it was built with exists.
  RichTextItemDelegate* delegate_ = nullptr;
};

void RichTextItemDelegateTest::init() {
  list_ = std::make_unique<QListWidget>();
  list_->resize(300, 200);
  delegate_ = new RichTextItemDelegate(list_.get());
  list_->setItemDelegate(delegate_);
  list_->addItems({"one line", "first<br>second<br>third",
                   "<align=center><b><a href=https://x.org/>"
                   "WWWWWWWW</a></b></align>"});
  list_->show();
  // Row rectangles and grabbed pixels are meaningful once the window has been laid out and shown.
  // A failure here makes Qt Test skip the test function that was to follow.
  QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
}

void RichTextItemDelegateTest::cleanup() {
  list_.reset();
}

// Rebuilds by hand the kind of option a view passes to its delegate, so that LinkAt() can be
// called directly. The rectangle is in viewport coordinates, as are the points the test passes
// along with it.
QStyleOptionViewItem RichTextItemDelegateTest::OptionFor(int row) const {
  QStyleOptionViewItem option;
  option.initFrom(list_->viewport());
  option.rect = list_->visualItemRect(list_->item(row));
  option.font = list_->font();
  option.widget = list_.get();
  return option;
}

void RichTextItemDelegateTest::linesAreAsHighAsTheirMarkup() {
  const int single = list_->visualItemRect(list_->item(0)).height();
  const int triple = list_->visualItemRect(list_->item(1)).height();
  QVERIFY(single >= QFontMetrics(list_->font()).height());
  // Two pixels either way allow for rounding of line heights: with a single line of 17 pixels, 49
  // to 53 are accepted for three lines.
  QVERIFY2(triple >= 3 * single - 2 && triple <= 3 * single + 2,
           qPrintable(QStringLiteral("%1 vs %2").arg(triple).arg(single)));
}

void RichTextItemDelegateTest::selectedLineUsesSelectionColours() {
  const QRect linkRow = list_->visualItemRect(list_->item(2));
  const QRect plainRow = list_->visualItemRect(list_->item(0));
  const QPalette palette = list_->viewport()->palette();
  const QColor highlight = palette.color(QPalette::Highlight);
  const QColor windowColour = palette.color(QPalette::Base);

  list_->setCurrentRow(0);
  QImage image = list_->viewport()->grab().toImage();
  // The sample sits just inside the right edge, which neither the short text of row 0 nor the
  // centred link of row 2 reaches, so it shows the row's background.
  QCOMPARE(image.pixelColor(plainRow.right() - 1, plainRow.center().y()), highlight);
  QCOMPARE(image.pixelColor(linkRow.right() - 1, linkRow.center().y()), windowColour);
  QVERIFY2(CountPixels(image, linkRow, Qt::blue) > 10, "an unselected link is drawn in blue");

  list_->setCurrentRow(2);
  // The earlier image is a snapshot and does not follow the selection, so the viewport has to be
  // grabbed again.
  image = list_->viewport()->grab().toImage();
  QCOMPARE(image.pixelColor(linkRow.right() - 1, linkRow.center().y()), highlight);
  QCOMPARE(CountPixels(image, linkRow, Qt::blue), 0);
  // The palette's Base colour stands for the selected text here, which relies on a palette whose
  // highlighted text is close to it.
  QVERIFY2(CountPixels(image, linkRow, windowColour) > 10,
           "a selected link is drawn in the selection's text colour");
}

void RichTextItemDelegateTest::findsTheLinkUnderThePointer() {
  const QStyleOptionViewItem option = OptionFor(2);
  const QModelIndex index = list_->model()->index(2, 0);
  const QPoint centre = option.rect.center();
  QCOMPARE(delegate_->LinkAt(option, index, centre), QStringLiteral("https://x.org/"));
  // The link is centred: the line's ends are plain background.
  QCOMPARE(delegate_->LinkAt(option, index, QPoint(option.rect.left() + 2, centre.y())), QString());
  QCOMPARE(delegate_->LinkAt(option, index, QPoint(option.rect.right() - 2, centre.y())),
           QString());
  // A point on another line finds nothing on this one.
  QCOMPARE(delegate_->LinkAt(option, index, list_->visualItemRect(list_->item(0)).center()),
           QString());

  // The spy has to be connected before the click, since it records just the signals sent after its
  // creation.
  QSignalSpy activated(delegate_, &RichTextItemDelegate::linkActivated);
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centre);
  QCOMPARE(activated.count(), 1);
  QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("https://x.org/"));
  // Following a link does not swallow the click: the row also becomes the current one.
  QCOMPARE(list_->currentRow(), 2);
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::RichTextItemDelegateTest)
#include "RichTextItemDelegateTest.moc"
