#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "host/event_bus.hpp"

namespace vorne::host {

// One open Server-Sent Events connection: the events queued for it, already formatted.
class EventStream {
 public:
  void push(const std::string& event, const std::string& payload);
  // Waits for the next chunk to send. A quiet stream gets a comment now and then, so that a
  // client gone away is noticed. False once the stream is closed.
  bool next(std::string& chunk);
  void close();

 private:
  friend class EventStreams;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> chunks_{"retry: 1000\n: connected\n\n"};
  bool closed_ = false;
  EventBus* bus_ = nullptr;
  EventBus::ListenerId listener_ = 0;
};

// Every open stream, so that stopping the server can close them all. Each open stream holds a
// connection and its thread for as long as it lasts, so there are at most `kLimit` at once:
// the interface opens one per page.
class EventStreams {
 public:
  static constexpr std::size_t kLimit = 16;

  // A new stream listening to `bus`, or none while `kLimit` are open.
  std::shared_ptr<EventStream> open(EventBus& bus);
  void close(const std::shared_ptr<EventStream>& stream);
  void close_all();

 private:
  std::mutex mutex_;
  std::set<std::shared_ptr<EventStream>> open_;
};

}  // namespace vorne::host
