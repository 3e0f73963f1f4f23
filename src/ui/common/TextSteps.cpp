#include "common/TextSteps.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <string>

namespace vorlex::ui {

namespace {

// Word steps read a line in pieces of this many code units.
constexpr std::size_t kScanPiece = 256;
// Characters are found in a window of the line this many code units either side of the caret,
// widened up to kMaxClusterReach when a character runs past its edge.
constexpr std::size_t kClusterReach = 32;
constexpr std::size_t kMaxClusterReach = std::size_t{1} << 16;

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

std::size_t TextSteps::ClusterBoundary(TextPosition at, Cluster which) const {
  const std::size_t length = text_.LineLength(at.line);
  at.column = std::min(at.column, length);
  std::u16string window;
  for (std::size_t reach = kClusterReach;; reach *= 2) {
    const std::size_t from = at.column > reach ? at.column - reach : 0;
    const std::size_t to = std::min(length, at.column + reach);
    window.clear();
    text_.AppendLineText(at.line, from, to - from, window);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               reinterpret_cast<const QChar*>(window.data()),
                               static_cast<qsizetype>(window.size()));
    finder.setPosition(static_cast<qsizetype>(at.column - from));
    qsizetype found = finder.position();
    if (which == Cluster::kNext)
      found = finder.toNextBoundary();
    else if (which == Cluster::kPrevious || !finder.isAtBoundary())
      found = finder.toPreviousBoundary();
    // The window's edges count as boundaries; one that is not the line's own edge may cut a
    // character that goes on beyond it.
    const bool cut =
        (found <= 0 && from > 0) || (found >= static_cast<qsizetype>(window.size()) && to < length);
    if (!cut || reach >= kMaxClusterReach) {
      if (found < 0) return which == Cluster::kNext ? to : from;
      return from + static_cast<std::size_t>(found);
    }
  }
}

TextPosition TextSteps::WordStep(TextPosition from, bool forward) const {
  const std::size_t length = text_.LineLength(from.line);
  if (forward) {
    if (from.column >= length)
      return from.line + 1 < text_.LineCount() ? TextPosition{from.line + 1, 0} : from;
    // Over the rest of the word, then over the blanks after it.
    bool inBlanks = false;
    std::u16string piece;
    for (std::size_t column = from.column; column < length;) {
      piece.clear();
      text_.AppendLineText(from.line, column, kScanPiece, piece);
      for (char16_t c : piece) {
        if (IsBlank(c))
          inBlanks = true;
        else if (inBlanks)
          return {from.line, column};
        ++column;
      }
    }
    return {from.line, length};
  }
  if (from.column == 0)
    return from.line > 0 ? TextPosition{from.line - 1, text_.LineLength(from.line - 1)} : from;
  // Back over blanks, then back to the start of the word before them.
  bool inWord = false;
  std::u16string piece;
  for (std::size_t column = from.column; column > 0;) {
    const std::size_t start = column > kScanPiece ? column - kScanPiece : 0;
    piece.clear();
    text_.AppendLineText(from.line, start, column - start, piece);
    for (std::size_t i = piece.size(); i > 0; --i, --column) {
      if (!IsBlank(piece[i - 1]))
        inWord = true;
      else if (inWord)
        return {from.line, column};
    }
  }
  return {from.line, 0};
}

std::pair<std::size_t, std::size_t> TextSteps::WordAround(TextPosition at) const {
  std::u16string piece;
  std::size_t start = at.column;
  while (start > 0) {
    const std::size_t from = start > kScanPiece ? start - kScanPiece : 0;
    piece.clear();
    text_.AppendLineText(at.line, from, start - from, piece);
    std::size_t i = piece.size();
    while (i > 0 && !IsBlank(piece[i - 1])) --i;
    start = from + i;
    if (i > 0) break;
  }
  const std::size_t length = text_.LineLength(at.line);
  std::size_t end = at.column;
  while (end < length) {
    piece.clear();
    text_.AppendLineText(at.line, end, kScanPiece, piece);
    std::size_t i = 0;
    while (i < piece.size() && !IsBlank(piece[i])) ++i;
    end += i;
    if (i < piece.size()) break;
  }
  return {start, end};
}

}  // namespace vorlex::ui
