/*
 * Turns bus events into server-sent event text, queued per stream until its reader asks for the
 * next chunk. Opening a stream registers a listener that pushes into it; closing removes that
 * listener, then wakes the reader.
 */
#include "host/event_stream.hpp"

#include <chrono>

namespace vorne::host {

void EventStream::push(const std::string& event, const std::string& payload) {
  std::string chunk = "event: " + event + "\n";
  std::size_t start = 0;
  // Each payload line needs its own data field: "a\nb" gives two. With <=, an empty payload still
  // gives one empty field.
  while (start <= payload.size()) {
    const std::size_t end = std::min(payload.find('\n', start), payload.size());
    chunk += "data: " + payload.substr(start, end - start) + "\n";
    start = end + 1;
  }
  chunk += "\n";
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    chunks_.push_back(std::move(chunk));
  }
  ready_.notify_one();
}

bool EventStream::next(std::string& chunk) {
  std::unique_lock lock(mutex_);
  if (!ready_.wait_for(lock, std::chrono::seconds(15),
                       [this] { return closed_ || !chunks_.empty(); })) {
    // A line starting with a colon is a comment that event-stream clients ignore.
    chunk = ": keep-alive\n\n";
    return true;
  }
  // Closing wins over the queue: chunks still waiting are not delivered.
  if (closed_) return false;
  chunk = std::move(chunks_.front());
  chunks_.pop_front();
  return true;
}

void EventStream::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

std::shared_ptr<EventStream> EventStreams::open(EventBus& bus) {
  std::lock_guard lock(mutex_);
  if (open_.size() >= kLimit) return nullptr;
  auto stream = std::make_shared<EventStream>();
  // The bus holds only a weak reference, so a registered listener does not keep its stream alive.
  std::weak_ptr<EventStream> weak = stream;
  stream->bus_ = &bus;
  stream->listener_ = bus.listen([weak](const std::string& event, const std::string& payload) {
    if (auto alive = weak.lock()) alive->push(event, payload);
  });
  open_.insert(stream);
  return stream;
}

void EventStreams::close(const std::shared_ptr<EventStream>& stream) {
  stream->bus_->unlisten(stream->listener_);
  stream->close();
  std::lock_guard lock(mutex_);
  open_.erase(stream);
}

void EventStreams::close_all() {
  std::set<std::shared_ptr<EventStream>> streams;
  {
    std::lock_guard lock(mutex_);
    // Emptying the set under the lock lets the streams be closed without holding it.
    streams.swap(open_);
  }
  for (const auto& stream : streams) {
    stream->bus_->unlisten(stream->listener_);
    stream->close();
  }
}

}  // namespace vorne::host
