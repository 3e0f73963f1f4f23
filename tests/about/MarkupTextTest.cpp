// The About window's mark-up turned into Qt rich text.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "about/MarkupText.h"

namespace vorlex::ui {

// Tests MarkupToRichText at three levels. First the produced HTML is compared as an exact string,
// then Qt parses it and the resulting blocks and character formats are inspected, and last Qt lays
// it out and the height is counted in lines. The string rows pin down the converter's rules, while
// the other two show that Qt reads that HTML as intended.
class MarkupTextTest : public QObject {
  Q_OBJECT

 private slots:
  void convertsTags_data();
  void convertsTags();
  void qtReadsTheResult();
  void qtShowsOneLinePerMarkupLine_data();
  void qtShowsOneLinePerMarkupLine();
};

void MarkupTextTest::convertsTags_data() {
  QTest::addColumn<QString>("markup");
  QTest::addColumn<QString>("richText");

  QTest::newRow("line break") << "a<br>b"
                              << "<div>a<br>b</div>";
  // Tags come out in lower case whatever their case in the mark-up. The break before the centred
  // text leaves no br behind, because the new div already starts a new line.
  QTest::newRow("tags in any case") << "<B>x</b><Br><ALIGN=Center>y</Align>"
                                    << "<div><b>x</b></div><div align=\"center\">y</div>";
  QTest::newRow("line ends ignored") << "a\r\nb\nc"
                                     << "<div>abc</div>";
  QTest::newRow("right alignment") << "<align=right>r</align>"
                                   << "<div align=\"right\">r</div>";
  // Empty lines join the block of the line before them, or of the first line with text.
  QTest::newRow("empty lines around a centred block")
      << "<br><align=center>a<br><br>b</align><br>"
      << "<div align=\"center\"><br>a<br><br>b<br></div>";
  // A line takes the alignment that holds when its first text appears. The centring opens after
  // "a", so that line stays left-aligned and "b" is the first centred one.
  QTest::newRow("alignment in force at the first text")
      << "a<align=center><br>b</align><br>c"
      << "<div>a</div><div align=\"center\">b</div><div>c</div>";
  // Inline tags may not span two div elements, so bold still open at the end of a block is closed
  // there and opened again in the next.
  QTest::newRow("bold across blocks") << "<b>x<br><align=center>y</b></align>"
                                      << "<div><b>x</b></div><div align=\"center\"><b>y</b></div>";
  QTest::newRow("link across blocks")
      << "<a href=t>x<br><align=center>y</a>"
      << "<div><a href=\"t\">x</a></div><div align=\"center\"><a href=\"t\">y</a></div>";
  QTest::newRow("mail link")
      << "<a href=mailto:vorlex@example.org>vorlex@example.org</a>"
      << "<div><a href=\"mailto:vorlex@example.org\">vorlex@example.org</a></div>";
  // The quotes around the target are optional in the mark-up but always written in the HTML, and
  // an ampersand inside the target is escaped like one in text.
  QTest::newRow("quoted target with ampersand")
      << "<a href=\"https://x.org/?a=1&b=2\">go</a>"
      << "<div><a href=\"https://x.org/?a=1&amp;b=2\">go</a></div>";
  QTest::newRow("text specials escaped") << "a & b > c"
                                         << "<div>a &amp; b &gt; c</div>";
  // An unknown tag is kept and escaped, closing tag included, so nothing the writer typed
  // disappears.
  QTest::newRow("unknown tag shown as text") << "<i>x</i>"
                                             << "<div>&lt;i&gt;x&lt;/i&gt;</div>";
  QTest::newRow("unknown alignment shown as text") << "<align=middle>x"
                                                   << "<div>&lt;align=middle&gt;x</div>";
  QTest::newRow("unclosed angle bracket") << "1 < 2"
                                          << "<div>1 &lt; 2</div>";
  // Empty input gives an empty string, not an empty div.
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
      u"left<br><align=center>mid <b>bold</b> <a href=https://x.org/>link</a></align>"));

  const QTextBlock first = document.firstBlock();
  QCOMPARE(first.text(), QStringLiteral("left"));
  QVERIFY(!(first.blockFormat().alignment() & Qt::AlignHCenter));
  // Relies on the converter giving each alignment its own div, which Qt turns into a separate text
  // block.
  const QTextBlock centred = first.next();
  QCOMPARE(centred.text(), QStringLiteral("mid bold link"));
  QVERIFY(centred.blockFormat().alignment() & Qt::AlignHCenter);

  QTextCursor cursor(centred);
  // charFormat describes the character before the cursor. In "mid bold link" the word "bold"
  // starts at 4, so moving from 5 to 6 reads the "o"; likewise 10 to 11 reads the "i" of "link".
  cursor.setPosition(centred.position() + 5);  // inside "bold"
  cursor.movePosition(QTextCursor::NextCharacter);
  QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
  cursor.setPosition(centred.position() + 10);  // inside "link"
  cursor.movePosition(QTextCursor::NextCharacter);
  QVERIFY(cursor.charFormat().isAnchor());
  QCOMPARE(cursor.charFormat().anchorHref(), QStringLiteral("https://x.org/"));
}

void MarkupTextTest::qtShowsOneLinePerMarkupLine_data() {
  QTest::addColumn<QString>("markup");
  QTest::addColumn<int>("lines");
  QTest::newRow("one line") << "plain" << 1;
  QTest::newRow("trailing break") << "a<br>" << 2;
  QTest::newRow("about text") << "<br><align=center>a<br>b<br><br>c</align><br>" << 6;
  // The lines are "a", "b", an empty one and "c", spread over three blocks, so a change of block
  // must add no line of its own.
  QTest::newRow("alignment changes") << "a<br><align=center>b</align><br><br>c" << 4;
}

// Laid out by Qt, the text has one line per line of the mark-up.
void MarkupTextTest::qtShowsOneLinePerMarkupLine() {
  QFETCH(QString, markup);
  QFETCH(int, lines);
  QTextDocument document;
  // The document's size includes its margin, which would otherwise be counted as part of the
  // lines.
  document.setDocumentMargin(0);
  document.setHtml(MarkupToRichText(markup));
  // Wide enough that none of the short test lines wraps, as a wrapped line would count twice.
  document.setTextWidth(500);
  const qreal lineHeight = QFontMetricsF(document.defaultFont()).lineSpacing();
  // Rounding absorbs small differences between the layout's height and the font's line spacing:
  // six lines pass as long as the ratio stays within about half a line of 6.
  QCOMPARE(qRound(document.size().height() / lineHeight), lines);
}

}  // namespace vorlex::ui

QTEST_MAIN(vorlex::ui::MarkupTextTest)
#include "MarkupTextTest.moc"
