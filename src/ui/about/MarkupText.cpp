#include "about/MarkupText.h"

#include <optional>
#include <vector>

namespace vorlex::ui {

namespace {

enum class Alignment { kLeft, kCenter, kRight };

// One piece of the mark-up.
struct Token {
  enum Kind { kText, kBreak, kAlign, kOpen, kClose } kind;
  QString html;           // the rich text of text, an opening or a closing tag
  QString closing;        // for kOpen: the tag that closes it
  Alignment alignment{};  // for kAlign: the alignment from here on
};

// A tag value may stand in double or single quotes.
QString Unquote(QStringView value) {
  value = value.trimmed();
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.mid(1, value.size() - 2);
  }
  return value.toString();
}

std::optional<Alignment> ParseAlignment(QStringView value) {
  const QString name = Unquote(value).toLower();
  if (name == u"left") return Alignment::kLeft;
  if (name == u"center") return Alignment::kCenter;
  if (name == u"right") return Alignment::kRight;
  return std::nullopt;
}

// The token of the tag between '<' and '>', or nothing for a tag the mark-up does not know.
std::optional<Token> ParseTag(QStringView tag) {
  tag = tag.trimmed();
  const QString name = tag.toString().toLower();
  if (name == u"br" || name == u"br/" || name == u"br /") return Token{Token::kBreak, {}, {}, {}};
  if (name == u"b") return Token{Token::kOpen, QStringLiteral("<b>"), QStringLiteral("</b>"), {}};
  if (name == u"/b") return Token{Token::kClose, QStringLiteral("</b>"), {}, {}};
  if (name == u"/a") return Token{Token::kClose, QStringLiteral("</a>"), {}, {}};
  if (name == u"/align") return Token{Token::kAlign, {}, {}, Alignment::kLeft};
  if (name.startsWith(u"align=")) {
    if (const std::optional<Alignment> alignment = ParseAlignment(tag.mid(6))) {
      return Token{Token::kAlign, {}, {}, *alignment};
    }
  }
  if (name.startsWith(u"a href=")) {
    const QString target = Unquote(tag.mid(7)).toHtmlEscaped();
    return Token{
        Token::kOpen, QStringLiteral("<a href=\"%1\">").arg(target), QStringLiteral("</a>"), {}};
  }
  return std::nullopt;
}

QString EscapedText(QChar c) {
  if (c == u'\r' || c == u'\n') return {};  // only <br> breaks a line
  return QString(c).toHtmlEscaped();
}

std::vector<Token> Tokenize(QStringView markup) {
  std::vector<Token> tokens;
  qsizetype i = 0;
  while (i < markup.size()) {
    if (markup[i] == u'<') {
      const qsizetype end = markup.indexOf(u'>', i + 1);
      if (end >= 0) {
        if (std::optional<Token> tag = ParseTag(markup.mid(i + 1, end - i - 1))) {
          tokens.push_back(std::move(*tag));
          i = end + 1;
          continue;
        }
      }
    }
    const QString text = EscapedText(markup[i]);
    if (!text.isEmpty()) tokens.push_back(Token{Token::kText, text, {}, {}});
    ++i;
  }
  return tokens;
}

// The alignment of each line: the one in force at its first text. An empty line takes that of
// the line before it (or of the first line with text), so that it never splits a block.
std::vector<Alignment> LineAlignments(const std::vector<Token>& tokens) {
  std::vector<std::optional<Alignment>> lines(1);
  Alignment current = Alignment::kLeft;
  for (const Token& token : tokens) {
    if (token.kind == Token::kBreak) lines.emplace_back();
    if (token.kind == Token::kAlign) current = token.alignment;
    if (token.kind == Token::kText && !lines.back()) lines.back() = current;
  }
  std::optional<Alignment> first;
  for (const std::optional<Alignment>& line : lines) {
    if (line && !first) first = line;
  }
  std::vector<Alignment> result;
  for (const std::optional<Alignment>& line : lines) {
    result.push_back(line             ? *line
                     : result.empty() ? first.value_or(Alignment::kLeft)
                                      : result.back());
  }
  return result;
}

QString BlockStart(Alignment alignment) {
  switch (alignment) {
    case Alignment::kCenter:
      return QStringLiteral("<div align=\"center\">");
    case Alignment::kRight:
      return QStringLiteral("<div align=\"right\">");
    case Alignment::kLeft:
      break;
  }
  return QStringLiteral("<div>");
}

// Writes the lines as blocks of equal alignment. Bold text and links that are open where a block
// ends are closed there and opened again in the next block.
class RichTextWriter {
 public:
  explicit RichTextWriter(std::vector<Alignment> alignments) : alignments_(std::move(alignments)) {}

  void Write(const Token& token) {
    switch (token.kind) {
      case Token::kBreak:
        StartBlock();  // the line that ends here belongs to a block, even when empty
        ++line_;
        if (alignments_[line_] == alignments_[line_ - 1]) {
          out_ += QStringLiteral("<br>");
        } else {
          EndBlock();
        }
        break;
      case Token::kText:
      case Token::kOpen:
      case Token::kClose:
        StartBlock();
        out_ += token.html;
        if (token.kind == Token::kOpen) open_.push_back(token);
        if (token.kind == Token::kClose) Close(token.html);
        break;
      case Token::kAlign:
        break;
    }
  }

  QString Finish() {
    if (inBlock_) EndBlock();
    return out_;
  }

 private:
  void StartBlock() {
    if (inBlock_) return;
    out_ += BlockStart(alignments_[line_]);
    for (const Token& open : open_) out_ += open.html;
    inBlock_ = true;
  }

  void EndBlock() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) out_ += it->closing;
    out_ += QStringLiteral("</div>");
    inBlock_ = false;
  }

  void Close(const QString& closing) {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->closing == closing) {
        open_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<Alignment> alignments_;
  std::vector<Token> open_;  // the bold text and links that are open, innermost last
  std::size_t line_ = 0;
  bool inBlock_ = false;
  QString out_;
};

}  // namespace

QString MarkupToRichText(QStringView markup) {
  const std::vector<Token> tokens = Tokenize(markup);
  if (tokens.empty()) return {};
  RichTextWriter writer(LineAlignments(tokens));
  for (const Token& token : tokens) writer.Write(token);
  return writer.Finish();
}

}  // namespace vorlex::ui
