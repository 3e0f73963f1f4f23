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
#include <optional>
#include <string>

#include "common/SplitterBar.h"
#include "common/UiHooks.h"
#include "format/Analysis.h"
#include "log/LogView.h"
#include "wordlist/FindBar.h"
#include "wordlist/WordListModel.h"

namespace vorlex {
class RowsWriter;
}

namespace vorlex::ui {

class MainOutputs;
class HexWindow;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // The caption of the main window and, from its creation on, the application title.
  static constexpr const char* kCaption = "Vorlex v0.14";

  explicit MainWindow(UiHooks hooks = DefaultUiHooks());
  ~MainWindow() override;

  // The hex view window that Open empties and HEX shows.
  void SetHexWindow(HexWindow* hex) { hex_ = hex; }
  UiHooks& Hooks() { return hooks_; }
  std::shared_ptr<const ByteImage> FileData() const { return analysis_->FileDataPtr(); }
  WordListModel& Words() { return *words_; }
  const StructureMap& Map() const { return analysis_->Map(); }
  int LogHeight() const { return logHeight_; }

  // Runs an event handler. A failure that leaves it is shown in the error box over `parent`
  // and goes no further: the program goes on, and nothing the handler did is undone.
  // `details`, when given, is read after a failure: the details of the error box.
  void RunHandler(QWidget* parent, const std::function<void()>& handler,
                  const QString* details = nullptr);

  // The handlers of the actions and of the word list's header.
  void OpenFile();
  // The Open flow for a file chosen elsewhere: the command line or a drop.
  void OpenPath(const QString& fileName);
  // Start-up: opens the first argument once the window is shown; more than one argument also
  // writes the usage line to stderr.
  void OpenAtStart(const QStringList& arguments);
  // The file of the last Open, as given.
  const QString& ExaminedFile() const { return examinedFile_; }
  void CopyRow();
  void CopyAllRows();
  void CopyAllWords();
  void ExportRows();
  void ShowHexWindow();
  void ShowAbout();
  void OnHeaderClicked(int column);
  // Saves the log, with the user's edits, to a file the user chooses.
  void SaveLog();

  // The bytes of the word list's current row: its record, or a block header row's start byte.
  std::optional<RowStore::ByteRange> CurrentRowBytes() const;
  // Selects the word-list row of the record (or block start) that holds the byte at offset,
  // and scrolls the list to it; a byte of no record leaves the list as it is.
  void SelectRowOfByte(std::uint32_t offset);

  // Controls and actions, owned by this window.
  QFrame* headerPanel = nullptr;
  QLabel* symbolsLabel = nullptr;
  QLabel* unknown1Label = nullptr;
  QLabel* unknown2Label = nullptr;
  QLabel* infoLabel = nullptr;
  QLineEdit* symbolsEdit = nullptr;
  QLineEdit* unknown1Edit = nullptr;
  QLineEdit* unknown2Edit = nullptr;
  QToolButton* openButton = nullptr;
  QToolButton* hexButton = nullptr;
  QToolButton* aboutButton = nullptr;
  QTableView* wordList = nullptr;
  SplitterBar* splitter = nullptr;
  LogView* logPane = nullptr;
  QAction* openAction = nullptr;
  QAction* aboutAction = nullptr;
  QAction* hexAction = nullptr;
  FindBar* findBar = nullptr;
  QAction* findAction = nullptr;
  QAction* findNextAction = nullptr;
  QAction* findPreviousAction = nullptr;
  QAction* copyRowAction = nullptr;
  QAction* copyAllRowsAction = nullptr;
  QAction* copyAllWordsAction = nullptr;
  QAction* exportAction = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void NameControls();
  void CreateActions();
  void CreatePanel();
  void CreateWordList();
  void CreateListActions();
  // Opens fileName; on a failure, details says where the analysis stopped.
  void Open(const QString& fileName, QString& details);
  void CopyRows(const std::function<void(RowsWriter&)>& write);
  void ArrangeControls();
  // Widens the "#" and "# in blk" columns where their longest cell does not fit.
  void FitNumberColumns();
  int CellMargins() const;
  // A copy was too large for the clipboard: says so and offers to save the log instead.
  void OfferSaveLog();
  void AfterOpen();
  void FollowOpenInHexWindow();
  void OnCurrentRowChanged(const QModelIndex& current);
  void OnRowDoubleClicked(const QModelIndex& index);

  UiHooks hooks_;
  WordListModel* words_ = nullptr;
  std::unique_ptr<MainOutputs> outputs_;
  std::unique_ptr<Analysis> analysis_;
  HexWindow* hex_ = nullptr;
  QString openFilter_;
  QString examinedFile_;
  int exportFilter_ = 0;
  int logHeight_ = 140;
  bool placed_ = false;
  bool followingHex_ = false;  // a click in the hex view is selecting its row
};

}  // namespace vorlex::ui
