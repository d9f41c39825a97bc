/*
 * Runs work on a bounded number of threads and queues the rest. A worker that finishes takes the
 * next waiting item itself, so a queued item needs no new thread. The counter, the queue and the
 * done flags are all guarded by one mutex.
 */
#include "host/connection_threads.hpp"

#include <utility>

namespace vorne::host {

void ConnectionThreads::enqueue(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  join_finished_locked();
  if (busy_ >= limit_) {
    waiting_.push_back(std::move(work));
    return;
  }
  ++busy_;
  Worker& worker = workers_.emplace_back();
  worker.thread = std::thread([this, &worker, work = std::move(work)]() mutable {
    serve(worker, std::move(work));
  });
}

void ConnectionThreads::serve(Worker& worker, std::function<void()> work) {
  for (;;) {
    work();
    // Finding the queue empty and giving up the place happen under one lock; otherwise work queued
    // in between could be left with no thread to take it.
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
      --busy_;
      worker.done = true;
      return;
    }
    work = std::move(waiting_.front());
    waiting_.pop_front();
  }
}

void ConnectionThreads::shutdown() {
  std::list<Worker> remaining;
  {
    std::lock_guard lock(mutex_);
    remaining.splice(remaining.end(), workers_);
  }
  // A worker leaves only once nothing waits, so joining them all serves every connection taken.
  for (Worker& worker : remaining) worker.thread.join();
}

void ConnectionThreads::join_finished_locked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vorne::host
