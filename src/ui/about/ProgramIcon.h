#pragma once
// The program's own icon, for the windows' title bars and the task bar.

#include <QIcon>

namespace vorlex::ui {

// The icon drawn at 16, 32, 48 and 256 pixels from the program's drawing.
QIcon ProgramIcon();

}  // namespace vorlex::ui
