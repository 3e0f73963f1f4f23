#include "MarkupText.h"

#include <optional>

namespace vorlex::ui {

namespace {

// A tag value may stand in double or single quotes.
QString Unquote(QStringView value) {
  value = value.trimmed();
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.mid(1, value.size() - 2);
  }
  return value.toString();
}

QString AlignTag(QStringView value) {
  const QString alignment = Unquote(value).toLower();
  if (alignment != u"left" && alignment != u"center" && alignment != u"right") return {};
  return QStringLiteral("<div align=\"%1\">").arg(alignment);
}

// The rich text of the tag between '<' and '>', or nothing for a tag the mark-up does not know.
std::optional<QString> ConvertTag(QStringView tag) {
  const QString name = tag.trimmed().toString().toLower();
  if (name == u"br" || name == u"br/" || name == u"br /") return QStringLiteral("<br>");
  if (name == u"b") return QStringLiteral("<b>");
  if (name == u"/b") return QStringLiteral("</b>");
  if (name == u"/a") return QStringLiteral("</a>");
  if (name == u"/align") return QStringLiteral("</div>");
  if (name.startsWith(u"align=")) {
    QString div = AlignTag(tag.trimmed().mid(6));
    if (!div.isEmpty()) return div;
  }
  if (name.startsWith(u"a href=")) {
    const QString target = Unquote(tag.trimmed().mid(7));
    return QStringLiteral("<a href=\"%1\">").arg(target.toHtmlEscaped());
  }
  return std::nullopt;
}

void AppendText(QString& out, QChar c) {
  if (c == u'\r' || c == u'\n') return;
  if (c == u'&') {
    out += QStringLiteral("&amp;");
  } else if (c == u'<') {
    out += QStringLiteral("&lt;");
  } else if (c == u'>') {
    out += QStringLiteral("&gt;");
  } else {
    out += c;
  }
}

}  // namespace

QString MarkupToRichText(QStringView markup) {
  QString out;
  qsizetype i = 0;
  while (i < markup.size()) {
    if (markup[i] == u'<') {
      const qsizetype end = markup.indexOf(u'>', i + 1);
      if (end >= 0) {
        if (const std::optional<QString> tag = ConvertTag(markup.mid(i + 1, end - i - 1))) {
          out += *tag;
          i = end + 1;
          continue;
        }
      }
    }
    AppendText(out, markup[i]);
    ++i;
  }
  return out;
}

}  // namespace vorlex::ui
