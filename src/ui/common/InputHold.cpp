#include "common/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace vorlex::ui {

namespace {

// The events by which a user acts on a window.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputHold::InputHold() {
  QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
  // What the user typed or clicked while the task ran is still waiting: it goes now, before
  // the window takes input again.
  passage_ = nullptr;
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHold::PassesTo(QObject* target) const {
  if (!passage_) return false;
  if (auto* window = qobject_cast<QWindow*>(target)) return window == passage_->windowHandle();
  for (QObject* object = target; object; object = object->parent())
    if (object == passage_) return true;
  return false;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  const bool closing = event->type() == QEvent::Close && event->spontaneous();
  if ((!closing && !IsUserInput(event->type())) || PassesTo(watched)) return false;
  event->ignore();
  return true;
}

}  // namespace vorlex::ui
