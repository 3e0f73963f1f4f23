#pragma once
// The application title: the title of the program's message boxes. Start-up sets it to "Vorlex";
// the main window sets it to its caption when it is created.

#include <QString>

namespace vorlex::ui {

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

}  // namespace vorlex::ui
