#include "apps/local_server/http_server.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <utility>

#include "base/exceptions.h"

namespace local_server {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJson = "application/json";

}  // namespace

HttpServer::HttpServer(WorldStore& world) : _auth(world) {}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
  if (_server) throw base::InvalidOperationException("The local server is serving already");
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(kMaxBodyBytes);
  server->Post(std::string(kAuthPath),
               [this](const httplib::Request& request, httplib::Response& response) {
                 AuthRequest received;
                 received.serverMethod = request.get_header_value("server-method");
                 if (request.has_header("client-ver")) {
                   received.clientVersion = request.get_header_value("client-ver");
                 }
                 received.body = request.body;
                 response.set_content(_auth.Handle(received), kJson);
               });
  const int port = server->bind_to_any_port(kHost);
  if (port <= 0) throw base::IOException("The local server could not bind 127.0.0.1");
  _port = port;
  httplib::Server* serving = server.get();
  _server = std::move(server);
  auto listening = std::make_shared<std::atomic<bool>>(true);
  _thread = std::thread([serving, listening] {
    serving->listen_after_bind();
    listening->store(false);
  });
  // A stop before the loop runs would be missed (the loop would then run for ever): wait until
  // it runs, or has ended on its own.
  while (!serving->is_running() && listening->load()) std::this_thread::yield();
}

void HttpServer::Stop() {
  if (!_server) return;
  _server->stop();
  if (_thread.joinable()) _thread.join();
  _server.reset();
  _port = 0;
}

std::string HttpServer::AuthUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(_port) + std::string(kAuthPath);
}

}  // namespace local_server
