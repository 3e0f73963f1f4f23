/*
 * Passes the analysis' results on to the panes, converting text to QString for the header and
 * moving log lines on as they are. It keeps references to the panes, so they must outlive its last
 * call.
 */
#include "main/MainOutputs.h"

namespace vorlex::ui {

MainOutputs::MainOutputs(WordListModel& words, LogView& log, HeaderPanel& header)
    : words_(words), log_(log), header_(header) {}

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
