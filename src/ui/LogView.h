#pragma once
// The log pane: a fixed-width text pane with both scroll bars and no wrap. It paints only the
// lines and the columns that are in view, so a line millions of characters wide costs no more
// than a short one. It behaves as an editable text pane: a caret, selection by mouse and keyboard,
// copy, select all, typing, deleting and new lines. What the user types stays until Clear.

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <string>

#include "LogDocument.h"
#include "LogLines.h"
#include "LogStore.h"

namespace vorlex::ui {

class LogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A selection longer than this many code units is not copied: it would not fit in memory.
  static constexpr std::uint64_t kMaxCopyLength = std::uint64_t{64} << 20;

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

  // The character cell: width and height of one character of the pane's font.
  qreal CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }
  // The text position under a point of the viewport.
  TextPosition PositionAt(QPoint point) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  void MeasureFont();
  void UpdateScrollBars();
  void EnsureCaretVisible();
  void TextChanged();
  bool HandleNavigation(QKeyEvent* e);
  static bool IsEditingKey(const QKeyEvent* e);
  TextPosition SelectionStart() const { return std::min(anchor_, caret_); }
  TextPosition SelectionEnd() const { return std::max(anchor_, caret_); }
  TextPosition WordStep(TextPosition from, bool forward) const;
  void PaintLine(class QPainter& painter, std::size_t line, qreal y, std::size_t firstColumn,
                 std::size_t columns);

  LogStore store_;
  LogDocument document_{store_};
  TextPosition caret_;
  TextPosition anchor_;
  std::size_t preferredColumn_ = 0;
  int updateDepth_ = 0;
  qreal charWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
};

}  // namespace vorlex::ui
