// The icon the windows carry: the program's drawing at the sizes of the icon file.

#include <QIcon>
#include <QtTest>

#include "about/ProgramIcon.h"

namespace vorlex::ui {

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void drawnAtEachSize();
};

void ProgramIconTest::drawnAtEachSize() {
  const QIcon icon = ProgramIcon();
  QVERIFY(!icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 32, 48}) {
    QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);           // the corner shows the desktop
    QCOMPARE(qAlpha(image.pixel(size / 4, size / 2)), 255);  // the keypad is solid
  }
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::ProgramIconTest)
#include "ProgramIconTest.moc"
