/*
 * Runs a command through popen and reads its output to the end before collecting the exit status.
 */
#include "Command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

namespace vorlex::testing {

CommandResult RunCommand(const std::string& command) {
  CommandResult result{-1, {}};
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    result.out.append(buffer.data(), n);
  // release() gives up ownership first, or the deleter would close the stream a second time.
  const int status = ::pclose(pipe.release());
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // The text it's becomes 'it'\''s': close, escaped quote, reopen.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace vorlex::testing
