#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vorne::host {

// Sends an event (name, compact JSON payload) to every listener.
using EmitFunction = std::function<void(std::string_view event, std::string_view payload)>;

// Events of the backend and of the interface, handed to every listener in the order emitted.
// Listeners must only queue the event (post it to a loop, push it on a queue): they run under
// the bus's lock, which is what keeps the order.
class EventBus {
 public:
  using Listener = std::function<void(const std::string& event, const std::string& payload)>;
  using ListenerId = std::uint64_t;

  ListenerId listen(Listener listener);
  void unlisten(ListenerId id);
  void emit(std::string_view event, std::string_view payload);

 private:
  std::mutex mutex_;
  ListenerId next_id_ = 1;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace vorne::host
