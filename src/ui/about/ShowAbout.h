#pragma once

class QWidget;

namespace vorlex::ui {

// The About action: creates the About window over `mainWindow`, shows it modally and frees it
// when it closes.
void ShowAboutWindow(QWidget* mainWindow);

}  // namespace vorlex::ui
