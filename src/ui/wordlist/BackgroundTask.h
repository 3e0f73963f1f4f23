#pragma once
// Work of the word list on a thread of its own (a sort, a find filter), so that the window keeps
// painting while it runs. The work reads the rows only and checks now and then whether it was
// abandoned; abandoning it (before the rows change, or when newer work supersedes it) makes it
// stop at its next check and waits for the thread. What abandoned work leaves is never used.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>

namespace vorlex::ui {

class BackgroundTask {
 public:
  // The work; it reads Abandoned() and counts its steps with Advance().
  using Work = std::function<void(BackgroundTask& task)>;
  // Called on the task's thread once the work has ended (done, failed or abandoned).
  using Finished = std::function<void()>;

  // Starts `work` at once; what it reads must not change until it is done or abandoned.
  explicit BackgroundTask(Work work, Finished finished = {});
  // Abandons work still running.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Tells the work to stop at its next check and waits for its thread; its result is dropped,
  // also when it was done already.
  void Abandon();
  bool Abandoned() const { return abandoned_.load(std::memory_order_acquire); }
  // Waits for the work to end and rethrows its failure (unless it was abandoned).
  void Finish();

  // For the work: `count` more steps done.
  void Advance(std::size_t count) { steps_.fetch_add(count, std::memory_order_relaxed); }
  // About how many steps the work has done so far, for its progress.
  std::size_t StepsDone() const { return steps_.load(std::memory_order_relaxed); }

 private:
  void Run();

  Work work_;
  Finished finished_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> abandoned_ = false;
  std::atomic<std::size_t> steps_ = 0;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is made
};

}  // namespace vorlex::ui
