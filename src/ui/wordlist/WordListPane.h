#pragma once
// The word list as one pane that a window hosts: the list (a WordListView over a WordListModel),
// the find bar under it, copying and exporting rows, the column click that sorts, and the link
// from a row to its bytes. The host fills the model, reports the failures of the pane's handlers
// and decides what showing a row's bytes means; the pane knows no other window.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "rows/RowStore.h"
#include "wordlist/WordListModel.h"

class QAction;

namespace vorlex {
class RowsWriter;
}

namespace vorlex::ui {

class BackgroundTask;
class FindBar;
class HeaderMenu;
class WordListView;

class WordListPane : public QWidget {
  Q_OBJECT

 public:
  // Runs a handler of the pane and shows a failure that leaves it.
  using HandlerGuard = std::function<void(const std::function<void()>& handler)>;
  // The save dialog of Export: the chosen file's name and, in filterIndex, its type; an empty
  // name on cancel.
  using ExportDialog =
      std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)>;

  explicit WordListPane(QWidget* parent);
  // Stops a find search still running before the rows it reads go.
  ~WordListPane() override;

  void SetHandlerGuard(HandlerGuard guard) { guard_ = std::move(guard); }
  void SetExportDialog(ExportDialog dialog) { exportDialog_ = std::move(dialog); }
  // The file the rows were read from: Export never writes onto it.
  void SetSourceFile(const QString& fileName) { sourceFile_ = fileName; }

  // The rows. The host clears and adds them through the model, then calls RowsChanged.
  WordListModel& Words() { return *words_; }
  const WordListModel& Words() const { return *words_; }
  // After the rows changed (also after an Open that failed half-way): the find bar searches the
  // new rows and the number columns widen where their longest cell does not fit.
  void RowsChanged();

  // The bytes of the current row: its record, or a block header row's start byte.
  std::optional<RowStore::ByteRange> CurrentRowBytes() const;
  // Makes the row `id` current and selected and scrolls the list to it, without RowBytesWanted;
  // a row the find filter hides is left alone.
  void ShowRow(std::uint32_t id);

  // The header click: sorts by `column`, then by block, and marks the column.
  void SortByColumn(int column);
  // "Sort ascending" or "Sort descending" of the header's menu: by `column` in that direction,
  // with the blocks together as the menu says; the header shows the direction.
  void SortFromMenu(int column, SortDirection direction);
  // The header's menu: the columns shown, and whether sorts keep the blocks together.
  HeaderMenu& Header();
  // The settings file that keeps the shown columns, their widths and the find bar's mode between
  // runs (read now).
  void SetSettingsFile(const QString& settingsFile);
  // How long a sort runs before its progress dialog shows, in milliseconds.
  void SetProgressDelay(int delay) { progressDelay_ = delay; }
  // Lists of this many rows or more are sorted off the interface thread: the window keeps
  // painting and shows the sort's progress, input waits, and rows that change (an Open)
  // abandon the sort.
  void SetBackgroundSortRows(std::size_t rows) { backgroundSortRows_ = rows; }
  static constexpr std::size_t kBackgroundSortRows = 200000;
  // Lists of this many rows or more are searched by the find bar off the interface thread (by
  // default FindBar::kBackgroundRows): typing never waits for a search, and whatever acts on the
  // rows shown waits for the search of the current text.
  void SetBackgroundFindRows(std::size_t rows);
  // The list's actions: the current row, all rows shown or their words to the clipboard (as the
  // dump tool writes them), and the rows shown to a file.
  void CopyRow();
  void CopyAllRows();
  void CopyAllWords();
  void ExportRows();
  // Adds a host's action to the end of the list's context menu.
  void AddListAction(QAction* action);

  // The find bar's height while it is shown: a host that gives the pane less still shows the
  // whole bar, over what lies below.
  QSize minimumSizeHint() const override;

 signals:
  // The user made another row current: a host that shows bytes shows this row's.
  void RowBytesWanted();
  // A row was double-clicked: the host brings up its bytes.
  void ShowBytesRequested();
  // The find bar was shown or hidden.
  void MinimumHeightChanged();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateList();
  void CreateActions();
  void ArrangeControls();
  void FitNumberColumns();
  int CellMargins() const;
  void RunGuarded(const std::function<void()>& handler);
  void CopyRows(const std::function<void(RowsWriter&)>& write);
  // Sorts the list by `sort` (on another thread for a long list), then marks `column` in the
  // header with `indicator`.
  void RunSort(const std::function<void(RowOrder&, std::vector<std::uint32_t>&,
                                        const RowOrder::CellText&)>& sort,
               const std::function<void()>& sortHere, int column, Qt::SortOrder indicator);
  // False when the sort was abandoned (cancelled, or the rows changed).
  bool SortInBackground(const std::function<void(RowOrder&, std::vector<std::uint32_t>&,
                                                 const RowOrder::CellText&)>& sort);

  WordListModel* words_;
  WordListView* list_;
  FindBar* findBar_;
  HeaderMenu* headerMenu_ = nullptr;
  BackgroundTask* runningSort_ = nullptr;  // while a sort runs off the interface thread
  int progressDelay_ = 500;
  std::size_t backgroundSortRows_ = kBackgroundSortRows;
  HandlerGuard guard_;
  ExportDialog exportDialog_;
  QString sourceFile_;
  int exportFilter_ = 0;
  bool showingRow_ = false;  // ShowRow is making a row current
};

}  // namespace vorlex::ui
