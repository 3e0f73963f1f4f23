#pragma once
// The toolkit's own texts (the file dialog's "Look in", the buttons' "OK" and "Cancel") in the
// language of our catalogue.

#include <QString>

class QCoreApplication;

namespace vorlex::ui {

// Installs the toolkit's translation for the language our catalogue speaks, looked for in the
// toolkit's translations folder and in "translations" beside the program (where a portable
// install keeps it). Without our catalogue, or without the toolkit's file for that language,
// nothing is installed and the toolkit's texts stay as written. Returns whether one was installed.
bool InstallToolkitTranslation(QCoreApplication& application, const QString& programDir);

}  // namespace vorlex::ui
