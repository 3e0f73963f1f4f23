#include "common/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vorlex::ui {

BusyCursor::BusyCursor() {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace vorlex::ui
