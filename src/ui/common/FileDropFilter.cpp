/*
 * Filters one window's drag and drop events and turns a dropped local file into a FileDropped
 * signal.
 */
#include "common/FileDropFilter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vorlex::ui {

FileDropFilter::FileDropFilter(QWidget& window) : QObject(&window) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    const QList<QUrl> urls = enter->mimeData()->urls();
    // Without this acceptance Qt sends the window no Drop for the drag.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
      enter->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Of several files, the first one.
    for (const QUrl& url : drop->mimeData()->urls()) {
      if (!url.isLocalFile()) continue;
      drop->acceptProposedAction();
      // A zero timer fires from the event loop, after this handler has returned. The name is
      // captured by value because the drop event is gone by then, and `this` as context drops the
      // call if the filter dies first.
      QTimer::singleShot(0, this,
                         [this, fileName = url.toLocalFile()] { emit FileDropped(fileName); });
      break;
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorlex::ui
