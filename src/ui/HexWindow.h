#pragma once
// The hex view window: the whole byte image as a hex dump, 15 bytes a line. It is built when the
// window is shown while its memo is empty, so at most once per opened file and only on request.
// Closing the window only hides it.

#include <QWidget>

#include "HexLegend.h"
#include "HexView.h"

namespace vorlex::ui {

class MainWindow;

class HexWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HexWindow(MainWindow& mainWindow);
  ~HexWindow() override;

  // Empties the memo; the next showing builds the dump anew.
  void ClearMemo();
  // Builds the dump of the current byte image unless the memo holds one.
  void BuildDumpIfEmpty();
  // Selects the bytes of the word list's current row and scrolls them into view.
  void ShowCurrentRow();

  HexView* hexMemo;
  HexLegend* legend;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PlaceOverMainWindow();

  MainWindow& mainWindow_;
  bool placed_ = false;
};

}  // namespace vorlex::ui
