#pragma once

// Serves the local server's methods over plain HTTP on 127.0.0.1, at a port the system chooses,
// on threads of its own: POST "/auth" takes the authentication methods by their "server-method"
// header. Bodies and headers carry account keys: nothing here logs them.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "apps/local_server/auth_handlers.h"
#include "apps/local_server/world_store.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace local_server {

class HttpServer {
 public:
  // Requests larger than this are refused with 413.
  static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;
  static constexpr std::string_view kAuthPath = "/auth";

  explicit HttpServer(WorldStore& world);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1 at a free port and serves until Stop. An IOException when it cannot bind;
  // an InvalidOperationException when it serves already.
  void Start();
  // Stops serving and waits for the serving thread; a stopped server does nothing.
  void Stop();

  // The bound port; 0 before Start.
  int32_t Port() const noexcept { return _port; }
  // "http://127.0.0.1:<port>/auth".
  std::string AuthUrl() const;

 private:
  AuthHandlers _auth;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int32_t _port = 0;
};

}  // namespace local_server
