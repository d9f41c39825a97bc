#include "app/serve.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/random_source.hpp"

namespace vorne::app {

namespace {

// SIGTERM and SIGINT write one byte here; a thread waiting on the other end stops the server.
// (Blocking the signals instead would not do: libraries start threads of their own before main.)
int stop_pipe[2] = {-1, -1};

void on_stop_signal(int) {
  const char byte = 1;
  const int saved = errno;
  [[maybe_unused]] const ssize_t written = ::write(stop_pipe[1], &byte, 1);
  errno = saved;
}

bool install_stop_signals() {
  if (::pipe2(stop_pipe, O_CLOEXEC) != 0) return false;
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace

int serve_loopback(host::Bridge& bridge, host::AssetServer assets, int port,
                   host::LoopbackHostOperations host_operations,
                   const std::function<void()>& on_stop) {
  if (!install_stop_signals()) {
    std::fprintf(stderr, "vorne: cannot watch the stop signals\n");
    return 101;
  }
  host::LoopbackServer server(bridge, assets, platform::random_hex(32), std::move(host_operations));
  if (server.bind(port) < 0) {
    std::fprintf(stderr, "vorne: le port %d de 127.0.0.1 n'est pas libre\n", port);
    return 101;
  }
  std::printf("VORNE listening on %s\n", server.address().c_str());
  std::fflush(stdout);

  std::atomic<bool> served{false};
  std::thread stopper([&server, &served, &on_stop] {
    char byte = 0;
    while (::read(stop_pipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    if (served.load()) return;
    on_stop();
    server.stop();
  });
  server.serve();
  served.store(true);
  on_stop_signal(0);  // wakes the waiting thread when the server stopped by itself
  stopper.join();
  return 0;
}

}  // namespace vorne::app
