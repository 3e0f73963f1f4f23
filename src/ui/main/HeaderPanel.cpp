/*
 * Builds a strip of buttons, labels and read-only fields and reports what the user does with the
 * fields. The constructor gives each control to an AnchorLayout with its design rectangle and ties
 * the three fields to eventFilter and ShowFieldMenu. Both ask KindOf which header bytes a field
 * stands for and emit a signal with that kind, while the setters only put text into the controls.
 */
#include "main/HeaderPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <memory>

#include "common/UiText.h"
#include "main/AnchorLayout.h"

namespace vorlex::ui {

namespace {

constexpr int kLabelGap = 2;
// None of these sets names the bottom edge, so a change of the panel's height moves and stretches
// nothing.
constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges kStretching = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
constexpr Qt::Edges kRightTop = Qt::TopEdge | Qt::RightEdge;

}  // namespace

HeaderPanel::HeaderPanel(QAction& open, QAction& hex, QAction& about, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("headerPanel"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* layout = new AnchorLayout(QSize(kDesignWidth, kHeight), this);

  // A label sized to its text; when the desktop's font makes it wider than the room before the
  // field it names, it moves left so that it still ends before that field.
  auto label = [this, layout](const char* name, const QString& text, QPoint at, int fieldLeft,
                              Qt::Edges anchors) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    // Measured once, here: a font set on the panel later changes neither the label's place nor its
    // size.
    const QSize size = l->sizeHint();
    // For the symbols label, at 96 before a field at 144, a text 40 wide stays at 96, as 144 - 2 -
    // 40 is 102; one 60 wide moves to 82 and ends at 142.
    at.setX(std::min(at.x(), fieldLeft - kLabelGap - size.width()));
    layout->AddWidget(l, QRect(at, size), anchors);
  };
  auto field = [this, layout](const char* name, const QRect& at, Qt::Edges anchors) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setMaxLength(std::numeric_limits<int>::max());
    layout->AddWidget(e, at, anchors);
    return e;
  };

  QToolButton* openButton = ActionButton(open);
  openButton->setObjectName(QStringLiteral("openButton"));
  layout->AddWidget(openButton, QRect(2, 2, 40, 40), kLeftTop);
  QToolButton* hexButton = ActionButton(hex);
  hexButton->setObjectName(QStringLiteral("hexButton"));
  hexButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->AddWidget(hexButton, QRect(44, 2, 33, 33), kLeftTop);
  label("symbolsLabel", Tr(N_("Symbols:")), QPoint(96, 8), 144, kLeftTop);
  // Ends at x 453 and widens by as much as the unknown fields move right, so the gap of 75 before
  // them holds as the panel grows.
  symbolsEdit_ = field("symbolsEdit", QRect(144, 4, 309, 21), kStretching);
  infoLabel_ = new QLabel(this);
  infoLabel_->setObjectName(QStringLiteral("infoLabel"));
  infoLabel_->setTextFormat(Qt::PlainText);
  layout->AddWidget(infoLabel_, QRect(56, 36, 357, 13), kStretching);
  label("unknown1Label", Tr(N_("Unknown 1:")), QPoint(464, 8), 528, kRightTop);
  unknown1Edit_ = field("unknown1Edit", QRect(528, 4, 245, 21), kRightTop);
  label("unknown2Label", Tr(N_("Unknown 2:")), QPoint(464, 32), 528, kRightTop);
  unknown2Edit_ = field("unknown2Edit", QRect(528, 28, 245, 21), kRightTop);
  QToolButton* aboutButton = ActionButton(about);
  aboutButton->setObjectName(QStringLiteral("aboutButton"));
  layout->AddWidget(aboutButton, QRect(780, 2, 40, 40), kRightTop);

  // A field's bytes show in the hex view on a click; its context menu opens the field panel.
  for (QLineEdit* edit : {symbolsEdit_, unknown1Edit_, unknown2Edit_}) {
    edit->installEventFilter(this);
    // With this policy the field opens no menu of its own and emits the signal connected below
    // instead.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& at) { ShowFieldMenu(*edit, at); });
  }

  setTabOrder(openButton, hexButton);
  setTabOrder(hexButton, symbolsEdit_);
  setTabOrder(symbolsEdit_, unknown1Edit_);
  setTabOrder(unknown1Edit_, unknown2Edit_);
  setTabOrder(unknown2Edit_, aboutButton);
}

QToolButton* HeaderPanel::ActionButton(QAction& action) {
  auto* button = new QToolButton(this);
  // The button takes its text, icon and tooltip from the action and triggers it when clicked.
  button->setDefaultAction(&action);
  button->setIconSize(QSize(32, 32));
  return button;
}

void HeaderPanel::SetInfo(const QString& text) {
  infoLabel_->setText(text);
}

void HeaderPanel::SetInfoToolTip(const QString& text) {
  infoLabel_->setToolTip(text);
}

void HeaderPanel::SetSymbols(const QString& text) {
  // The field shows the whole symbol text, a U+0000 symbol and those after it included (its
  // length limit is raised above a line edit's default for the 65535 symbols a header can hold).
  SetField(*symbolsEdit_, text);
}

void HeaderPanel::SetUnknown1(const QString& text) {
  SetField(*unknown1Edit_, text);
}

void HeaderPanel::SetUnknown2(const QString& text) {
  SetField(*unknown2Edit_, text);
}

// Whatever is not one of the two unknown fields counts as the symbols field, so the event filter
// belongs on the three fields only; a fourth one needs its own case here.
SpanKind HeaderPanel::KindOf(const QObject* field) const {
  if (field == unknown1Edit_) return SpanKind::kUnknown1;
  if (field == unknown2Edit_) return SpanKind::kUnknown2;
  return SpanKind::kSymbols;
}

// The event is passed on after the signal, so the field still handles the mouse itself. A drag
// that selects text ends with the same button release and is reported too.
bool HeaderPanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
    emit FieldClicked(KindOf(watched));
  return QFrame::eventFilter(watched, e);
}

void HeaderPanel::ShowFieldMenu(QLineEdit& field, const QPoint& at) {
  // The caller owns the standard menu, which is deleted once exec returns and the chosen action
  // has run.
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  menu->setObjectName(QStringLiteral("headerFieldMenu"));
  menu->addSeparator();
  const SpanKind kind = KindOf(&field);
  QAction* show = menu->addAction(Tr(N_("Show in the field panel")));
  show->setObjectName(QStringLiteral("showFieldAction"));
  connect(show, &QAction::triggered, this, [this, kind] { emit FieldPanelRequested(kind); });
  menu->exec(field.mapToGlobal(at));
}

void HeaderPanel::SetField(QLineEdit& field, const QString& text) {
  field.setText(text);
  // setText leaves the cursor at the end, which would scroll a long text's start out of view.
  field.setCursorPosition(0);
}

}  // namespace vorlex::ui
