#include "main/RunHandler.h"

#include <exception>
#include <new>

#include "format/AnalysisError.h"
#include "main/ApplicationTitle.h"
#include "text/TextFormat.h"

namespace vorlex::ui {

void RunHandler(const UiHooks& hooks, QWidget* parent, const std::function<void()>& handler,
                const QString* details) {
  QString message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    message = QString::fromStdU16String(Utf8ToUtf16(e.what()));
  } catch (...) {
    message = QStringLiteral("Unknown error");
  }
  hooks.showError(parent, ApplicationTitle(),
                  QString::fromStdU16String(MessageBoxText(message.toStdU16String())),
                  details ? *details : QString());
}

}  // namespace vorlex::ui
