#pragma once
// The hex view window: the whole byte image as a hex dump, 15 bytes a line. It is built when the
// window is shown while its memo is empty, so at most once per opened file and only on request.
// Closing the window only hides it. The main window's hex window shows the opened file; the
// compare window has one for its second dictionary. Beside the dump, hidden until asked for, the
// field panel lists the fields of the file and reads the bytes at the caret.

#include <QAction>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "fields/FieldList.h"
#include "hex/FieldPanel.h"
#include "hex/HexLegend.h"
#include "hex/HexMinimap.h"
#include "hex/HexView.h"
#include "structure/SpanKinds.h"

namespace vorlex::ui {

class MainWindow;

class HexWindow : public QWidget {
  Q_OBJECT

 public:
  // The dictionary the window shows and whom it tells about clicks. The map and the rows
  // outlive the window.
  struct Source {
    std::function<std::shared_ptr<const ByteImage>()> fileData;
    const StructureMap* map = nullptr;
    const RowStore* rows = nullptr;
    // The bytes of the row its list makes current; none selects nothing.
    std::function<std::optional<RowStore::ByteRange>()> currentRowBytes;
    // The user clicked a byte.
    std::function<void(std::uint32_t offset)> byteClicked;
    // Runs an event handler and shows a failure that leaves it over `parent`.
    std::function<void(QWidget* parent, const std::function<void()>& handler)> runHandler;
    // Asks for one line of text; empty on cancel.
    std::function<QString(QWidget* parent, const QString& title, const QString& label)> askText;
    // Shows a message about what the user typed (an offset that is not one).
    std::function<void(QWidget* parent, const QString& message)> showError;
    // The window it is first shown over.
    QWidget* owner = nullptr;
  };

  // The main window's file.
  explicit HexWindow(MainWindow& mainWindow);
  explicit HexWindow(Source source);
  ~HexWindow() override;

  // Empties the memo; the next showing builds the dump anew.
  void ClearMemo();
  // Builds the dump of the current byte image unless the memo holds one.
  void BuildDumpIfEmpty();
  // Selects the bytes of the word list's current row and scrolls them into view.
  void ShowCurrentRow();

  // Ctrl+G: asks for an offset and selects the byte there; text that is no offset, or an offset
  // past the end, is told in a message.
  void GoToOffset();
  // An offset as typed: hex ("0x1F4" or "1F4") or decimal after "#" ("#500").
  static std::optional<std::uint32_t> ParseOffset(const QString& text);

  // Shows or hides the field panel; the window grows by the panel's width to show it and gives
  // that width back when it hides it.
  void ShowFieldPanel(bool show);
  // Comes up without taking the focus and selects the bytes of the first header span of `kind`
  // (the header panel's fields: symbols, unknown 1, unknown 2); nothing when it was not read.
  void ShowHeaderField(SpanKind kind);
  const FieldList& Fields() const { return fields_; }

  HexView* hexMemo;
  HexMinimap* minimap;
  HexLegend* legend;
  FieldPanel* fieldPanel;
  QAction* goToAction = nullptr;
  QAction* fieldsAction = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void PlaceOverMainWindow();
  void CreateActions();
  void ShowContextMenu(const QPoint& at);
  // The panel chose bytes: select them, without the panel following the caret back.
  void SelectChosenBytes(std::uint32_t start, std::uint32_t end);
  void FollowCaret(std::uint32_t offset);
  void TellOffsetProblem(const QString& message);

  Source source_;
  FieldList fields_;
  bool placed_ = false;
  bool choosing_ = false;  // the panel is selecting bytes
};

}  // namespace vorlex::ui
