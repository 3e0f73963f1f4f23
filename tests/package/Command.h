#pragma once
// Runs a shell command for the packaging tests and keeps what it printed.

#include <string>

namespace vorlex::testing {

struct CommandResult {
  int status;       // the exit status, or -1 when the command did not exit normally
  std::string out;  // its standard output
};

// Runs `command` through /bin/sh; standard error goes where the command sends it.
CommandResult RunCommand(const std::string& command);

// `text` in single quotes for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace vorlex::testing
