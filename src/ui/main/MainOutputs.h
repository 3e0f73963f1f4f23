#pragma once
// The analysis' outputs as the main window shows them: the word list, the log, and the header
// panel's info line and three fields.

#include "format/AnalysisOutputs.h"
#include "log/LogView.h"
#include "main/HeaderPanel.h"
#include "wordlist/WordListModel.h"

namespace vorlex::ui {

class MainOutputs final : public AnalysisOutputs {
 public:
  MainOutputs(WordListModel& words, LogView& log, HeaderPanel& header);

  void ClearRows() override { words_.Clear(); }
  void ClearLog() override { log_.Clear(); }
  void AppendLogLine(std::u16string line) override;
  void AppendLogBatch(LogBatch batch) override { log_.AppendBatch(std::move(batch)); }
  void SetInfo(std::u16string text) override;
  void SetSymbols(std::u16string text) override;
  void SetUnknown1Bytes(std::u16string text) override;
  void SetUnknown2Bytes(std::u16string text) override;
  void AddBlockRows(BlockRows rows) override { words_.Add(std::move(rows)); }

 private:
  WordListModel& words_;
  LogView& log_;
  HeaderPanel& header_;
};

}  // namespace vorlex::ui
