/*
 * Checks the text that an event stream produces for a browser, from the opening chunk to the end
 * after closing. Events emitted on the bus wait in the stream, and each next() takes one out, in
 * order; it returns false once the streams are closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/event_stream.hpp"

namespace vorne::host {
namespace {

TEST(EventStream, FormatsEventsAsServerSentEvents) {
  EventBus bus;
  EventStreams streams;
  auto stream = streams.open(bus);
  std::string chunk;
  ASSERT_TRUE(stream->next(chunk));
  EXPECT_EQ(chunk, "retry: 1000\n: connected\n\n");

  bus.emit("generation-progress", R"({"attempt":3})");
  bus.emit("frontend-ready", "");
  // A line feed would end the data field, so each line of the payload gets its own "data:" prefix.
  bus.emit("odd", "{\n\"a\": 1\n}");
  ASSERT_TRUE(stream->next(chunk));
  EXPECT_EQ(chunk, "event: generation-progress\ndata: {\"attempt\":3}\n\n");
  ASSERT_TRUE(stream->next(chunk));
  EXPECT_EQ(chunk, "event: frontend-ready\ndata: null\n\n");
  ASSERT_TRUE(stream->next(chunk));
  EXPECT_EQ(chunk, "event: odd\ndata: {\ndata: \"a\": 1\ndata: }\n\n");
}

TEST(EventStream, ClosedStreamsEndAndStopListening) {
  EventBus bus;
  EventStreams streams;
  auto stream = streams.open(bus);
  std::string chunk;
  ASSERT_TRUE(stream->next(chunk));
  streams.close_all();
  EXPECT_FALSE(stream->next(chunk));
  bus.emit("generation-progress", "{}");  // nobody listens any more: no crash, nothing queued
  EXPECT_FALSE(stream->next(chunk));
}

}  // namespace
}  // namespace vorne::host
