#pragma once
// What the log pane and the hex view's memo share: a fixed-width font measured into character
// cells, rows of text painted with their selected part, the caret and the selection moved by the
// keys and the mouse (a TextCaret over the pane's own lines and rows), and copying to the
// clipboard. Each pane adds its layout, its painting and what only it does.

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/TextCaret.h"
#include "common/TextLayout.h"

class QPainter;

namespace vorlex::ui {

class TextPane : public QAbstractScrollArea, protected TextLayout {
  Q_OBJECT

 public:
  // A selection longer than this many characters is not copied: it would not fit in memory.
  static constexpr std::uint64_t kMaxCopyLength = std::uint64_t{64} << 20;

  // Runs a handler of the pane; what it throws is the guard's to catch and show.
  using HandlerGuard = std::function<void(const std::function<void()>& handler)>;
  // Every event of the pane runs through `guard`, so that no failure of its handlers (running
  // out of memory when a long line becomes text) leaves them.
  void SetHandlerGuard(HandlerGuard guard) { guard_ = std::move(guard); }

  // The character cell: width and height of one character of the pane's font.
  qreal CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }

  TextPosition Caret() const { return caret_.Position(); }
  bool HasSelection() const { return caret_.HasSelection(); }
  // Moves the caret; with `extend` the selection grows from its anchor, else it collapses.
  void SetCaret(TextPosition position, bool extend = false);
  void SelectAll();
  // The text position nearest to a point of the viewport.
  TextPosition PositionAt(QPoint point) const;

 protected:
  TextPane(QWidget* parent, TextCaret::Keys keys);

  TextCaret& Cursor() { return caret_; }
  const TextCaret& Cursor() const { return caret_; }
  // The caret moved by a key, the mouse or SetCaret: it is scrolled into view and painted.
  virtual void CaretMoved();
  // Scrolls the view vertically until the caret's row is in it.
  void ShowCaretRow();
  // Moves the caret by a navigation key; false for any other key.
  bool MoveCaretByKey(const QKeyEvent* e);
  // The vertical scroll bar's range and page after the rows or the view's height changed.
  void FitRowRange();

  // The cells have been measured anew (the font changed): lay the text out again.
  virtual void CellsChanged() = 0;

  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  // A left click puts the caret at the point (Shift+click extends the selection); a drag selects.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

  // Rows that fit in the view entirely (at least one).
  int FullRows() const;
  // Character cells that fit across the view (at least one).
  std::size_t FullColumns() const;
  // The row of the view (from 0, negative above it) and the cell boundary nearest to a point.
  long long ViewRowAt(int y) const;
  std::size_t ViewColumnAt(int x) const;
  // The character cell that holds a point's x (not the nearest boundary).
  std::size_t ViewCellAt(int x) const;
  // The rectangle of cells [from, to) of view row `row`.
  QRectF CellRect(int row, std::size_t from, std::size_t to) const;

  // Paints text as view row `row`; cells [selectedFrom, selectedTo) of it show selected.
  void PaintRow(QPainter& painter, int row, const QString& text, std::size_t selectedFrom,
                std::size_t selectedTo) const;
  // Draws text from the baseline's point, each character from its own cell.
  void DrawCells(QPainter& painter, QPointF baseline, const QString& text) const;
  // Paints the caret before cell `column` of view row `row`, when the pane has the focus.
  void PaintCaret(QPainter& painter, int row, std::size_t column) const;

  // Runs a handler through the guard, as the pane's events are (for handlers that a menu or a
  // timer starts).
  void RunGuarded(const std::function<void()>& handler);

  // Puts text on the clipboard; an empty text (a selection too large to copy) only beeps.
  static void ToClipboard(const QString& text);
  static int ClampToInt(std::size_t value);

 private:
  void MeasureCells();
  bool Guarded(const std::function<bool()>& handler);

  HandlerGuard guard_;
  TextCaret caret_;

  qreal charWidth_ = 8;
  int lineHeight_ = 16;
  int ascent_ = 12;
};

// The font of the log and of the hex view: the desktop's fixed-width font, 13 pixels high.
QFont PaneFont();

}  // namespace vorlex::ui
