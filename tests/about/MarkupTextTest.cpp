// The About window's mark-up turned into Qt rich text.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "MarkupText.h"

namespace vorlex::ui {

class MarkupTextTest : public QObject {
  Q_OBJECT

 private slots:
  void convertsTags_data();
  void convertsTags();
  void qtReadsTheResult();
};

void MarkupTextTest::convertsTags_data() {
  QTest::addColumn<QString>("markup");
  QTest::addColumn<QString>("richText");

  QTest::newRow("line break") << "a<br>b"
                              << "a<br>b";
  QTest::newRow("tags in any case") << "<B>x</b><Br><ALIGN=Center>y</Align>"
                                    << "<b>x</b><br><div align=\"center\">y</div>";
  QTest::newRow("line ends ignored") << "a\r\nb\nc"
                                     << "abc";
  QTest::newRow("right alignment") << "<align=right>r</align>"
                                   << "<div align=\"right\">r</div>";
  QTest::newRow("mail link") << "<a href=mailto:vorlex@example.org>vorlex@example.org</a>"
                             << "<a href=\"mailto:vorlex@example.org\">vorlex@example.org</a>";
  QTest::newRow("quoted target with ampersand") << "<a href=\"https://x.org/?a=1&b=2\">go</a>"
                                                << "<a href=\"https://x.org/?a=1&amp;b=2\">go</a>";
  QTest::newRow("text specials escaped") << "a & b > c"
                                         << "a &amp; b &gt; c";
  QTest::newRow("unknown tag shown as text") << "<i>x</i>"
                                             << "&lt;i&gt;x&lt;/i&gt;";
  QTest::newRow("unclosed angle bracket") << "1 < 2"
                                          << "1 &lt; 2";
  QTest::newRow("empty") << ""
                         << "";
}

void MarkupTextTest::convertsTags() {
  QFETCH(QString, markup);
  QFETCH(QString, richText);
  QCOMPARE(MarkupToRichText(markup), richText);
}

// Qt lays the converted text out as the mark-up means it: a centred block, bold text and a link.
void MarkupTextTest::qtReadsTheResult() {
  QTextDocument document;
  document.setHtml(MarkupToRichText(
      u"left<align=center>mid <b>bold</b> <a href=https://x.org/>link</a></align>"));

  const QTextBlock first = document.firstBlock();
  QCOMPARE(first.text(), QStringLiteral("left"));
  QVERIFY(!(first.blockFormat().alignment() & Qt::AlignHCenter));
  const QTextBlock centred = first.next();
  QCOMPARE(centred.text(), QStringLiteral("mid bold link"));
  QVERIFY(centred.blockFormat().alignment() & Qt::AlignHCenter);

  QTextCursor cursor(centred);
  cursor.setPosition(centred.position() + 5);  // inside "bold"
  cursor.movePosition(QTextCursor::NextCharacter);
  QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
  cursor.setPosition(centred.position() + 10);  // inside "link"
  cursor.movePosition(QTextCursor::NextCharacter);
  QVERIFY(cursor.charFormat().isAnchor());
  QCOMPARE(cursor.charFormat().anchorHref(), QStringLiteral("https://x.org/"));
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::MarkupTextTest)
#include "MarkupTextTest.moc"
