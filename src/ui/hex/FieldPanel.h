#pragma once
// The field panel beside the dump: the tree of fields (header fields, blocks with their records,
// a record's parts) and below it the data inspector, which reads the bytes at the caret as
// numbers and text. Choosing an item asks for its bytes to be selected; the dump's caret picks
// the item that holds its byte.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "fields/FieldList.h"
#include "format/ByteImage.h"
#include "hex/FieldModel.h"

class QTreeView;
class QTreeWidget;

namespace vorlex::ui {

class FieldPanel : public QWidget {
  Q_OBJECT

 public:
  explicit FieldPanel(QWidget* parent);

  // Shows the fields of `image`; null fields empty the panel. Everything must outlive the
  // showing.
  void SetContent(std::shared_ptr<const ByteImage> image, const FieldList* fields,
                  const StructureMap* map, const RowStore* rows);
  // The caret stands on the byte at offset: its item becomes the current one (without asking
  // for its bytes) and the inspector reads the bytes from there.
  void FollowByte(std::uint32_t offset);
  // The inspector reads the bytes from offset on; the tree stays as it is.
  void Inspect(std::uint32_t offset);

  QTreeView* tree() const { return tree_; }
  QTreeWidget* inspector() const { return inspector_; }

 signals:
  // The user chose an item: its bytes [start, end), or the place of the stop with start == end.
  void BytesChosen(std::uint32_t start, std::uint32_t end);

 private:
  void ChooseItem(const QModelIndex& index);

  FieldModel* model_;
  QTreeView* tree_;
  QTreeWidget* inspector_;
  std::shared_ptr<const ByteImage> image_;
  std::u16string symbols_;
  bool following_ = false;  // the caret, not the user, changes the current item
};

}  // namespace vorlex::ui
