#include "main/MainOutputs.h"

namespace vorlex::ui {

MainOutputs::MainOutputs(WordListModel& words, LogView& log, HeaderPanel& header,
                         std::function<void()> clearHex)
    : words_(words), log_(log), header_(header), clearHex_(std::move(clearHex)) {}

void MainOutputs::AppendLogLine(std::u16string line) {
  log_.AppendLine(std::move(line));
}

void MainOutputs::SetInfo(std::u16string text) {
  header_.SetInfo(QString::fromStdU16String(text));
}

void MainOutputs::SetSymbols(std::u16string text) {
  header_.SetSymbols(QString::fromStdU16String(text));
}

void MainOutputs::SetUnknown1Bytes(std::u16string text) {
  header_.SetUnknown1(QString::fromStdU16String(text));
}

void MainOutputs::SetUnknown2Bytes(std::u16string text) {
  header_.SetUnknown2(QString::fromStdU16String(text));
}

}  // namespace vorlex::ui
