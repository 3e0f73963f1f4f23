/*
 * Paints list lines by turning their mark-up into a QTextDocument, which paint, sizeHint and
 * LinkAt each build anew through Layout. The three must use the same padding and layout, or the
 * space reserved, the text drawn and the link found no longer agree. A released left button goes
 * through editorEvent to LinkAt, and a hit is reported as linkActivated.
 */
#include "about/RichTextItemDelegate.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

#include "about/MarkupText.h"

namespace vorlex::ui {

namespace {

constexpr int kPadding = 2;  // free pixels left and right of the text

bool IsSelected(const QStyleOptionViewItem& option) {
  return option.state.testFlag(QStyle::State_Selected);
}

// A selected line is drawn on the highlight colour with the window colour as text colour;
// links are blue, or in the text colour of a selected line.
QColor TextColour(const QStyleOptionViewItem& option) {
  return option.palette.color(IsSelected(option) ? QPalette::Base : QPalette::Text);
}

QColor LinkColour(const QStyleOptionViewItem& option) {
  return IsSelected(option) ? TextColour(option) : QColor(Qt::blue);
}

// The width that the line's text may take: the line's own, or the view's when the view asks
// for a size before it has placed the line.
int TextWidth(const QStyleOptionViewItem& option) {
  int width = option.rect.width();
  if (width <= 0) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
      width = view->viewport()->width();
    }
  }
  return std::max(1, width - 2 * kPadding);
}

}  // namespace

std::unique_ptr<QTextDocument> RichTextItemDelegate::Layout(const QStyleOptionViewItem& option,
                                                            const QModelIndex& index) const {
  auto document = std::make_unique<QTextDocument>();
  document->setDocumentMargin(0);
  document->setDefaultFont(option.font);
  // The style sheet must be set before setHtml, because it does not touch text that is already in
  // the document.
  document->setDefaultStyleSheet(
      QStringLiteral("a { color: %1; text-decoration: none; }").arg(LinkColour(option).name()));
  document->setHtml(MarkupToRichText(index.data(Qt::DisplayRole).toString()));
  document->setTextWidth(TextWidth(option));
  return document;
}

void RichTextItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The option is const, so initStyleOption works on a copy, filling in what the item's own data
  // sets, such as its font.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QPalette::ColorRole background = IsSelected(opt) ? QPalette::Highlight : QPalette::Base;
  painter->fillRect(opt.rect, opt.palette.brush(background));

  const std::unique_ptr<QTextDocument> document = Layout(opt, index);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = opt.palette;
  // Plain text takes its colour from this palette at drawing time; links have theirs from the
  // style sheet in Layout.
  context.palette.setColor(QPalette::Text, TextColour(opt));
  painter->save();
  painter->translate(opt.rect.topLeft() + QPoint(kPadding, 0));
  painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
  document->documentLayout()->draw(painter, context);
  painter->restore();
}

QSize RichTextItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const std::unique_ptr<QTextDocument> document = Layout(opt, index);
  const QSizeF size = document->size();
  // Rounded up so that no fraction of a pixel row is cut off: a height of 13.2 becomes 14. The
  // padding that TextWidth took away is added back to the width.
  return {static_cast<int>(std::ceil(size.width())) + 2 * kPadding,
          static_cast<int>(std::ceil(size.height()))};
}

QString RichTextItemDelegate::LinkAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     QPoint pos) const {
  if (!option.rect.contains(pos)) return {};
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const std::unique_ptr<QTextDocument> document = Layout(opt, index);
  // Undoes the shift made in paint: with the line's corner at (10, 40), a pointer at (30, 45)
  // becomes (18, 5) in the document.
  return document->documentLayout()->anchorAt(pos - opt.rect.topLeft() - QPoint(kPadding, 0));
}

bool RichTextItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QString target = LinkAt(option, index, mouse->position().toPoint());
      if (!target.isEmpty()) emit linkActivated(target);
    }
  }
  // The event is passed on even after a link was hit, and the base class alone decides whether it
  // counts as handled.
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace vorlex::ui
