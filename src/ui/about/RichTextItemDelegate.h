#pragma once
// Draws each line of a list as mark-up (see MarkupText.h), as high as the mark-up needs, and
// finds the link under the pointer. A click on a link reports its target; the view itself still
// selects the line that was clicked.

#include <QStyledItemDelegate>
#include <memory>

class QTextDocument;

namespace vorlex::ui {

class RichTextItemDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The target of the link at `pos` (in the view's viewport) on the line drawn in option.rect,
  // or an empty text when no link is there.
  QString LinkAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const;

 signals:
  void linkActivated(const QString& target);

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  // The line laid out for `option`, in the colours of a selected or an unselected line.
  std::unique_ptr<QTextDocument> Layout(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const;
};

}  // namespace vorlex::ui
