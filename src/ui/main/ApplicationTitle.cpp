/*
 * Keeps the title in one function-local static, empty until SetApplicationTitle is first called.
 */
#include "main/ApplicationTitle.h"

namespace vorlex::ui {

namespace {
QString& Title() {
  static QString title;
  return title;
}
}  // namespace

QString ApplicationTitle() {
  return Title();
}

void SetApplicationTitle(const QString& title) {
  Title() = title;
}

}  // namespace vorlex::ui
