/*
 * Calls the listeners in the order they registered, under one mutex, so a listener is neither
 * running nor called again once unlisten returns on another thread.
 */
#include "host/event_bus.hpp"

#include <algorithm>

namespace vorne::host {

EventBus::ListenerId EventBus::listen(Listener listener) {
  std::lock_guard lock(mutex_);
  const ListenerId id = next_id_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void EventBus::unlisten(ListenerId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void EventBus::emit(std::string_view event, std::string_view payload) {
  const std::string name(event);
  // An empty payload becomes JSON null, so that listeners still receive valid JSON.
  const std::string body = payload.empty() ? std::string("null") : std::string(payload);
  std::lock_guard lock(mutex_);
  for (const auto& [id, listener] : listeners_) listener(name, body);
}

}  // namespace vorne::host
