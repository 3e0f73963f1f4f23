#pragma once
// The find bar under the word list (and under the compare window's differences): a text searched
// as you type, in the decoded words or, with the "Bytes" toggle on, as hex bytes in the records
// (the toggle is remembered between runs, and the field's hint says which mode is on); the count
// of matches, next and previous, and a toggle that shows only the matching rows. A text that
// grows searches only the rows the shorter text matched. A long list is searched off the
// interface thread, the latest text winning: a key typed meanwhile drops the search of the text
// before it, and the matches show once found.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>

#include "rows/RowMatcher.h"
#include "wordlist/FindTarget.h"

namespace vorlex::ui {

class FindBar : public QWidget {
  Q_OBJECT

 public:
  // `list` shows the rows of `rows`; both outlive the bar.
  FindBar(QTableView& list, FindTarget& rows, QWidget* parent);
  ~FindBar() override;

  // Adds the bar's keys to `window` as window shortcuts: Ctrl+F (Start), F3 (FindNext) and
  // Shift+F3 (FindPrevious), with the object names findAction, findNextAction and
  // findPreviousAction.
  void AddActionsTo(QWidget& window);

  // Shows the bar with its text selected for typing over.
  void Start();
  // Hides the bar; the list shows all its rows again.
  void Stop();
  // Searches the text again, after the rows changed (an Open).
  void Refresh();
  void FindNext();
  void FindPrevious();

  // Whether the text is searched as hex bytes in the records rather than in the words.
  FindMode Mode() const;
  void SetMode(FindMode mode);
  // The settings file that keeps the mode between runs (read now); without one the mode is kept
  // for this window only.
  void SetSettingsFile(const QString& settingsFile);

  // Lists of this many rows or more are searched off the interface thread.
  void SetBackgroundRows(std::size_t rows) { backgroundRows_ = rows; }
  static constexpr std::size_t kBackgroundRows = 100000;
  // Whether the search of the current text still runs off the interface thread: the matches
  // shown are still those of an earlier text.
  bool Searching() const { return pending_ != nullptr; }
  // Waits for a search still running and shows its matches: whatever acts on the rows shown
  // (copy, export, a double-click, a sort) calls this first.
  void Settle();
  // Drops a search still running without showing anything of it: the rows it reads are about to
  // change or go.
  void DropSearch();

  QLineEdit* findEdit = nullptr;
  QCheckBox* bytesBox = nullptr;
  QLabel* matchLabel = nullptr;
  QCheckBox* onlyMatchingBox = nullptr;
  QToolButton* closeButton = nullptr;

 signals:
  // The bar was shown or hidden; the window makes room for it or gives it back to the list.
  void VisibilityChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  // Shows the target's matches of `matcher`, the first from the current row on selected.
  void ShowMatches(const RowMatcher& matcher);
  // A search off the interface thread has ended: its matches show unless a newer text dropped it.
  void SearchEnded();
  void SaveMode() const;
  void ShowMode();
  void Step(bool forward);
  void Select(int row);
  void ShowCount();

  QTableView& list_;
  FindTarget& words_;
  QPalette editPalette_;
  // The text last searched; its matches are the model's while the rows stay the same.
  std::optional<RowMatcher> lastSearch_;
  // The search of a newer text running off the interface thread.
  struct PendingSearch;
  std::unique_ptr<PendingSearch> pending_;
  std::size_t backgroundRows_ = kBackgroundRows;
  QString settingsFile_;
};

}  // namespace vorlex::ui
