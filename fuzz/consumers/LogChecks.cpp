#include "LogChecks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Require.h"
#include "log/LogDocument.h"
#include "log/LogEditHistory.h"

namespace vorlex::fuzz {

namespace {

using ui::LogDocument;
using ui::LogEditHistory;
using ui::TextPosition;

// A slice as wide as a viewer's visible columns.
constexpr std::size_t kSlice = 48;
// Lines up to this length are also made whole and compared with their slices.
constexpr std::size_t kWholeLineLimit = 1024;
// Code units of whole lines made per input: the trace repeats the remaining body after every
// record, so making every line whole would cost the square of the block.
constexpr std::size_t kWholeTextBudget = 1 << 16;
// Lines whose head and tail go into the fingerprint of the edited text.
constexpr std::size_t kFingerprintLines = 512;
// Code units a check of ForEachPiece against Distance may walk.
constexpr std::uint64_t kPieceWalkLimit = 1 << 16;

std::u16string Slice(const LogStore& log, std::size_t line, std::size_t from) {
  std::u16string text;
  log.AppendText(line, from, kSlice, text);
  return text;
}

// Reads one log line as a viewer would: its head, its tail, a slice at a position that depends
// on `seed`, and nothing past its end. Each slice must be as long as the line's length promises;
// short lines must also agree with their whole text.
void ReadLogLine(const LogStore& log, const LogDocument& document, std::size_t line,
                 std::size_t seed, std::size_t& budget) {
  const std::size_t length = log.Length(line);
  const std::size_t tailFrom = length > kSlice ? length - kSlice : 0;
  const std::size_t middleFrom = length == 0 ? 0 : seed % length;
  const std::u16string head = Slice(log, line, 0);
  const std::u16string tail = Slice(log, line, tailFrom);
  const std::u16string middle = Slice(log, line, middleFrom);
  Require(head.size() == std::min(length, kSlice), "head slice of a log line");
  Require(tail.size() == length - tailFrom, "tail slice of a log line");
  Require(middle.size() == std::min(kSlice, length - middleFrom), "slice of a log line");
  Require(Slice(log, line, length).empty(), "slice past the end of a log line");
  if (length > kWholeLineLimit || length > budget) return;
  budget -= length;
  const std::u16string whole = log.Text(line);
  Require(document.Text(line) == whole, "a line of the document against the log's");
  Require(whole.size() == length, "whole log line");
  Require(whole.compare(0, head.size(), head) == 0, "head slice against the whole line");
  Require(whole.compare(tailFrom, tail.size(), tail) == 0, "tail slice against the whole line");
  Require(whole.compare(middleFrom, middle.size(), middle) == 0, "slice against the whole line");
}

// The line count, every line's length and the head and tail of the first lines: enough to tell
// two texts apart after an undo without making a trace line whole.
std::u16string Fingerprint(const LogDocument& document) {
  std::u16string print;
  // A text of no lines and one of one empty line are the same text: an edit of an empty log
  // leaves the latter.
  const std::size_t lines = std::max<std::size_t>(document.LineCount(), 1);
  print += static_cast<char16_t>(lines & 0xFFFF);
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t length = line < document.LineCount() ? document.Length(line) : 0;
    print += static_cast<char16_t>(length & 0xFFFF);
    print += static_cast<char16_t>(length >> 16);
    if (line >= kFingerprintLines || length == 0) continue;
    document.AppendText(line, 0, kSlice, print);
    if (length > kSlice) document.AppendText(line, length - kSlice, kSlice, print);
  }
  return print;
}

TextPosition ChosenPosition(const LogDocument& document, InputChoices& choices) {
  const std::size_t lines = std::max<std::size_t>(document.LineCount(), 1);
  const std::size_t line = choices.Below(lines);
  const std::size_t length = document.LineCount() == 0 ? 0 : document.Length(line);
  // Most positions within the line; some at its end or beyond it, which Clip brings back.
  const std::size_t column = choices.Below(length + 2);
  return document.Clip({line, column});
}

// The text a user types: a few letters of the input's choices, sometimes with a line break.
std::u16string TypedText(InputChoices& choices) {
  std::u16string text;
  const std::size_t length = choices.Below(6);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = choices.Next();
    text += c % 5 == 0 ? u'\n' : static_cast<char16_t>(u'a' + c % 26);
  }
  return text;
}

// What ForEachPiece hands over between two positions adds up to their distance.
void CheckPieces(const LogDocument& document, TextPosition from, TextPosition to) {
  const std::uint64_t distance = document.Distance(from, to, kPieceWalkLimit);
  if (distance > kPieceWalkLimit) return;
  std::uint64_t handed = 0;
  document.ForEachPiece(from, to, [&handed](std::u16string_view piece) { handed += piece.size(); });
  Require(handed == distance, "the pieces between two positions against their distance");
}

// One edit through the history: typed text, a deletion, or a stretch moved elsewhere.
void OneEdit(LogDocument& document, LogEditHistory& history, InputChoices& choices) {
  TextPosition from = ChosenPosition(document, choices);
  TextPosition to = ChosenPosition(document, choices);
  if (to < from) std::swap(from, to);
  CheckPieces(document, from, to);
  switch (choices.Next() % 3) {
    case 0:
      history.Replace(document, from, from, LogDocument::FromText(TypedText(choices)), true);
      break;
    case 1: {
      // Typed text taken out again leaves the text as it was; then a deletion.
      const std::u16string before = Fingerprint(document);
      document.Remove(from, document.Insert(from, TypedText(choices)));
      Require(Fingerprint(document) == before, "a text inserted and removed again");
      history.Replace(document, from, to, {}, false);
      break;
    }
    default: {
      // Cut and paste: what a cut took out goes back elsewhere as slices of the store's lines.
      const std::size_t linesBefore = document.LineCount();
      LogDocument::Fragment cut = document.Take(from, to);
      const TextPosition end = document.Put(from, cut);
      Require(end == to && std::max<std::size_t>(document.LineCount(), 1) ==
                               std::max<std::size_t>(linesBefore, 1),
              "a cut put back where it was");
      history.EndTyping();
      history.Replace(document, from, to, {}, false);
      history.Replace(document, ChosenPosition(document, choices),
                      ChosenPosition(document, choices), std::move(cut), false);
      break;
    }
  }
  Require(document.End() == document.Clip({SIZE_MAX, SIZE_MAX}), "the end of the text");
}

}  // namespace

void ReadLog(const LogStore& log) {
  // The pane reads unedited lines through its document.
  LogDocument document(log);
  document.Reset();
  Require(document.EditedLineCount() == 0, "no edited line in a new document");
  std::size_t budget = kWholeTextBudget;
  for (std::size_t line = 0; line < log.LineCount(); ++line)
    ReadLogLine(log, document, line, line * 7919, budget);
}

void EditLog(const LogStore& log, InputChoices& choices) {
  LogDocument document(log);
  document.Reset();
  Require(document.LineCount() == log.LineCount(), "the document holds the log's lines");
  const std::u16string original = Fingerprint(document);
  LogEditHistory history;
  const std::size_t edits = choices.Below(5);
  for (std::size_t i = 0; i < edits; ++i) OneEdit(document, history, choices);
  const std::u16string edited = Fingerprint(document);
  while (history.CanUndo()) history.Undo(document);
  Require(Fingerprint(document) == original, "undoing every edit gives the log back");
  while (history.CanRedo()) history.Redo(document);
  Require(Fingerprint(document) == edited, "redoing every edit gives the edited text back");
  history.Clear();
  Require(!history.CanUndo() && !history.CanRedo(), "a cleared history");
}

}  // namespace vorlex::fuzz
