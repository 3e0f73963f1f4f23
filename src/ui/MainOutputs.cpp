#include "MainOutputs.h"

namespace vorlex::ui {

namespace {

// A one-line text control holds its text only up to the first U+0000.
QString UpToNul(const std::u16string& text) {
  return QString::fromStdU16String(text.substr(0, text.find(u'\0')));
}

}  // namespace

MainOutputs::MainOutputs(WordListModel& words, LogView& log, QLabel& info, QLineEdit& symbols,
                         QLineEdit& unknownBytes, QLineEdit& unknownBytes2,
                         std::function<void()> clearHex)
    : words_(words),
      log_(log),
      info_(info),
      symbols_(symbols),
      unknownBytes_(unknownBytes),
      unknownBytes2_(unknownBytes2),
      clearHex_(std::move(clearHex)) {}

void MainOutputs::AppendLogLine(std::u16string line) {
  // A line of the log pane ends at a U+0000, as the symbols field does.
  line.resize(std::min(line.size(), line.find(u'\0')));
  log_.AppendLine(std::move(line));
}

void MainOutputs::SetInfo(std::u16string text) {
  info_.setText(UpToNul(text));
}

void MainOutputs::SetSymbols(std::u16string text) {
  symbols_.setText(UpToNul(text));
  symbols_.setCursorPosition(0);
}

void MainOutputs::SetUnknownBytes(std::u16string text) {
  unknownBytes_.setText(UpToNul(text));
  unknownBytes_.setCursorPosition(0);
}

void MainOutputs::SetUnknownBytes2(std::u16string text) {
  unknownBytes2_.setText(UpToNul(text));
  unknownBytes2_.setCursorPosition(0);
}

}  // namespace vorlex::ui
