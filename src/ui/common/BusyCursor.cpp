/*
 * Puts a wait cursor on Qt's stack of override cursors and takes it off again at destruction.
 */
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

void BusyCursor::LetThrough(QWidget* window) {
  hold_.LetThrough(window);
  // Replaces the top cursor rather than pushing another, so the destructor's single restore still
  // suffices.
  QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
}

}  // namespace vorlex::ui
