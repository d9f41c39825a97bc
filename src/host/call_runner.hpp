#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace vorne::host {

// Runs each command call on a thread of its own, so a long call never blocks the window's loop
// or a later call (cancelling a generation must get through while it runs). The runner owns
// every thread: finished ones are joined as new ones start, the rest when it is destroyed.
class CallRunner {
 public:
  CallRunner() = default;
  CallRunner(const CallRunner&) = delete;
  CallRunner& operator=(const CallRunner&) = delete;
  ~CallRunner();

  void run(std::function<void()> work);

 private:
  struct Worker {
    std::atomic<bool> done{false};
    std::thread thread;
  };

  void join_finished_locked();

  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace vorne::host
