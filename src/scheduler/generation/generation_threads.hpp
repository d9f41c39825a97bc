#pragma once

// Work split across threads with results taken in order. `make(k)` runs for k = 0, 1, 2, ... on
// up to `threads` threads (std::jthread, each taking the next k when it is free); the calling
// thread hands each result to `take(k, result)` in the order of k, so what a run decides from
// them never depends on which thread finished first. Before taking k it asks `go_on(k)`; a false
// answer, or a false answer of `take`, stops the work: results after that are dropped. A
// `go_on` that turns false while the calling thread waits is seen within a few milliseconds.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vorne::scheduler {

// The threads a run uses: `asked`, or every core the process may run on for 0, and never more
// than `work` items.
std::uint32_t generation_thread_count(std::uint32_t asked, std::uint64_t work);

template <class Result>
void run_in_order(std::uint32_t count, std::uint32_t threads,
                  const std::function<Result(std::uint32_t)>& make,
                  const std::function<bool(std::uint32_t)>& go_on,
                  const std::function<bool(std::uint32_t, Result&&)>& take) {
  if (threads <= 1) {
    for (std::uint32_t k = 0; k < count; ++k) {
      if (!go_on(k) || !take(k, make(k))) return;
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable ready;
  std::vector<std::optional<Result>> results(count);
  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> stop{false};
  {
    std::vector<std::jthread> workers;
    for (std::uint32_t t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (;;) {
          const std::uint32_t k = next.fetch_add(1);
          if (k >= count || stop.load()) return;
          Result made = make(k);
          const std::lock_guard lock(mutex);
          results[k] = std::move(made);
          ready.notify_all();
        }
      });
    }
    for (std::uint32_t k = 0; k < count; ++k) {
      std::optional<Result> result;
      bool stopped = false;
      {
        std::unique_lock lock(mutex);
        while (!results[k]) {
          if (!go_on(k)) {
            stopped = true;
            break;
          }
          ready.wait_for(lock, std::chrono::milliseconds(5));
        }
        if (!stopped) result = std::move(results[k]);
      }
      if (stopped || !go_on(k) || !take(k, std::move(*result))) break;
    }
    stop = true;
  }  // the workers end their current item and are joined here
}

}  // namespace vorne::scheduler
