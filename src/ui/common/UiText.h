#pragma once
// The window's fixed texts: the translation of a text marked with N_() as a Qt text.

#include <QString>

#include "text/Translate.h"

namespace vorlex::ui {

inline QString Tr(const char* msgid) {
  return QString::fromStdU16String(Translate(msgid));
}

}  // namespace vorlex::ui
