#pragma once
// The main window: the header panel along the top, the word-list pane, the bar and the log. It
// owns the three actions (Open, HEX, About) and the analysis that Open runs, and links the word
// list with the hex view window.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/UiHooks.h"
#include "format/Analysis.h"
#include "rows/RowStore.h"
#include "version/ProgramVersion.h"
#include "wordlist/WordListModel.h"

class QAction;
class QMenu;

namespace vorlex::ui {

class HeaderPanel;
class HexWindow;
class LogView;
class CompareWindow;
class MainOutputs;
class MessageStrip;
class RecentFiles;
class RecentMenu;
class SplitterBar;
class StatsWindow;
class WordListPane;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // The caption of the main window and, from its creation on, the application title.
  static constexpr const char* kCaption = "Vorlex v" VORLEX_VERSION;

  explicit MainWindow(UiHooks hooks = DefaultUiHooks());
  ~MainWindow() override;

  // The hex view window that Open empties and HEX shows.
  void SetHexWindow(HexWindow* hex) { hex_ = hex; }
  UiHooks& Hooks() { return hooks_; }
  std::shared_ptr<const ByteImage> FileData() const { return analysis_->FileDataPtr(); }
  WordListModel& Words();
  // The dictionary of the last Open, as analysed.
  const Analysis& Dictionary() const { return *analysis_; }
  const StructureMap& Map() const { return analysis_->Map(); }
  int LogHeight() const { return logHeight_; }

  // Runs an event handler. A failure that leaves it is shown in the error box over `parent`
  // and goes no further: the program goes on, and nothing the handler did is undone.
  // `details`, when given, is read after a failure: the details of the error box.
  void RunHandler(QWidget* parent, const std::function<void()>& handler,
                  const QString* details = nullptr);

  // The handlers of the actions.
  void OpenFile();
  // The Open flow for a file chosen elsewhere: the command line or a drop.
  void OpenPath(const QString& fileName);
  // Start-up: opens the first argument once the window is shown; more than one argument also
  // writes the usage line to stderr.
  void OpenAtStart(const QStringList& arguments);
  // The file of the last Open, as given.
  const QString& ExaminedFile() const { return examinedFile_; }
  void ShowHexWindow();
  // Ctrl+G and Ctrl+I here: the hex view comes up and asks for an offset, or opens its field
  // panel.
  void GoToOffset();
  void ShowFieldPanel();
  void ShowAbout();
  // The statistics window of the rows, made at its first showing.
  void ShowStats();
  // Asks for a second dictionary, reads and analyses it apart from this window's and opens the
  // compare window. A file that cannot be read, is empty or is the opened one is refused with
  // a message naming it; this window's dictionary stays as it is.
  void CompareWith();
  // The compare window of the last "Compare with…", while it belongs to the opened file.
  CompareWindow* Comparison() const { return compare_; }
  // Selects a record's row in the word list and shows its bytes in the hex view.
  void ShowRecordBytes(std::uint32_t row);
  // F1: the page of keyboard shortcuts.
  void ShowShortcuts();
  // Ctrl+Shift+O: the menu of recent files under the Open button.
  void ShowRecentMenu();
  // Opens a file of the recent files; one that has gone (missing, now a folder, unreadable) is
  // taken off the list with a message instead.
  void OpenRecent(const QString& fileName);
  // The hex view comes up with the bytes where the failed Open stopped selected.
  void ShowStopInHexWindow();
  // Saves the log, with the user's edits, to a file the user chooses.
  void SaveLog();

  // The bytes of the word list's current row: its record, or a block header row's start byte.
  std::optional<RowStore::ByteRange> CurrentRowBytes() const;
  // Selects the word-list row of the record (or block start) that holds the byte at offset,
  // and scrolls the list to it; a byte of no record leaves the list as it is.
  void SelectRowOfByte(std::uint32_t offset);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void CreateActions();
  void CreatePanes();
  // Opens fileName; on a failure, details says where the analysis stopped.
  void Open(const QString& fileName, QString& details);
  void ArrangeControls();
  void CreateRecentMenu();
  // The strip above the word list says why the Open failed, until the next Open.
  void ShowOpenFailure(const QString& details);
  // The main and the hex view window's captions name the file and its folder.
  void NameFileInCaptions(const QString& fileName);
  // A copy was too large for the clipboard: says so and offers to save the log instead.
  void OfferSaveLog();
  void AfterOpen();
  void FollowOpenInHexWindow();
  void FollowRowInHexWindow();
  void ShowRowInHexWindow();
  // The comparison's rows of A are those of the file it was made with: an Open closes it.
  void CloseComparison();

  UiHooks hooks_;
  QAction* openAction_ = nullptr;
  QAction* hexAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QAction* statsAction_ = nullptr;
  QAction* compareAction_ = nullptr;
  QAction* shortcutsAction_ = nullptr;
  QAction* recentAction_ = nullptr;
  RecentMenu* recentMenu_ = nullptr;
  MessageStrip* strip_ = nullptr;
  std::unique_ptr<RecentFiles> recent_;
  HeaderPanel* header_ = nullptr;
  WordListPane* list_ = nullptr;
  LogView* log_ = nullptr;
  SplitterBar* splitter_ = nullptr;
  std::unique_ptr<MainOutputs> outputs_;
  std::unique_ptr<Analysis> analysis_;
  HexWindow* hex_ = nullptr;
  StatsWindow* stats_ = nullptr;
  CompareWindow* compare_ = nullptr;
  QString openFilter_;
  QString examinedFile_;
  int logHeight_ = 140;
  bool placed_ = false;
};

}  // namespace vorlex::ui
