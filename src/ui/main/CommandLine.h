#pragma once
// The command line of vorlex, in the form of Qt programs: -h/--help, --help-all, -v/--version and
// an optional FILE. Help and version need no display, so they are answered before the
// QApplication exists; --help-all also lists the window system's own options (-platform, -style
// and others), which only the QApplication knows.

#include <QStringList>

namespace vorlex::ui {

// Prints the help or the version and returns true when the arguments ask for one of them;
// otherwise returns false, and the window opens the FILE named, as before.
bool AnswerHelpOrVersion(int argc, char* argv[]);

// With --help-all among the arguments (the QApplication's, its own options taken out), prints
// the help with the window system's options and ends the program.
void AnswerHelpAll(const QStringList& arguments);

}  // namespace vorlex::ui
