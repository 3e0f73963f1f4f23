#pragma once
// The main window: the top panel with the buttons and the header fields, the word list, the bar
// and the log. It owns the three actions (Open, HEX, About) and the analysis that Open runs.

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "Analysis.h"
#include "LogView.h"
#include "SplitterBar.h"
#include "UiHooks.h"
#include "WordListModel.h"

namespace vorlex::ui {

class MainOutputs;
class TfmHex;

class TfmMain : public QWidget {
  Q_OBJECT

 public:
  // The caption of the main window and, from its creation on, the application title.
  static constexpr const char* kCaption = "Vorlex v0.14";

  explicit TfmMain(UiHooks hooks = DefaultUiHooks());
  ~TfmMain() override;

  // The hex view window that Open empties and HEX shows.
  void SetHexWindow(TfmHex* hex) { hex_ = hex; }
  UiHooks& Hooks() { return hooks_; }
  std::shared_ptr<const TmByteArray> FileData() const { return analysis_->FileDataPtr(); }
  WordListModel& Words() { return *words_; }
  int LogHeight() const { return logHeight_; }

  // Runs an event handler. A failure that leaves it is shown in the error box over `parent`
  // and goes no further: the program goes on, and nothing the handler did is undone.
  void RunHandler(QWidget* parent, const std::function<void()>& handler);

  // The handlers of the actions and of the word list's header.
  void acOpenExecute();
  void acHexExecute();
  void acAboutExecute();
  void lvWordsColumnClick(int column);

  // Controls and actions, owned by this window.
  QFrame* TntPanel1 = nullptr;
  QLabel* TntLabel1 = nullptr;
  QLabel* TntLabel2 = nullptr;
  QLabel* TntLabel3 = nullptr;
  QLabel* lbInfo = nullptr;
  QLineEdit* edSymbols = nullptr;
  QLineEdit* edUnknownBytes = nullptr;
  QLineEdit* edUnknownBytes2 = nullptr;
  QToolButton* TntBitBtn1 = nullptr;
  QToolButton* TntBitBtn2 = nullptr;
  QToolButton* PngBitBtn1 = nullptr;
  QTableView* lvWords = nullptr;
  SplitterBar* TntSplitter1 = nullptr;
  LogView* lbLog = nullptr;
  QAction* acOpen = nullptr;
  QAction* acAbout = nullptr;
  QAction* acHex = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  void CreateActions();
  void CreatePanel();
  void CreateWordList();
  void ArrangeControls();
  void ShowError(QWidget* parent, const QString& message);

  UiHooks hooks_;
  WordListModel* words_ = nullptr;
  std::unique_ptr<MainOutputs> outputs_;
  std::unique_ptr<Analysis> analysis_;
  TfmHex* hex_ = nullptr;
  QString openFilter_;
  int logHeight_ = 140;
  bool placed_ = false;
};

}  // namespace vorlex::ui
