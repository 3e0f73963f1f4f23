#pragma once
// The hex view window: the whole byte image as a hex dump, 15 bytes a line. It is built when the
// window is shown while its memo is empty, so at most once per opened file and only on request.
// Closing the window only hides it.

#include <QAction>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "hex/HexLegend.h"
#include "hex/HexMinimap.h"
#include "hex/HexView.h"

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

  // Ctrl+G: asks for an offset and goes there.
  void GoToOffset();
  // An offset as typed: hex ("0x1F4" or "1F4") or decimal after "#" ("#500").
  static std::optional<std::uint32_t> ParseOffset(const QString& text);

  HexView* hexMemo;
  HexMinimap* minimap;
  HexLegend* legend;
  QAction* goToAction = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PlaceOverMainWindow();

  MainWindow& mainWindow_;
  bool placed_ = false;
};

}  // namespace vorlex::ui
