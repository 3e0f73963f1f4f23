/*
 * Keeps the text as a list of segments, each a run of unedited store lines or one edited line, and
 * finds a line's segment by binary search over the segments' start lines. Reads then go to the
 * store or to the edited line's pieces. Edits cut the lines at their ends into pieces, rejoin them
 * and put the result in through ReplaceLines. starts_ and maxLength_ are derived from segments_,
 * so Renumber must follow a change to the list before the next lookup. Lines the store gains are
 * part of the text only after StoreGrew has taken them in.
 */
#include "log/LogDocument.h"

#include <algorithm>
#include <iterator>

namespace vorlex::ui {

namespace {

// Long lines are handed out in pieces of this many code units.
constexpr std::size_t kPieceLength = 1 << 16;
// Store lines per stretch of the longest-line index.
constexpr std::size_t kStretch = 1024;

using Piece = LogDocument::Piece;
using Segment = LogDocument::Segment;

std::size_t PiecesLength(const std::vector<Piece>& pieces) {
  std::size_t length = 0;
  for (const Piece& piece : pieces) length += piece.length;
  return length;
}

// Appends a piece, joined to the last one when both are own texts or adjacent slices of the
// same store line, so that typing and undoing do not leave a line in crumbs.
void AppendPiece(std::vector<Piece>& pieces, Piece piece) {
  // Empty pieces are dropped, so a line or fragment part without text is an empty list, which is
  // what IsEmpty in the edit history tests.
  if (piece.length == 0) return;
  if (!pieces.empty()) {
    Piece& last = pieces.back();
    if (last.own && piece.own) {
      last.text.append(piece.text);
      last.length = last.text.size();
      return;
    }
    // Slices [0, 5) and [5, 9) of one store line become [0, 9), so a cut line whose parts meet
    // again is a single piece that LineSegment can turn back into a run.
    if (!last.own && !piece.own && last.storeLine == piece.storeLine &&
        last.from + last.length == piece.from) {
      last.length += piece.length;
      return;
    }
  }
  pieces.push_back(std::move(piece));
}

void AppendPieces(std::vector<Piece>& pieces, std::vector<Piece> more) {
  for (Piece& piece : more) AppendPiece(pieces, std::move(piece));
}

// Cuts pieces at `column`: they keep what lies before it, the rest is returned.
std::vector<Piece> SplitOff(std::vector<Piece>& pieces, std::size_t column) {
  std::size_t start = 0;
  std::size_t index = 0;
  // The <= steps over a piece that ends at the column, so no empty piece arises: with lengths 4
  // and 6, column 4 gives index 1 and inside 0, while column 7 cuts 3 units into the second piece.
  // A column at or past the end leaves nothing to return.
  while (index < pieces.size() && start + pieces[index].length <= column)
    start += pieces[index++].length;
  std::vector<Piece> rest;
  if (index == pieces.size()) return rest;
  const std::size_t inside = column - start;
  if (inside > 0) {
    Piece& cut = pieces[index];
    Piece right = cut;
    if (cut.own) {
      right.text = cut.text.substr(inside);
      cut.text.resize(inside);
    } else {
      right.from = cut.from + inside;
    }
    // The right half's length needs the uncut length, so it is set before cut.length shrinks.
    right.length = cut.length - inside;
    cut.length = inside;
    rest.push_back(std::move(right));
    ++index;
  }
  rest.insert(rest.end(),
              std::make_move_iterator(pieces.begin() + static_cast<std::ptrdiff_t>(index)),
              std::make_move_iterator(pieces.end()));
  pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index), pieces.end());
  return rest;
}

std::size_t LineCountOf(const std::vector<Segment>& segments) {
  std::size_t lines = 0;
  for (const Segment& segment : segments) lines += segment.count;
  return lines;
}

}  // namespace

TextPosition LogDocument::Fragment::EndFrom(TextPosition at) const {
  if (!multiLine) return {at.line, at.column + PiecesLength(head)};
  return {at.line + 1 + LineCountOf(lines), PiecesLength(tail)};
}

void LogDocument::Reset() {
  segments_.clear();
  stretchLongest_.clear();
  storeLines_ = 0;
  // StoreGrew returns early on an empty store, so starts_ and maxLength_ have to be set for an
  // empty text here.
  Renumber();
  StoreGrew();
}

void LogDocument::StoreGrew() {
  const std::size_t total = store_.LineCount();
  // Only a line count above storeLines_ is noticed, so a store that was cleared and filled again
  // needs Reset instead.
  if (total <= storeLines_) return;
  std::size_t longest = 0;
  // Rounds up: 2500 lines need 3 stretches. Values already there stay, so a part-filled last
  // stretch goes on from its maximum.
  stretchLongest_.resize((total + kStretch - 1) / kStretch, 0);
  for (std::size_t line = storeLines_; line < total; ++line) {
    const std::size_t length = store_.Length(line);
    longest = std::max(longest, length);
    std::size_t& stretch = stretchLongest_[line / kStretch];
    stretch = std::max(stretch, length);
  }
  if (!segments_.empty() && !segments_.back().edited &&
      segments_.back().first + segments_.back().count == storeLines_) {
    segments_.back().count += total - storeLines_;
    segments_.back().longest = std::max(segments_.back().longest, longest);
  } else {
    segments_.push_back(Segment{storeLines_, total - storeLines_, false, {}, longest});
  }
  storeLines_ = total;
  Renumber();
}

std::size_t LogDocument::LongestStoreLine(std::size_t first, std::size_t count) const {
  const std::size_t end = first + count;
  std::size_t longest = 0;
  std::size_t line = first;
  // Line by line up to the next whole stretch, stretch by stretch, line by line after the last.
  for (; line < end && line % kStretch != 0; ++line)
    longest = std::max(longest, store_.Length(line));
  for (; line + kStretch <= end; line += kStretch)
    longest = std::max(longest, stretchLongest_[line / kStretch]);
  for (; line < end; ++line) longest = std::max(longest, store_.Length(line));
  return longest;
}

// Segments of 3, 1 and 5 lines give starts 0, 3, 4, 9; the last entry is the line count, and an
// empty text has the single entry 0.
void LogDocument::Renumber() {
  starts_.assign(1, 0);
  starts_.reserve(segments_.size() + 1);
  maxLength_ = 0;
  for (const Segment& segment : segments_) {
    starts_.push_back(starts_.back() + segment.count);
    maxLength_ = std::max(maxLength_, segment.longest);
  }
}

std::size_t LogDocument::SegmentOf(std::size_t line) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), line);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t LogDocument::Length(std::size_t line) const {
  if (line >= LineCount()) return 0;
  const std::size_t index = SegmentOf(line);
  const Segment& segment = segments_[index];
  // An edited segment is a single line, so its longest is that line's length.
  if (segment.edited) return segment.longest;
  return store_.Length(segment.first + (line - starts_[index]));
}

void LogDocument::AppendText(std::size_t line, std::size_t from, std::size_t count,
                             std::u16string& out) const {
  if (line >= LineCount()) return;
  const std::size_t index = SegmentOf(line);
  const Segment& segment = segments_[index];
  if (!segment.edited) {
    store_.AppendText(segment.first + (line - starts_[index]), from, count, out);
    return;
  }
  std::size_t start = 0;
  for (const Piece& piece : segment.pieces) {
    if (count == 0) break;
    const std::size_t end = start + piece.length;
    if (from < end) {
      // Cannot wrap: once a piece has been read to its end, from equals the next piece's start.
      // With pieces of 4 and 6 units, from 2 and count 5 take 2 units of the first, then 3 of the
      // second from its start.
      const std::size_t inside = from - start;
      const std::size_t take = std::min(count, piece.length - inside);
      if (piece.own)
        out.append(piece.text, inside, take);
      else
        store_.AppendText(piece.storeLine, piece.from + inside, take, out);
      from += take;
      count -= take;
    }
    start = end;
  }
}

std::u16string LogDocument::Text(std::size_t line) const {
  std::u16string text;
  text.reserve(Length(line));
  AppendText(line, 0, LogLines::npos, text);
  return text;
}

std::size_t LogDocument::SplitAt(std::size_t line) {
  if (line >= LineCount()) return segments_.size();
  const std::size_t index = SegmentOf(line);
  const std::size_t offset = line - starts_[index];
  if (offset == 0) return index;
  // Only runs of store lines span several lines, so only they are ever split.
  Segment& head = segments_[index];
  Segment tail{head.first + offset, head.count - offset, false, {}, 0};
  tail.longest = LongestStoreLine(tail.first, tail.count);
  head.count = offset;
  // The run's longest line may have gone to the tail, so both halves are measured anew.
  head.longest = LongestStoreLine(head.first, head.count);
  // The insertion can move the segments in memory, so head must not be used after it.
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(tail));
  Renumber();
  return index + 1;
}

std::vector<Piece> LogDocument::PiecesOf(std::size_t line) const {
  if (line >= LineCount()) return {};
  const std::size_t index = SegmentOf(line);
  const Segment& segment = segments_[index];
  if (segment.edited) return segment.pieces;
  const std::size_t storeLine = segment.first + (line - starts_[index]);
  std::vector<Piece> pieces;
  // An empty store line yields no pieces, just as an empty edited line does.
  AppendPiece(pieces, Piece{false, storeLine, 0, store_.Length(storeLine), {}});
  return pieces;
}

// Turning a restored line back into a run makes it count as unedited again. A line without pieces
// does not qualify and stays an edited segment of length 0.
Segment LogDocument::LineSegment(std::vector<Piece> pieces) const {
  if (pieces.size() == 1 && !pieces.front().own && pieces.front().from == 0 &&
      pieces.front().length == store_.Length(pieces.front().storeLine))
    return Segment{pieces.front().storeLine, 1, false, {}, pieces.front().length};
  // Measured before the pieces are moved into the segment.
  const std::size_t length = PiecesLength(pieces);
  return Segment{0, 1, true, std::move(pieces), length};
}

void LogDocument::ReplaceLines(std::size_t first, std::size_t last,
                               std::vector<Segment> replacement) {
  // Split at the higher line first: it leaves the index of the lower split as it was.
  SplitAt(last);
  const std::size_t begin = SplitAt(first);
  // The split at first may have shifted the segments behind it by one, so the end is looked up now
  // and not taken from the earlier SplitAt(last).
  const std::size_t stop = last >= LineCount() ? segments_.size() : SegmentOf(last);
  const auto at = segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(begin),
                                  segments_.begin() + static_cast<std::ptrdiff_t>(stop));
  segments_.insert(at, std::make_move_iterator(replacement.begin()),
                   std::make_move_iterator(replacement.end()));
  Renumber();
}

TextPosition LogDocument::Clip(TextPosition position) const {
  return ClipToText(position, LineCount(), [this](std::size_t line) { return Length(line); });
}

TextPosition LogDocument::End() const {
  return EndOfText(LineCount(), [this](std::size_t line) { return Length(line); });
}

LogDocument::Fragment LogDocument::FromText(std::u16string_view text) {
  Fragment fragment;
  std::vector<std::u16string_view> parts;
  // At least one part is pushed even for an empty text, so front() and back() exist. "a\nbc\n"
  // gives the head "a", the whole line "bc" and an empty tail.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  auto own = [](std::u16string_view part) {
    std::vector<Piece> pieces;
    AppendPiece(pieces, Piece{true, 0, 0, part.size(), std::u16string(part)});
    return pieces;
  };
  fragment.head = own(parts.front());
  if (parts.size() == 1) return fragment;
  fragment.multiLine = true;
  fragment.tail = own(parts.back());
  for (std::size_t i = 1; i + 1 < parts.size(); ++i)
    fragment.lines.push_back(Segment{0, 1, true, own(parts[i]), parts[i].size()});
  return fragment;
}

TextPosition LogDocument::Insert(TextPosition at, std::u16string_view text) {
  return Put(at, FromText(text));
}

void LogDocument::Remove(TextPosition from, TextPosition to) {
  Take(from, to);
}

TextPosition LogDocument::Put(TextPosition at, Fragment fragment) {
  at = Clip(at);
  // Computed first, because the fragment's head and tail are moved out below.
  const TextPosition end = fragment.EndFrom(at);
  std::vector<Piece> line = PiecesOf(at.line);
  // Putting "X\nY" at column 3 of "abcdef" leaves "abc" in line and "def" in right, which end up
  // as the lines "abcX" and "Ydef".
  std::vector<Piece> right = SplitOff(line, at.column);
  AppendPieces(line, std::move(fragment.head));
  std::vector<Segment> replacement;
  if (!fragment.multiLine) {
    AppendPieces(line, std::move(right));
    replacement.push_back(LineSegment(std::move(line)));
  } else {
    replacement.reserve(fragment.lines.size() + 2);
    replacement.push_back(LineSegment(std::move(line)));
    std::move(fragment.lines.begin(), fragment.lines.end(), std::back_inserter(replacement));
    std::vector<Piece> last = std::move(fragment.tail);
    AppendPieces(last, std::move(right));
    replacement.push_back(LineSegment(std::move(last)));
  }
  // An empty text has no line yet: the fragment makes its first.
  ReplaceLines(at.line, std::min(at.line + 1, LineCount()), std::move(replacement));
  return end;
}

LogDocument::Fragment LogDocument::Take(TextPosition from, TextPosition to) {
  from = Clip(from);
  to = Clip(to);
  Fragment fragment;
  if (to <= from) return fragment;
  std::vector<Piece> first = PiecesOf(from.line);
  if (from.line == to.line) {
    // The higher column is cut first, so from.column still counts from the line's start. Taking
    // columns 2 to 4 of "abcdef" splits off "ef", then "cd", and joins "ab" with "ef".
    std::vector<Piece> right = SplitOff(first, to.column);
    fragment.head = SplitOff(first, from.column);
    AppendPieces(first, std::move(right));
    std::vector<Segment> joined;
    joined.push_back(LineSegment(std::move(first)));
    ReplaceLines(from.line, from.line + 1, std::move(joined));
    return fragment;
  }
  // The first line keeps its head and takes the last line's rest; the lines between move into
  // the fragment whole, unread.
  fragment.multiLine = true;
  fragment.head = SplitOff(first, from.column);
  fragment.tail = PiecesOf(to.line);
  // SplitOff leaves the removed start of the last line in fragment.tail and hands the kept rest to
  // the first line.
  AppendPieces(first, SplitOff(fragment.tail, to.column));
  SplitAt(to.line);
  const std::size_t begin = SplitAt(from.line + 1);
  // Looked up after both splits, since the second may shift it. For neighbouring lines begin
  // equals end and no whole line moves.
  const std::size_t end = SegmentOf(to.line);
  fragment.lines.assign(
      std::make_move_iterator(segments_.begin() + static_cast<std::ptrdiff_t>(begin)),
      std::make_move_iterator(segments_.begin() + static_cast<std::ptrdiff_t>(end)));
  segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(begin),
                  segments_.begin() + static_cast<std::ptrdiff_t>(end));
  // ReplaceLines finds its segments by line number, so the numbers must already reflect the erased
  // lines.
  Renumber();
  // Lines from.line and from.line + 1 (the old last line) become the joined line.
  std::vector<Segment> joined;
  joined.push_back(LineSegment(std::move(first)));
  ReplaceLines(from.line, from.line + 2, std::move(joined));
  return fragment;
}

std::uint64_t LogDocument::Distance(TextPosition from, TextPosition to, std::uint64_t limit) const {
  from = Clip(from);
  to = Clip(to);
  if (to <= from) return 0;
  if (from.line == to.line) return std::min<std::uint64_t>(to.column - from.column, limit + 1);
  // The 1 is the first line's break: from column 3 of a line of 10 units to column 4 of the next
  // is 7 + 1 + 4 = 12.
  std::uint64_t total = Length(from.line) - from.column + 1;
  for (std::size_t line = from.line + 1; line < to.line && total <= limit; ++line)
    total += Length(line) + 1;
  total += to.column;
  // The loop may stop early with a partial sum, but that sum already exceeds limit, so the cap
  // gives the promised limit + 1.
  return std::min(total, limit + 1);
}

void LogDocument::ForEachPiece(TextPosition from, TextPosition to,
                               const std::function<void(std::u16string_view)>& sink) const {
  from = Clip(from);
  to = Clip(to);
  if (to <= from) return;
  std::u16string piece;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    if (line > from.line) sink(u"\n");
    const std::size_t begin = line == from.line ? from.column : 0;
    const std::size_t end = line == to.line ? to.column : Length(line);
    for (std::size_t column = begin; column < end; column += kPieceLength) {
      piece.clear();
      AppendText(line, column, std::min(kPieceLength, end - column), piece);
      // The buffer is reused for the next piece, so the sink must not keep the view. Pieces are
      // cut by code units, so a surrogate pair can arrive in two calls.
      sink(piece);
    }
  }
}

std::size_t LogDocument::EditedLineCount() const {
  return static_cast<std::size_t>(
      std::count_if(segments_.begin(), segments_.end(), [](const Segment& s) { return s.edited; }));
}

}  // namespace vorlex::ui
