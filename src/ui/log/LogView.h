#pragma once
// The log pane: a fixed-width text pane with both scroll bars and no wrap. It paints only the
// lines and the columns that are in view, so a line millions of characters wide costs no more
// than a short one. It behaves as an editable text pane: a blinking caret, selection by mouse and
// keyboard, copy, select all, typing, deleting and new lines, undo and redo, and a context menu.
// What the user types stays until Clear.

#include <QBasicTimer>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "common/TextPane.h"
#include "log/LogDocument.h"
#include "log/LogEditHistory.h"
#include "log/LogLines.h"
#include "log/LogStore.h"

class QMenu;

namespace vorlex::ui {

class LogView : public TextPane {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);

  // What the analysis does: empty the log, append one line, append a batch of lines.
  void Clear();
  void AppendLine(std::u16string line);
  void AppendBatch(LogBatch batch);
  // Between these, appended lines update neither the scroll bars nor the screen.
  void BeginUpdate();
  void EndUpdate();

  const LogDocument& Document() const { return document_; }

  // The length of the selection, counted up to kMaxCopyLength + 1.
  std::uint64_t SelectionLength() const;
  // The selected text, or an empty text when it exceeds kMaxCopyLength.
  QString SelectedText() const;
  // A selection too long for the clipboard is not copied: CopyTooLarge says so instead.
  void Copy();
  void Cut();
  void Paste();
  // Replaces the selection by text (lines separated by '\n'); `typing` joins it to the letters
  // typed just before into one step of undo.
  void InsertText(const QString& text, bool typing = false);
  // Deletes the selection, or the character before (backward) or after the caret.
  void DeleteCharacter(bool backward);
  void DeleteSelection();

  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  void Undo();
  void Redo();

  // The context menu at the caret's place: Undo, Redo, Cut, Copy, Paste, Delete, Select All and
  // Save log, each enabled when it can act.
  std::unique_ptr<QMenu> CreateContextMenu();
  // Whether the caret shows now (it blinks while the pane has the focus).
  bool CaretShown() const { return caretShown_; }

 signals:
  // The user asked to save the whole log to a file.
  void SaveLogRequested();
  // A copy or cut of more than kMaxCopyLength characters was refused.
  void CopyTooLarge();

 protected:
  bool event(QEvent* e) override;
  void CellsChanged() override;
  // Also ends the typing that undo takes as one step, and shows the caret at once.
  void CaretMoved() override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  // The lines are the document's, one row each.
  std::size_t LineCount() const override { return document_.LineCount(); }
  std::size_t LineLength(std::size_t line) const override { return document_.Length(line); }
  void AppendLineText(std::size_t line, std::size_t from, std::size_t count,
                      std::u16string& out) const override {
    document_.AppendText(line, from, count, out);
  }

  void UpdateScrollBars();
  void EnsureCaretVisible();
  void TextChanged();
  // Replaces the text from `from` to `to` by `fragment` as one step of undo.
  void Replace(TextPosition from, TextPosition to, LogDocument::Fragment fragment, bool typing);
  // After undo or redo: the caret after the text put back.
  void PlaceAfterEdit(TextPosition caret);
  // Shows the caret and starts its blinking anew (after every move or edit).
  void RestartBlink();
  bool CopyFits();
  void RequestSave();
  static bool IsEditingKey(const QKeyEvent* e);
  void PaintLine(QPainter& painter, int row, std::size_t line, std::size_t firstColumn,
                 std::size_t columns) const;

  LogStore store_;
  LogDocument document_{store_};
  LogEditHistory history_;
  int updateDepth_ = 0;
  QBasicTimer blinkTimer_;
  bool caretShown_ = true;
};

}  // namespace vorlex::ui
