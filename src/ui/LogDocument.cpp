/*
 * Presents the lines of a log store as an editable document without copying them. The document is
 * a list of segments: a run of consecutive store lines, or one edited line that owns its text. An
 * edit splits the runs around the lines it touches and puts edited segments in their place,
 * through SplitAt and ReplaceLines; the store is only read. starts_ holds the first line number of
 * each segment and must be rebuilt by Renumber after each change of the segments, since lookups
 * depend on it. StoreGrew has to be called before lines added to the store show up here.
 */
#include "LogDocument.h"

#include <algorithm>

namespace vorlex::ui {

namespace {
// Long lines are handed out in pieces of this many code units.
constexpr std::size_t kPieceLength = 1 << 16;
}  // namespace

// Drops the edits and takes over the store's lines again. Renumber is needed before StoreGrew,
// which returns early on an empty store and would leave the old line numbers in place.
void LogDocument::Reset() {
  segments_.clear();
  storeLines_ = 0;
  maxLength_ = 0;
  Renumber();
  StoreGrew();
}

// New store lines go to the end of the document. They extend the last segment if it is a run
// ending exactly where the known lines end: 10 lines growing to 15 stay one run. If the last line
// was edited, a new run of 5 starts after it.
void LogDocument::StoreGrew() {
  const std::size_t total = store_.LineCount();
  if (total <= storeLines_) return;
  if (!segments_.empty() && !segments_.back().edited &&
      segments_.back().first + segments_.back().count == storeLines_) {
    segments_.back().count += total - storeLines_;
  } else {
    segments_.push_back(Segment{storeLines_, total - storeLines_, false, {}});
  }
  // Only the new lines are measured. The maximum is not lowered when text is removed, so after
  // edits it is an upper bound until Reset.
  for (std::size_t line = storeLines_; line < total; ++line)
    maxLength_ = std::max(maxLength_, store_.Length(line));
  storeLines_ = total;
  Renumber();
}

// One entry more than there are segments, the last being the total of lines: counts 9, 1 and 5
// give 0, 9, 10, 15.
void LogDocument::Renumber() {
  starts_.assign(1, 0);
  starts_.reserve(segments_.size() + 1);
  for (const Segment& segment : segments_) starts_.push_back(starts_.back() + segment.count);
}

std::size_t LogDocument::SegmentOf(std::size_t line) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), line);
  return static_cast<std::size_t>(it - starts_.begin()) - 1;
}

std::size_t LogDocument::Length(std::size_t line) const {
  if (line >= LineCount()) return 0;
  const std::size_t index = SegmentOf(line);
  const Segment& segment = segments_[index];
  if (segment.edited) return segment.text.size();
  // The offset within the run is added to the run's first store line, because edits can shift
  // document lines against store lines.
  return store_.Length(segment.first + (line - starts_[index]));
}

void LogDocument::AppendText(std::size_t line, std::size_t from, std::size_t count,
                             std::u16string& out) const {
  if (line >= LineCount()) return;
  const std::size_t index = SegmentOf(line);
  const Segment& segment = segments_[index];
  if (!segment.edited) {
    store_.AppendText(segment.first + (line - starts_[index]), from, count, out);
  } else if (from < segment.text.size()) {
    // The check before keeps from inside the text, so the subtraction cannot wrap and a count of
    // npos means the rest.
    out.append(segment.text, from, std::min(count, segment.text.size() - from));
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
  Segment tail{segments_[index].first + offset, segments_[index].count - offset, false, {}};
  segments_[index].count = offset;
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(tail));
  Renumber();
  return index + 1;
}

// Gives the line a text of its own that can be changed, copying it from the store on first use;
// past the end it appends an empty line first. The reference is good only until the segments
// change again.
std::u16string& LogDocument::Materialize(std::size_t line) {
  if (line >= LineCount()) {
    ReplaceLines(LineCount(), LineCount(), {std::u16string()});
    line = LineCount() - 1;
  }
  std::size_t index = SegmentOf(line);
  if (!segments_[index].edited) ReplaceLines(line, line + 1, {Text(line)});
  // Replacing the line may have split its run, which moves it to another index.
  index = SegmentOf(line);
  return segments_[index].text;
}

void LogDocument::ReplaceLines(std::size_t first, std::size_t last,
                               std::vector<std::u16string> lines) {
  // The split at first must come before the one at last: a later split only adds segments behind
  // begin, while the other order could make end stale. With first equal to last, nothing is erased
  // and the lines are just inserted.
  const std::size_t begin = SplitAt(first);
  const std::size_t end = SplitAt(last);
  std::vector<Segment> replacement;
  replacement.reserve(lines.size());
  for (std::u16string& text : lines) {
    maxLength_ = std::max(maxLength_, text.size());
    replacement.push_back(Segment{0, 1, true, std::move(text)});
  }
  const auto at = segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(begin),
                                  segments_.begin() + static_cast<std::ptrdiff_t>(end));
  segments_.insert(at, std::make_move_iterator(replacement.begin()),
                   std::make_move_iterator(replacement.end()));
  Renumber();
}

TextPosition LogDocument::Clip(TextPosition position) const {
  if (LineCount() == 0) return {};
  position.line = std::min(position.line, LineCount() - 1);
  // Uses the line as already clipped, since the column's limit depends on it.
  position.column = std::min(position.column, Length(position.line));
  return position;
}

TextPosition LogDocument::End() const {
  if (LineCount() == 0) return {};
  return {LineCount() - 1, Length(LineCount() - 1)};
}

// Inserting "x\ny" between "ab" and "cd" leaves "abx" and "ycd" and returns column 1 of the second
// line, the position after the inserted text.
TextPosition LogDocument::Insert(TextPosition at, std::u16string_view text) {
  at = Clip(at);
  std::vector<std::u16string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    // Text that ends with a line break gives an empty last part, so a new line begins after it.
    parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  std::u16string& line = Materialize(at.line);
  if (parts.size() == 1) {
    line.insert(at.column, parts.front());
    maxLength_ = std::max(maxLength_, line.size());
    return {at.line, at.column + parts.front().size()};
  }
  // The tail is saved before the line is cut; it ends up behind the last inserted part.
  std::u16string tail = line.substr(at.column);
  line.resize(at.column);
  line.append(parts.front());
  maxLength_ = std::max(maxLength_, line.size());
  std::vector<std::u16string> added(parts.begin() + 1, parts.end());
  added.back().append(tail);
  const TextPosition end{at.line + parts.size() - 1, parts.back().size()};
  ReplaceLines(at.line + 1, at.line + 1, std::move(added));
  return end;
}

void LogDocument::Remove(TextPosition from, TextPosition to) {
  from = Clip(from);
  to = Clip(to);
  if (to <= from) return;
  if (from.line == to.line) {
    Materialize(from.line).erase(from.column, to.column - from.column);
    return;
  }
  // The first line keeps its head and takes the last line's tail; the lines between go whole
  // and are never read.
  std::u16string joined;
  // Both ends are read before ReplaceLines drops the lines they come from.
  AppendText(from.line, 0, from.column, joined);
  AppendText(to.line, to.column, LogLines::npos, joined);
  ReplaceLines(from.line, to.line + 1, {std::move(joined)});
}

// Counts code units, with one for each line break. A result of limit + 1 means "more than limit",
// so the loop can stop early in a long document. From column 2 of a 5-unit line to column 3 of the
// next is 3 + 1 + 3 = 7.
std::uint64_t LogDocument::Distance(TextPosition from, TextPosition to, std::uint64_t limit) const {
  from = Clip(from);
  to = Clip(to);
  if (to <= from) return 0;
  if (from.line == to.line) return std::min<std::uint64_t>(to.column - from.column, limit + 1);
  std::uint64_t total = Length(from.line) - from.column + 1;
  for (std::size_t line = from.line + 1; line < to.line && total <= limit; ++line)
    total += Length(line) + 1;
  total += to.column;
  return std::min(total, limit + 1);
}

void LogDocument::ForEachPiece(TextPosition from, TextPosition to,
                               const std::function<void(std::u16string_view)>& sink) const {
  from = Clip(from);
  to = Clip(to);
  if (to <= from) return;
  std::u16string piece;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    // Each line break is a piece of its own, sent before every line but the first.
    if (line > from.line) sink(u"\n");
    const std::size_t begin = line == from.line ? from.column : 0;
    const std::size_t end = line == to.line ? to.column : Length(line);
    for (std::size_t column = begin; column < end; column += kPieceLength) {
      piece.clear();
      AppendText(line, column, std::min(kPieceLength, end - column), piece);
      // The buffer is reused, so the sink must not keep the view after it returns.
      sink(piece);
    }
  }
}

// An edited segment holds exactly one line, so counting segments counts lines.
std::size_t LogDocument::EditedLineCount() const {
  return static_cast<std::size_t>(
      std::count_if(segments_.begin(), segments_.end(), [](const Segment& s) { return s.edited; }));
}

}  // namespace vorlex::ui
