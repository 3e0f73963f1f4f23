/*
 * Paints a rounded band and lays labels, a link and a close button over it. The strip starts
 * hidden; ShowMessage fills and shows it, Clear hides and empties it, and both report through
 * VisibilityChanged so that the host can adjust its layout. The link only passes on a request;
 * opening the bytes is left to whoever receives ShowBytesRequested.
 */
#include "common/MessageStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/UiText.h"

namespace vorlex::ui {

namespace {

constexpr int kMargin = 4;
constexpr int kIconSize = 16;
const QColor kFrameColour(0xda, 0x44, 0x53);  // the desktop's "negative" red
const QColor kFillColour(0xf9, 0xe0, 0xe2);

}  // namespace

MessageStrip::MessageStrip(QWidget* parent)
    : QWidget(parent),
      icon_(new QLabel(this)),
      message_(new QLabel(this)),
      details_(new QLabel(this)),
      bytesLink_(new QLabel(this)),
      close_(new QToolButton(this)) {
  setObjectName(QStringLiteral("messageStrip"));
  message_->setObjectName(QStringLiteral("stripMessage"));
  details_->setObjectName(QStringLiteral("stripDetails"));
  bytesLink_->setObjectName(QStringLiteral("stripBytesLink"));
  close_->setObjectName(QStringLiteral("stripCloseButton"));

  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize));
  icon_->setAlignment(Qt::AlignTop);
  QFont bold = font();
  bold.setBold(true);
  message_->setFont(bold);
  // Wrapping makes the strip's height depend on its width, which is why HeightFor takes one.
  for (QLabel* text : {message_, details_}) {
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  // The anchor is what makes the label clickable. Its target "bytes" is dropped, as the connected
  // signal takes no argument.
  bytesLink_->setText(QStringLiteral("<a href=\"bytes\">%1</a>").arg(Tr(N_("Show the bytes"))));
  bytesLink_->setToolTip(Tr(N_("Opens the hex view where the analysis stopped")));
  bytesLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(bytesLink_, &QLabel::linkActivated, this, &MessageStrip::ShowBytesRequested);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close_->setAutoRaise(true);
  close_->setToolTip(Tr(N_("Close")));
  connect(close_, &QToolButton::clicked, this, &MessageStrip::Clear);

  auto* texts = new QVBoxLayout;  // owned by the layout it is added to
  texts->setSpacing(1);
  texts->addWidget(message_);
  texts->addWidget(details_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kMargin + 2, kMargin, kMargin, kMargin);
  layout->addWidget(icon_);
  // Stretch 1 gives the texts the spare width; the icon, link and button have none.
  layout->addLayout(texts, 1);
  layout->addWidget(bytesLink_, 0, Qt::AlignTop);
  layout->addWidget(close_, 0, Qt::AlignTop);
  hide();
}

void MessageStrip::ShowMessage(const QString& message, const QString& details, bool withBytes) {
  message_->setText(message);
  details_->setText(details);
  details_->setVisible(!details.isEmpty());
  bytesLink_->setVisible(withBytes);
  show();
  // Sent even when the strip was already visible, since new texts may need another height.
  emit VisibilityChanged();
}

void MessageStrip::Clear() {
  // Must be read before hide(). Unlike isVisible(), it is also true for a shown strip whose window
  // is itself hidden, so the signal is not missed then.
  const bool wasVisible = isVisibleTo(parentWidget());
  hide();
  message_->clear();
  details_->clear();
  if (wasVisible) emit VisibilityChanged();
}

QString MessageStrip::Message() const {
  return message_->text();
}

QString MessageStrip::Details() const {
  return details_->text();
}

int MessageStrip::HeightFor(int width) const {
  return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                       : layout()->totalSizeHint().height();
}

void MessageStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kFrameColour, 1));
  painter.setBrush(kFillColour);
  // A 1 pixel pen is centred on the outline. At a width of 200 the sides lie at 1.5 and 198.5, so
  // the pen covers whole pixels, 1 to 2 and 198 to 199, and the straight edges stay sharp.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

}  // namespace vorlex::ui
