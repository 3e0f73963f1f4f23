/*
 * Runs one piece of work on its own thread, holds an exception it throws until Finish rethrows it,
 * and joins the thread in Finish, Abandon or the destructor.
 */
#include "wordlist/BackgroundTask.h"

namespace vorlex::ui {

BackgroundTask::BackgroundTask(Work work, Finished finished)
    : work_(std::move(work)), finished_(std::move(finished)), thread_([this] { Run(); }) {}

BackgroundTask::~BackgroundTask() {
  Abandon();
}

void BackgroundTask::Run() {
  try {
    work_(*this);
  } catch (...) {
    failure_ = std::current_exception();
  }
  // Set before finished_ is called, so that whoever it tells finds Done() true.
  done_.store(true, std::memory_order_release);
  if (finished_) finished_();
}

void BackgroundTask::Abandon() {
  abandoned_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::Finish() {
  if (thread_.joinable()) thread_.join();
  if (failure_ && !Abandoned()) std::rethrow_exception(failure_);
}

}  // namespace vorlex::ui
