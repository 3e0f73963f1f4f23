#pragma once
// The find bar under the word list (and under the compare window's differences): a text searched
// as you type, in the decoded words or, with the "Bytes" toggle on, as hex bytes in the records
// (the toggle is remembered between runs, and the field's hint says which mode is on); the count
// of matches, next and previous, and a toggle that shows only the matching rows. A text that
// grows searches only the rows the shorter text matched.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <optional>

#include "rows/RowMatcher.h"
#include "wordlist/FindTarget.h"

namespace vorlex::ui {

class FindBar : public QWidget {
  Q_OBJECT

 public:
  // `list` shows the rows of `rows`; both outlive the bar.
  FindBar(QTableView& list, FindTarget& rows, QWidget* parent);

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
  void ShowMode();
  void Step(bool forward);
  void Select(int row);
  void ShowCount();

  QTableView& list_;
  FindTarget& words_;
  QPalette editPalette_;
  // The text last searched; its matches are the model's while the rows stay the same.
  std::optional<RowMatcher> lastSearch_;
};

}  // namespace vorlex::ui
