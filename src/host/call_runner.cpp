/*
 * Starts one thread per call; each raises its flag as its last step, and a later run joins those
 * whose flag is up.
 */
#include "host/call_runner.hpp"

namespace vorne::host {

CallRunner::~CallRunner() {
  std::list<Worker> remaining;
  {
    std::lock_guard lock(mutex_);
    remaining.splice(remaining.end(), workers_);
  }
  for (Worker& worker : remaining) worker.thread.join();
}

void CallRunner::run(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  join_finished_locked();
  // The thread keeps a reference to its list node, which stays valid while other nodes are added
  // or erased.
  Worker& worker = workers_.emplace_back();
  worker.thread = std::thread([&worker, work = std::move(work)] {
    work();
    worker.done.store(true, std::memory_order_release);
  });
}

void CallRunner::join_finished_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done.load(std::memory_order_acquire)) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorne::host
