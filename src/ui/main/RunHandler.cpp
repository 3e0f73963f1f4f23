/*
 * Catches whatever a handler throws, turns it into text by its type and passes that to the
 * showError hook.
 */
#include "main/RunHandler.h"

#include <exception>
#include <new>

#include "format/AnalysisError.h"
#include "main/ApplicationTitle.h"
#include "text/TextFormat.h"

namespace vorlex::ui {

QString FailureMessage(const std::exception_ptr& failure) {
  QString message;
  try {
    // Rethrowing gives the stored exception its type back. bad_alloc is caught first because it is
    // itself a std::exception.
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    message = QString::fromStdU16String(Utf8ToUtf16(e.what()));
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  return QString::fromStdU16String(MessageBoxText(message.toStdU16String()));
}

void RunHandler(const UiHooks& hooks, QWidget* parent, const std::function<void()>& handler,
                const QString* details) {
  std::exception_ptr failure;
  try {
    handler();
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  // Runs after the catch block has ended; details is read only now, so it includes what the
  // handler wrote before it failed.
  hooks.showError(parent, ApplicationTitle(), FailureMessage(failure),
                  details ? *details : QString());
}

}  // namespace vorlex::ui
