#pragma once
// Runs the event handlers of the program's windows. A failure that leaves a handler is shown in
// the error box (through the dialogs of UiHooks, titled with the application title) and goes no
// further: the program goes on, and nothing the handler did is undone.

#include <QString>
#include <exception>
#include <functional>

#include "common/UiHooks.h"

class QWidget;

namespace vorlex::ui {

// The failure's message as the error box shows it (with the full stop it adds).
QString FailureMessage(const std::exception_ptr& failure);

// Runs handler; a failure is shown over `parent`. `details`, when given, is read after a failure:
// the details of the error box.
void RunHandler(const UiHooks& hooks, QWidget* parent, const std::function<void()>& handler,
                const QString* details = nullptr);

}  // namespace vorlex::ui
