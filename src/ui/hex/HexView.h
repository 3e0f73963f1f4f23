#pragma once
// The hex view's memo: a read-only, word-wrapped text of the dump lines of a byte image, with a
// vertical scroll bar only. Lines are made from the image when they are shown or copied, so a
// large image is "in" the memo at once and costs no more to show than a small one.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextPane.h"
#include "fields/FieldList.h"
#include "format/ByteImage.h"
#include "rows/RowStore.h"
#include "structure/StructureMap.h"
#include "text/TextPosition.h"

namespace vorlex::ui {

class HexView : public TextPane {
  Q_OBJECT

 public:
  explicit HexView(QWidget* parent = nullptr);

  // The text becomes the dump of image, as the image is now (it is never changed afterwards).
  void SetImage(std::shared_ptr<const ByteImage> image);
  // Empties the text.
  void Clear();
  bool IsEmpty() const { return !image_; }
  // The structure map that colours the bytes, with the rows its record spans come from. Both
  // must outlive the view; without them the dump stays plain.
  void SetStructure(const StructureMap* map, const RowStore* rows);
  // The field list whose header fields the tooltips name with their values; it must outlive the
  // view. Without it a header byte's tooltip names its span.
  void SetFields(const FieldList* fields) { fields_ = fields; }

  // The byte whose entry (its blank and two digits) holds a point of the viewport.
  std::optional<std::uint32_t> ByteAt(QPoint point) const;
  // The text position of a byte's first digit, and the one after its second.
  TextPosition ByteStart(std::uint32_t offset) const;
  TextPosition ByteEnd(std::uint32_t offset) const;
  // Selects the bytes [start, end) and scrolls them into view, the first one last.
  void SelectBytes(std::uint32_t start, std::uint32_t end);
  // Selects a byte, the caret before it, and scrolls its line to the top of the view.
  void GoToByte(std::uint32_t offset);
  // The byte the caret stands on: from the blank before its entry to the end of its second
  // digit; none without bytes.
  std::optional<std::uint32_t> CaretByte() const;
  // The viewport rectangle of a byte's two digits; empty when the byte is not on screen.
  QRect ByteRect(std::uint32_t offset) const;
  // The tooltip of a point: the byte's offset and the span that holds it.
  QString ToolTipAt(QPoint point) const;

  std::size_t LineCount() const override;
  std::size_t LineLength(std::size_t line) const override;
  QString LineText(std::size_t line) const;
  // Lines wrap at blanks to the width of the view; this many rows show them all.
  std::size_t RowCount() const override;

  // The selected text, lines joined by "\n"; empty when longer than kMaxCopyLength.
  QString SelectedText() const;
  void Copy();

 signals:
  // The user clicked a byte (without extending a selection).
  void ByteClicked(std::uint32_t offset);
  // The caret moved onto another byte, or onto the same one again, by the user or the program.
  void CaretByteChanged(std::uint32_t offset);

 public:
  // Where each row of a line of `text` starts when rows hold `columns` characters: a row ends
  // after the last blank that fits; a word longer than a row is cut.
  static std::vector<std::size_t> WrapStarts(std::string_view text, std::size_t columns);

 protected:
  void CellsChanged() override { Relayout(); }
  void CaretMoved() override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A click also tells which byte it hit.
  void mousePressEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  struct Row {
    std::size_t line;
    std::size_t start;
    std::size_t end;
    bool lastOfLine;
  };
  void AppendLineText(std::size_t line, std::size_t from, std::size_t count,
                      std::u16string& out) const override;
  std::size_t RowOf(TextPosition position) const override;
  TextPosition InRow(std::size_t row, std::size_t offset) const override;

  void Relayout();
  Row RowAt(std::size_t row) const;
  TextPosition InRow(const Row& row, std::size_t offset) const;
  const std::vector<std::size_t>& StartsOf(std::size_t line) const;
  // Paints the background of each byte of a view row by the span that holds it.
  void PaintShades(QPainter& painter, int viewRow, const Row& row) const;
  void PaintStop(QPainter& painter, std::size_t first, int visible) const;
  std::optional<Span> SpanAt(std::uint32_t offset) const;
  QString SpanText(const Span& span) const;
  // A header field's caption and value, "block offset 3: 16 → 80"; empty for other bytes.
  QString FieldText(std::uint32_t offset) const;
  std::uint64_t SelectionLength() const;

  std::shared_ptr<const ByteImage> image_;
  const StructureMap* map_ = nullptr;
  const RowStore* rows_ = nullptr;
  const FieldList* fields_ = nullptr;
  std::size_t fullLines_ = 0;  // lines of 15 bytes
  bool partialLine_ = false;   // a shorter last line (or the one line of an empty image)
  std::vector<std::size_t> fullStarts_;
  std::vector<std::size_t> partialStarts_;
};

}  // namespace vorlex::ui
