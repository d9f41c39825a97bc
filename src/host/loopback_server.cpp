/*
 * Serves the bridge's commands and events, the host operations and the interface's files over HTTP
 * on the loopback address. bind() must succeed before serve(), as it settles the port and installs
 * the routes; serve() then blocks until stop(). Each request meets the guard first, then the first
 * route that matches it. Event streams hold their connection open and are tracked in a shared set,
 * through which stop() ends them.
 */
#include "host/loopback_server.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "host/connection_threads.hpp"
#include "host/event_stream.hpp"
#include "host/loopback_guard.hpp"

namespace vorne::host {

namespace {

// Connections served at once; beyond, a connection waits for one to end. Event streams take at
// most EventStreams::kLimit of them, so calls always find a thread.
constexpr std::size_t kConnectionLimit = 256;
// A connection that sends nothing for this long is closed, freeing its thread.
constexpr time_t kIdleSeconds = 5;

// Adapts ConnectionThreads to the library's task queue. One task is one accepted connection with
// its successive requests, so a thread stays taken until that connection closes.
class ConnectionQueue : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> work) override { threads_.enqueue(std::move(work)); }
  void shutdown() override { threads_.shutdown(); }

 private:
  ConnectionThreads threads_{kConnectionLimit};
};

}  // namespace

class LoopbackServer::Impl {
 public:
  Impl(Bridge& bridge, AssetServer assets, std::string token,
       LoopbackHostOperations host_operations)
      : bridge_(bridge),
        assets_(assets),
        token_(std::move(token)),
        host_operations_(std::move(host_operations)) {}

  int bind(int port) {
    // The library calls this factory when it starts serving, then owns and deletes the queue.
    server_.new_task_queue = [] { return new ConnectionQueue(); };
    // The read timeout bounds the wait for bytes within a request, the keep-alive timeout the wait
    // for the next request on the same connection.
    server_.set_read_timeout(kIdleSeconds, 0);
    server_.set_keep_alive_timeout(kIdleSeconds);
    int listening = -1;
    // Setting this callback replaces the library's default, hence the explicit call to it. The
    // callback runs while the socket is created, inside the bind calls below, and so hands out the
    // descriptor that listen() needs.
    server_.set_socket_options([&listening](socket_t socket) {
      httplib::default_socket_options(socket);
      listening = socket;
    });
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                      : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    // The library listens with a queue of 5 connections: a burst of clients beyond it (a few
    // pages and their streams) waited for the system to retry their connection, a second and
    // more each. Listening again on the same socket only lengthens that queue.
    if (port_ > 0) ::listen(listening, SOMAXCONN);
    // Routes come after the bind because the guard compares Host and Origin with the real port,
    // which port 0 leaves unknown until then. Clients connecting meanwhile wait in the socket's
    // queue until serve().
    if (port_ > 0) install_routes();
    return port_;
  }

  void serve() { server_.listen_after_bind(); }

  void stop() {
    // Streams are closed first: a provider waiting in next() then gets false and lets go of its
    // thread, which a quiet stream would otherwise keep while the server shuts down.
    streams_.close_all();
    server_.stop();
  }

  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
  }

 private:
  // The handlers capture `this`, so the Impl must outlive serve().
  void install_routes() {
    const LoopbackGuard guard(port_, token_);
    // This handler runs before routing, so the file route passes through the guard as well.
    // Unhandled lets the request go on to the routes; Handled sends the response as filled in
    // here.
    server_.set_pre_routing_handler([guard](const httplib::Request& request,
                                            httplib::Response& response) {
      const int refusal = guard.refusal(request.method, request.path, header(request, "Host"),
                                        header(request, "Origin"),
                                        header(request, "X-Vorne-Token"),
                                        request.get_param_value("token"));
      if (refusal == 0) return httplib::Server::HandlerResponse::Unhandled;
      response.status = refusal;
      response.set_content(refusal == 401 ? "Jeton d'accès manquant ou invalide."
                                          : "Origine refusée.",
                           "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    });

    // The pattern takes exactly one path segment: /invoke/a matches with "a" as the command,
    // /invoke/a/b does not.
    server_.Post(R"(/invoke/([^/]+))", [this](const httplib::Request& request,
                                              httplib::Response& response) {
      const std::string arguments = request.body.empty() ? "{}" : request.body;
      answer(response, bridge_.call(request.matches[1].str(), arguments));
    });

    server_.Post(R"(/host/([^/]+))", [this](const httplib::Request& request,
                                            httplib::Response& response) {
      answer(response, host_operations_.run(request.matches[1].str(), request.body));
    });

    server_.Post(R"(/emit/([^/]+))", [this](const httplib::Request& request,
                                            httplib::Response& response) {
      bridge_.events().emit(request.matches[1].str(), request.body);
      // Set explicitly, since the library would otherwise answer 200.
      response.status = 204;
    });

    server_.Get("/events", [this](const httplib::Request&, httplib::Response& response) {
      // Both callbacks below share ownership of the stream, which keeps it alive after this
      // handler returns.
      auto stream = streams_.open(bridge_.events());
      if (!stream) {
        response.status = 503;
        response.set_content("Trop de flux d'événements ouverts.", "text/plain; charset=utf-8");
        return;
      }
      response.set_header("Cache-Control", "no-cache");
      // The library calls the provider again and again, one chunk at a time, until it returns
      // false. The last callback runs when the response is over, whether it ended well or not, and
      // closes the stream.
      response.set_chunked_content_provider(
          "text/event-stream",
          [stream](std::size_t, httplib::DataSink& sink) {
            std::string chunk;
            if (!stream->next(chunk)) return false;
            // A failed write means the client is gone; returning false ends the response.
            return sink.write(chunk.data(), chunk.size());
          },
          [this, stream](bool) { streams_.close(stream); });
    });

    // This pattern matches /events too. The library tries routes in the order they were added, so
    // it must stay after the other GET route.
    server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      AssetResponse asset = assets_.get(request.path);
      response.status = asset.status;
      for (const auto& [name, value] : asset.headers) response.set_header(name, value);
      response.set_content(std::move(asset.body), asset.content_type);
    });
  }

  // 200 with the answer's JSON, or 422 with the refusal's text as a JSON string.
  static void answer(httplib::Response& response, const Answer& answer) {
    response.status = answer.ok ? 200 : 422;
    // A success is already JSON and goes out as it is; a refusal is plain text and has to be
    // quoted.
    response.set_content(answer.ok ? answer.text : json_string(answer.text),
                         "application/json; charset=utf-8");
  }

  static std::string header(const httplib::Request& request, const char* name) {
    return request.has_header(name) ? request.get_header_value(name) : std::string();
  }

  static std::string json_string(const std::string& text) {
    // Invalid UTF-8 becomes the replacement character; by default dump() would throw on it, and a
    // refusal can quote a name taken from the request.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  Bridge& bridge_;
  AssetServer assets_;
  std::string token_;
  LoopbackHostOperations host_operations_;
  // Stays -1 until bind() succeeds, so address() is meaningful only after that.
  int port_ = -1;
  httplib::Server server_;
  EventStreams streams_;
};

LoopbackServer::LoopbackServer(Bridge& bridge, AssetServer assets, std::string token,
                               LoopbackHostOperations host_operations)
    : impl_(std::make_unique<Impl>(bridge, assets, std::move(token), std::move(host_operations))) {}
// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
LoopbackServer::~LoopbackServer() = default;
int LoopbackServer::bind(int port) { return impl_->bind(port); }
void LoopbackServer::serve() { impl_->serve(); }
void LoopbackServer::stop() { impl_->stop(); }
std::string LoopbackServer::address() const { return impl_->address(); }

}  // namespace vorne::host
