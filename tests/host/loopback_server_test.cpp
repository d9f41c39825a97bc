/*
 * A real server is started on a loopback port for each test and spoken to over HTTP, through
 * httplib or raw sockets. A command posted under /invoke/ passes the token check, goes through the
 * bridge to the diagnostic command table, and comes back as 200 or 422 with a JSON body. Events
 * take the other way: a command calls the emit function of the app handle, which hands them to the
 * bridge's event streams and so to the readers of /events. The server runs on its own thread, so
 * the port is bound before that thread starts, and the server is stopped before the thread is
 * joined.
 */
#include <httplib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_table.hpp"
#include "host/event_stream.hpp"
#include "host/loopback_server.hpp"

namespace vorne::host {
namespace {

// A raw connection to the server, closed when it goes.
class RawConnection {
 public:
  // A failed socket() leaves -1 here, and connect() then fails on it too, so connected() reports
  // both failures.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A stuck server fails the test instead of hanging it.
    const timeval wait{20, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  // The vectors in the tests below move their elements when they grow. The source is left with -1
  // so that its destructor does not close the descriptor that now belongs to the new object.
  RawConnection(RawConnection&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), connected_(other.connected_) {}
  // Two copies would close the same descriptor twice, and the second close could hit an unrelated
  // one that reused the number.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool connected() const { return connected_; }
  void send(const std::string& bytes) const {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // whole test process. A partial send also counts as a failure.
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // The answer's first line ("HTTP/1.1 200 OK"), or what came before the connection ended.
  std::string status_line() const {
    // Reading byte by byte stops exactly at '\r', leaving the rest of the answer in the socket. A
    // timeout, an error or an end of stream also ends the loop, so the text may be partial or
    // empty.
    std::string line;
    char byte = 0;
    while (::recv(fd_, &byte, 1, 0) == 1 && byte != '\r') line += byte;
    return line;
  }
  // Still open at the server's end: nothing to read yet, and no end of stream.
  bool still_open() const {
    char byte = 0;
    // MSG_PEEK consumes nothing and MSG_DONTWAIT returns at once. Waiting data gives 1 and an
    // orderly close gives 0, so both make this false; only a quiet, open connection gives -1 with
    // EAGAIN.
    return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// A real server on a free port of 127.0.0.1, with the test commands.
class LoopbackServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the server thread starts, since commands running on the server's side reach this
    // function through the pointer to app_ in services_.
    app_.emit = [this](std::string_view event, std::string_view payload) {
      bridge_.events().emit(event, payload);
    };
    // Port 0 lets the system pick a free port, so the tests need no fixed one. The number must be
    // known before host_ and client() can use it.
    port_ = server_.bind(0);
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { server_.serve(); });
    host_ = "127.0.0.1:" + std::to_string(port_);
  }
  void TearDown() override {
    // The thread stays in serve() until the server is stopped, so joining first would wait for
    // ever. The join must come before the fixture's members go, because the thread still uses
    // server_.
    server_.stop();
    serving_.join();
  }

  httplib::Client client() const {
    // A new client for each call means that the tests which call from several threads share no
    // connection between them.
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(20, 0);
    return c;
  }
  // The result is false when no HTTP answer came back at all, which is why the tests assert it
  // before they read a status or a body. A refused call is still a true result.
  httplib::Result invoke(const std::string& command, const std::string& body,
                         const std::string& token = kToken) const {
    return client().Post(("/invoke/" + command).c_str(), {{"X-Vorne-Token", token}}, body,
                         "application/json");
  }

  static constexpr const char* kToken = "0123456789abcdef";
  // Declaration order matters from here on: services_ holds the addresses of cancel_flag_ and
  // app_, and server_ is built from bridge_, so each is constructed after what it relies on and
  // destroyed before it.
  commands::GenerationCancelFlag cancel_flag_{false};
  commands::AppHandle app_;
  commands::Services services_{nullptr, &cancel_flag_, &app_};
  // The emit function passed in is ignored, because commands here emit through app_. A dispatch
  // without an outcome is passed on as no answer, and an outcome keeps its success flag and its
  // text.
  Bridge bridge_{[this](std::string_view name, std::string_view arguments,
                        const EmitFunction&) -> std::optional<Answer> {
    auto outcome = commands::dispatch_command(commands::diagnostic_command_table(), name,
                                              arguments, services_);
    if (!outcome) return std::nullopt;
    return Answer{outcome->ok, outcome->text};
  }};
  LoopbackServer server_{bridge_, AssetServer({}), kToken};
  int port_ = 0;
  std::string host_;
  std::thread serving_;
};

TEST_F(LoopbackServerTest, AnswersCommandsAndTheirFailures) {
  // A failing command answers 422 with its message as a JSON string, whether it returned an error,
  // threw or does not exist. The first row also shows that the echoed object comes back with its
  // keys sorted and its accents unescaped. The text "not json" is reported as a missing key, not
  // as a syntax error.
  const struct {
    const char* command;
    const char* body;
    int status;
    const char* answer;
  } kCases[] = {
      {"test_echo", R"({"value":{"b":[1,2],"a":"é"}})", 200, R"({"a":"é","b":[1,2]})"},
      {"test_fail", "{}", 422, R"("Échec volontaire de la commande de test.")"},
      {"test_throw", "{}", 422, R"("exception volontaire de la commande de test")"},
      {"nope", "{}", 422, R"("Command nope not found")"},
      {"test_echo", "not json", 422,
       R"("invalid args `value` for command `test_echo`: command test_echo missing required key value")"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    const auto result = invoke(c.command, c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(result->body, c.answer);
  }
}

TEST_F(LoopbackServerTest, RefusesCallsWithoutTokenOrFromElsewhere) {
  auto no_token = client().Post("/invoke/test_echo", "{}", "application/json");
  ASSERT_TRUE(no_token);
  EXPECT_EQ(no_token->status, 401);
  auto wrong_token = invoke("test_echo", "{}", "fedcba9876543210");
  ASSERT_TRUE(wrong_token);
  EXPECT_EQ(wrong_token->status, 401);
  // The token is right here, so the 403 can only come from the origin.
  auto foreign_origin = client().Post("/invoke/test_echo",
                                      {{"X-Vorne-Token", kToken}, {"Origin", "http://evil.example"}},
                                      "{}", "application/json");
  ASSERT_TRUE(foreign_origin);
  EXPECT_EQ(foreign_origin->status, 403);
  // Interface files need no token, so this refusal rests on the Host header alone.
  auto foreign_host = client().Get("/index.html", {{"Host", "evil.example"}});
  ASSERT_TRUE(foreign_host);
  EXPECT_EQ(foreign_host->status, 403);
  auto events = client().Get("/events");
  ASSERT_TRUE(events);
  EXPECT_EQ(events->status, 401);
}

TEST_F(LoopbackServerTest, AnswersHostOperationsBehindTheToken) {
  const auto post = [this](const char* path, const std::string& token) {
    return client().Post(path, {{"X-Vorne-Token", token}}, "{}", "application/json");
  };
  const auto name = post("/host/app.name", kToken);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->status, 200);
  EXPECT_EQ(name->body, R"("VORNE")");
  // A valid token gets past the guard, and the refusal then comes from the operation itself: 422
  // with a message, not 401.
  const auto dialog = post("/host/dialog.save", kToken);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->status, 422);
  EXPECT_EQ(dialog->body, R"("Opération indisponible sans fenêtre : dialog.save")");
  const auto without_token = post("/host/app.name", "fedcba9876543210");
  ASSERT_TRUE(without_token);
  EXPECT_EQ(without_token->status, 401);
}

TEST_F(LoopbackServerTest, AnswersASecondCallWhileTheFirstStillRuns) {
  // std::launch::async forces a separate thread; a deferred call would not start before get(). If
  // the server handled one call at a time, the release would queue behind the waiting call and
  // neither would finish.
  auto waiting = std::async(std::launch::async, [this] { return invoke("test_wait", "{}"); });
  const auto release = invoke("test_release", "{}");
  ASSERT_TRUE(release);
  EXPECT_EQ(release->status, 200);
  const auto waited = waiting.get();
  ASSERT_TRUE(waited);
  EXPECT_EQ(waited->body, R"("released")");
}

TEST_F(LoopbackServerTest, StreamsEventsInOrder) {
  std::promise<std::string> received;
  std::thread emitter;
  std::thread listener([&] {
    std::string text;
    // Guards the promise, which throws if its value is set a second time.
    bool done = false;
    client().Get(("/events?token=" + std::string(kToken)).c_str(),
                 [&](const char* data, std::size_t length) {
                   // A chunk may end in the middle of an event, so the search runs over all the
                   // text received so far.
                   text.append(data, length);
                   if (!done && text.find("\"step\":3") != std::string::npos) {
                     done = true;
                     received.set_value(text);
                     // Returning false makes httplib drop the connection, which ends Get() and
                     // lets the listener thread finish.
                     return false;
                   }
                   // Waiting for the ": connected" line keeps events from being emitted before
                   // this reader is subscribed. Once started, the emitter stays joinable until the
                   // test joins it, so later chunks do not start another.
                   if (!emitter.joinable() && text.find(": connected") != std::string::npos) {
                     // Subscribed: now make the events.
                     emitter = std::thread([this] { (void)invoke("test_emit", R"({"count":3})"); });
                   }
                   return true;
                 });
  });
  auto future = received.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The listener thread is the one that assigns emitter, so it has to end before emitter is
  // touched here.
  listener.join();
  emitter.join();
  const std::string text = future.get();
  const auto first = text.find(R"(data: {"step":1,"total":3})");
  const auto second = text.find(R"(data: {"step":2,"total":3})");
  const auto third = text.find(R"(data: {"step":3,"total":3})");
  ASSERT_NE(first, std::string::npos);
  // A step that was not found has the position npos, the largest value, so a missing step 2 makes
  // the next comparison fail.
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(text.find("event: generation-progress\n"), std::string::npos);
}

// Event streams hold their connection for as long as they are open: past a few of them the server
// refuses more, and calls are served while they stay open.
TEST_F(LoopbackServerTest, EventStreamsNeverStarveCalls) {
  // The vector keeps the connections open until the end of the test, so the call at the end runs
  // while the admitted streams still hold theirs.
  std::vector<RawConnection> streams;
  std::vector<std::string> statuses;
  // The count has to stay above EventStreams::kLimit, or no stream would be refused. Each status
  // line is read before the next connection is opened, so the index is also the order of arrival:
  // indexes 0 to kLimit - 1 are admitted and the rest get 503.
  for (int index = 0; index < 40; ++index) {
    RawConnection& stream = streams.emplace_back(port_);
    ASSERT_TRUE(stream.connected());
    stream.send("GET /events?token=" + std::string(kToken) + " HTTP/1.1\r\nHost: " + host_ +
                "\r\n\r\n");
    statuses.push_back(stream.status_line());
  }
  for (std::size_t index = 0; index < statuses.size(); ++index) {
    SCOPED_TRACE("stream " + std::to_string(index));
    EXPECT_EQ(statuses[index], index < EventStreams::kLimit ? "HTTP/1.1 200 OK"
                                                             : "HTTP/1.1 503 Service Unavailable");
  }
  const auto echoed = invoke("test_echo", R"({"value":"ok"})");
  ASSERT_TRUE(echoed) << "a call waited behind the open event streams";
  EXPECT_EQ(echoed->body, R"("ok")");
}

// Connections that send nothing do not hold calls back: the call is answered while they are all
// still open, not once they have timed out.
TEST_F(LoopbackServerTest, IdleConnectionsDoNotHoldCallsBack) {
  std::vector<RawConnection> idle;
  for (int index = 0; index < 64; ++index) ASSERT_TRUE(idle.emplace_back(port_).connected());
  const auto echoed = invoke("test_echo", R"({"value":"ok"})");
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->body, R"("ok")");
  // Looked at after the answer: had the server reached the call by closing idle connections, the
  // peek would find an end of stream.
  for (const RawConnection& connection : idle) EXPECT_TRUE(connection.still_open());
}

}  // namespace
}  // namespace vorne::host
