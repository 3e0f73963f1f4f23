#include "StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "text/SystemErrorText.h"
#include "text/Translate.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace vorlex::cli {

namespace {

// Ends the process as a write into a pipe without a reader does by default: killed by SIGPIPE,
// with nothing on stderr. Where the signal cannot end it, the status a shell shows for that.
int EndLikeAClosedPipe() {
#ifdef _WIN32
  return kOutputFailed;
#else
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  return 128 + SIGPIPE;
#endif
}

}  // namespace

int CloseStandardOutput(Utf8Output& out, int status) {
  out.Close();
  if (!out.Failed()) return status;
  const int error = out.ErrorCode() != 0 ? out.ErrorCode() : EIO;
  if (error == EPIPE) return EndLikeAClosedPipe();
  const std::string message = "vorlex-dump: " + TranslateUtf8(N_("cannot write the output")) +
                              ": " + SystemErrorText(error) + "\n";
  std::fputs(message.c_str(), stderr);
  return kOutputFailed;
}

}  // namespace vorlex::cli
