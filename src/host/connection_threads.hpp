#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace vorne::host {

// Serves each connection of the loopback server on a thread of its own, up to `limit` at once;
// a connection beyond that waits for a thread to come free. A fixed pool of a few threads was
// starved by what holds a connection for long (an event stream, an idle client waiting out its
// timeout), and every call then waited behind them. The queue owns its threads: finished ones
// are joined as new ones start, the rest at `shutdown`, once the waiting connections are served.
class ConnectionThreads {
 public:
  explicit ConnectionThreads(std::size_t limit) : limit_(limit) {}
  ConnectionThreads(const ConnectionThreads&) = delete;
  ConnectionThreads& operator=(const ConnectionThreads&) = delete;
  ~ConnectionThreads() { shutdown(); }

  void enqueue(std::function<void()> work);
  void shutdown();

 private:
  struct Worker {
    bool done = false;
    std::thread thread;
  };

  // Runs `work`, then whatever waits, until nothing does.
  void serve(Worker& worker, std::function<void()> work);
  void join_finished_locked();

  std::mutex mutex_;
  std::size_t limit_;
  std::size_t busy_ = 0;
  std::deque<std::function<void()>> waiting_;
  std::list<Worker> workers_;
};

}  // namespace vorne::host
