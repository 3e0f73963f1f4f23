#include "main/MainOutputs.h"

namespace vorlex::ui {

MainOutputs::MainOutputs(WordListModel& words, LogView& log, QLabel& info, QLineEdit& symbols,
                         QLineEdit& unknown1, QLineEdit& unknown2)
    : words_(words),
      log_(log),
      info_(info),
      symbols_(symbols),
      unknown1_(unknown1),
      unknown2_(unknown2) {}

void MainOutputs::AppendLogLine(std::u16string line) {
  log_.AppendLine(std::move(line));
}

void MainOutputs::SetInfo(std::u16string text) {
  info_.setText(QString::fromStdU16String(text));
}

void MainOutputs::SetSymbols(std::u16string text) {
  // The field shows the whole symbol text, a U+0000 symbol and those after it included (its
  // length limit is raised above a line edit's default for the 65535 symbols a header can hold).
  symbols_.setText(QString::fromStdU16String(text));
  symbols_.setCursorPosition(0);
}

void MainOutputs::SetUnknown1Bytes(std::u16string text) {
  unknown1_.setText(QString::fromStdU16String(text));
  unknown1_.setCursorPosition(0);
}

void MainOutputs::SetUnknown2Bytes(std::u16string text) {
  unknown2_.setText(QString::fromStdU16String(text));
  unknown2_.setCursorPosition(0);
}

}  // namespace vorlex::ui
