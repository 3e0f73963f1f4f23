#pragma once
// The log pane: a fixed-width text pane with both scroll bars and no wrap. It paints only the
// lines and the columns that are in view, so a line millions of characters wide costs no more
// than a short one. It behaves as an editable text pane: a caret, selection by mouse and keyboard,
// copy, select all, typing, deleting and new lines. What the user types stays until Clear.

#include <QString>
#include <cstdint>
#include <string>

#include "LogDocument.h"
#include "LogLines.h"
#include "LogStore.h"
#include "TextPane.h"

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
  TextPosition Caret() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  // Moves the caret; with `extend` the selection grows from its anchor, else it collapses.
  void SetCaret(TextPosition position, bool extend = false);

  void SelectAll();
  // The selected text, or an empty text when it exceeds kMaxCopyLength.
  QString SelectedText() const;
  void Copy();
  void Cut();
  void Paste();
  // Replaces the selection by text (lines separated by '\n').
  void InsertText(const QString& text);
  // Deletes the selection, or the character before (backward) or after the caret.
  void DeleteCharacter(bool backward);

  // The text position under a point of the viewport.
  TextPosition PositionAt(QPoint point) const;

 protected:
  bool event(QEvent* e) override;
  void CellsChanged() override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  void UpdateScrollBars();
  void EnsureCaretVisible();
  void TextChanged();
  bool HandleNavigation(QKeyEvent* e);
  static bool IsEditingKey(const QKeyEvent* e);
  TextPosition SelectionStart() const { return std::min(anchor_, caret_); }
  TextPosition SelectionEnd() const { return std::max(anchor_, caret_); }
  TextPosition WordStep(TextPosition from, bool forward) const;
  void PaintLine(QPainter& painter, int row, std::size_t line, std::size_t firstColumn,
                 std::size_t columns) const;

  LogStore store_;
  LogDocument document_{store_};
  TextPosition caret_;
  TextPosition anchor_;
  std::size_t preferredColumn_ = 0;
  int updateDepth_ = 0;
};

}  // namespace vorlex::ui
