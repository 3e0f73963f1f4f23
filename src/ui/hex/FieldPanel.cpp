/*
 * Joins the field tree and the data inspector in one panel and keeps the tree in step with the
 * dump's caret. Control runs both ways: a new current item in the tree emits BytesChosen, and
 * FollowByte() sets the current item from an offset. The following_ flag separates the two, so
 * that following the caret does not send a selection back. The inspector is refilled from the
 * shared image at each Inspect() call.
 */
#include "hex/FieldPanel.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/UiText.h"
#include "fields/DataInspector.h"

namespace vorlex::ui {

namespace {

// The inspector reads at most this many bytes from the caret on.
constexpr std::size_t kInspectedBytes = 4;

}  // namespace

FieldPanel::FieldPanel(QWidget* parent)
    : QWidget(parent),
      model_(new FieldModel(this)),
      tree_(new QTreeView(this)),
      inspector_(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("fieldPanel"));
  tree_->setObjectName(QStringLiteral("fieldTree"));
  inspector_->setObjectName(QStringLiteral("inspector"));
  tree_->setModel(model_);
  // One line an item, so that the view lays out a group of a thousand records at once.
  tree_->setUniformRowHeights(true);
  tree_->setAllColumnsShowFocus(true);
  tree_->header()->setStretchLastSection(true);
  tree_->setColumnWidth(FieldModel::kFieldColumn, 165);
  tree_->setColumnWidth(FieldModel::kOffsetColumn, 70);
  tree_->setColumnWidth(FieldModel::kLengthColumn, 45);
  inspector_->setColumnCount(2);
  inspector_->setHeaderLabels({Tr(N_("type")), Tr(N_("value at the caret"))});
  inspector_->setRootIsDecorated(false);
  inspector_->setColumnWidth(0, 150);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(tree_);
  split->addWidget(inspector_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split);

  // The tree gets its selection model from setModel(), so this connection must come after that
  // call.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!following_) ChooseItem(current);
          });
}

void FieldPanel::SetContent(std::shared_ptr<const ByteImage> image, const FieldList* fields,
                            const StructureMap* map, const RowStore* rows) {
  image_ = std::move(image);
  // The inspector needs the symbols to read bytes as text. They are copied from the header's
  // symbols field and stay empty when there is none.
  symbols_.clear();
  if (fields)
    for (const Field& field : fields->HeaderFields())
      if (field.kind == SpanKind::kSymbols) symbols_ = field.value;
  // A change of the current item during the reset is not the user's choice.
  following_ = true;
  model_->SetContent(fields, map, rows);
  following_ = false;
  inspector_->clear();
}

void FieldPanel::ChooseItem(const QModelIndex& index) {
  // An invalid index, as when the current item is cleared, has no bytes and emits nothing.
  if (const std::optional<FieldModel::ByteRange> bytes = model_->BytesOf(index))
    emit BytesChosen(bytes->start, bytes->end);
}

void FieldPanel::FollowByte(std::uint32_t offset) {
  const QModelIndex index = model_->IndexOfByte(offset);
  // The selection model signals within the calls below, so the flag has to be set before them and
  // cleared after them.
  following_ = true;
  if (index.isValid()) {
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
  } else {
    // Clearing the current index leaves the selection as it is, so that is cleared separately.
    tree_->selectionModel()->clearCurrentIndex();
    tree_->clearSelection();
  }
  following_ = false;
  Inspect(offset);
}

void FieldPanel::Inspect(std::uint32_t offset) {
  inspector_->clear();
  // Besides skipping an offset past the end, this keeps the subtraction below from wrapping round.
  if (!image_ || offset >= image_->size()) return;
  // Fewer bytes remain near the end: offset 98 of a 100-byte image gives 2.
  const std::size_t count = std::min(kInspectedBytes, image_->size() - offset);
  const std::span<const std::uint8_t> bytes(image_->data() + offset, count);
  QList<QTreeWidgetItem*> items;
  for (const InspectedValue& value : InspectBytes(bytes, symbols_))
    items.append(new QTreeWidgetItem(QStringList{
        Tr(value.type), QString::fromStdU16String(value.value)}));  // owned by the inspector
  inspector_->addTopLevelItems(items);
}

}  // namespace vorlex::ui
