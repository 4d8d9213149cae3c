/*
 * Connects HTTP routes on the loopback address to the handler objects, all of which work on one
 * shared world. Start registers the routes, binds a port, publishes the address in the world and
 * only then starts the serving thread, so the port and the manifest offer are set before a request
 * can read them. Requests run on the library's worker threads; a game request passes its signature
 * check, may be held, and leaves signed or as a fault. Holds and the help desk's timer wait on one
 * condition variable, which Stop signals before it joins the threads.
 */
#include "apps/local_server/http_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/models/protocol/error_codes.h"

namespace local_server {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJson = "application/json";

// Two hex digits a byte, high half first: 0x3f becomes "3f", so the 16 bytes of an MD5 give 32
// characters. The signatures are compared and sent as this text, so its lower case matters.
std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw base::InvalidOperationException("MD5 failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(std::size_t{length} * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

// Keeps a missing header apart from an empty one, which get_header_value alone would both return
// as an empty string.
std::optional<std::string> HeaderOf(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

// The port of "127.0.0.1:<port>"; none for any other address.
std::optional<int> PortOf(std::string_view address) {
  const std::string_view prefix = "127.0.0.1:";
  // This check also covers an address shorter than the prefix, for which the substr below would
  // throw.
  if (address.substr(0, prefix.size()) != prefix) return std::nullopt;
  int port = 0;
  const std::string_view digits = address.substr(prefix.size());
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (error != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

HttpServer::HttpServer(WorldStore& world)
    : HttpServer(world, {std::string(game::SignatureSeedSettings::kDefaultRequestPreSeed),
                         std::string(game::SignatureSeedSettings::kDefaultResponsePreSeed)}) {}

// The server keeps a reference to `world`, so the world must outlive it.
HttpServer::HttpServer(WorldStore& world, Seeds seeds, std::chrono::milliseconds longPollHold)
    : _world(world),
      _seeds(std::move(seeds)),
      _auth(world),
      _game(world),
      _billing(world),
      _helpDesk(world),
      _longPollHold(longPollHold) {}

// A std::thread destroyed while still joinable ends the program, so the threads are joined here if
// nobody called Stop.
HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
  if (_server) throw base::InvalidOperationException("The local server is serving already");
  {
    std::lock_guard lock(_holdLock);
    // Cleared for a start after an earlier Stop; left set, it would end every hold at once and the
    // sweeper before its first sweep.
    _stopping = false;
  }
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(kMaxBodyBytes);
  // One request a connection: the library's stop waits for every kept-alive connection to go
  // idle for its whole keep-alive time (5 s), and the client keeps its connections open.
  server->set_keep_alive_max_count(1);
  server->set_keep_alive_timeout(kIdleConnectionBound.count());
  server->set_read_timeout(kIdleConnectionBound);
  // The library owns the pool this returns and waits for its workers when the serving loop ends.
  server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, with which a second server binds
  // a port that is being served and the two share its connections.
  server->set_socket_options([](auto socket) {
    int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  if (_cdn) {
    const auto serveCdn = [this](const httplib::Request& request, httplib::Response& response) {
      // Ranges are answered here, so the library must not slice the reply again: its ranges
      // are dropped from the request it owns.
      const std::optional<std::string> range =
          request.has_header("Range") ? std::optional(request.get_header_value("Range"))
                                      : std::nullopt;
      const std::optional<std::string> ifRange =
          request.has_header("If-Range") ? std::optional(request.get_header_value("If-Range"))
                                         : std::nullopt;
      const_cast<httplib::Request&>(request).ranges.clear();
      const auto reply = _cdn->Serve(request.method, request.path, range, ifRange);
      response.status = reply.status;
      std::string contentType = "application/octet-stream";
      for (const auto& [name, value] : reply.headers) {
        // The content type goes through set_content, which writes that header itself; the other
        // headers are copied as they are.
        if (name == "Content-Type") {
          contentType = value;
        } else {
          response.set_header(name, value);
        }
      }
      response.set_content(reply.body, contentType);
    };
    server->Get(R"(/cdn/.*)", serveCdn);
    server->Get(R"(/sounds/.*)", serveCdn);
  }
  server->Get(std::string(kConnectivityCheckPath),
              [](const httplib::Request&, httplib::Response& response) {
                response.set_content(std::string(kConnectivityCheckText), "text/plain");
              });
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
  server->Post(
      std::string(kGamePath), [this](const httplib::Request& request, httplib::Response& response) {
        GameRequest received;
        received.serverMethod = request.get_header_value("server-method");
        received.userId = HeaderOf(request, "signin-userId");
        received.authKey = HeaderOf(request, "signin-authKey");
        received.session = HeaderOf(request, "signin-session");
        received.agreementToken = HeaderOf(request, "user-agreement-token");
        received.body = request.body;
        // Joined without separators, a missing header counting as empty: method "User.Hang", user
        // "7" and key "k" give "User.Hang7k". The same seed signs the reply, so it is built once,
        // before the check.
        const std::string seed =
            received.serverMethod + received.userId.value_or("") + received.authKey.value_or("");
        if (request.get_header_value("sign-code") !=
            Md5Hex(_seeds.requestPreSeed + received.body + seed)) {
          response.set_content(
              FaultReply(static_cast<int32_t>(game::ErrorCodes::InvalidUserSecurityKey),
                         "Invalid sign-code"),
              kJson);
          return;
        }
        // A long poll waits before it is handled, so its reply shows the state at the end of the
        // wait and not the state when it arrived.
        if (GameHandlers::IsLongPoll(received.serverMethod)) Hold(_longPollHold, _held);
        GameReply reply = _game.Handle(received);
        // Held once answered, so that a refused request (a stale session, a stranger) holds no
        // worker.
        if (const auto hold = _game.HoldFor(received.serverMethod);
            !reply.isFault && hold.count() > 0) {
          Hold(hold, _hangsHeld);
        }
        // Set before the fault branch, so that a token goes out with a fault as well.
        if (reply.agreementToken) {
          response.set_header("user-agreement-token", *reply.agreementToken);
        }
        // For a fault, `json` carries the fault's text, and FaultReply builds the body around it.
        if (reply.isFault) {
          response.set_content(FaultReply(reply.faultCode, reply.json), kJson);
          return;
        }
        // The digest covers the JSON without the "!", so the JSON must go out exactly as it was
        // hashed.
        response.set_content(reply.json + "!" + Md5Hex(_seeds.responsePreSeed + reply.json + seed),
                             kJson);
      });
  server->Post(R"(/billing/.*)",
               [this](const httplib::Request& request, httplib::Response& response) {
                 const BillingReply reply = _billing.Handle(request.path, request.body);
                 response.status = reply.status;
                 response.set_content(reply.body, kJson);
               });
  if (_serveHelpDesk) {
    const auto serveHelpDesk = [this](const httplib::Request& request,
                                      httplib::Response& response) {
      HelpDeskRequest received;
      received.method = request.method;
      received.path = request.path.substr(HelpDeskHandlers::kPathPrefix.size());
      // Copied as a list of pairs, so a parameter given more than once keeps all its values.
      for (const auto& [name, value] : request.params) received.params.emplace_back(name, value);
      received.authorization = HeaderOf(request, "Authorization");
      received.locale = HeaderOf(request, HelpDeskHandlers::kLocaleHeader.data());
      received.contentType = HeaderOf(request, "Content-Type");
      received.body = request.body;
      received.baseUrl = HelpDeskUrl();
      const HelpDeskReply reply = _helpDesk.Handle(received);
      response.status = reply.status;
      response.set_content(reply.body, reply.contentType);
    };
    server->Get(R"(/helpdesk/.*)", serveHelpDesk);
    server->Post(R"(/helpdesk/.*)", serveHelpDesk);
  }
  // The port of the world's last start first, so that the devices that know its address reach
  // it again; another one when that is taken, which changes the cluster's connection data.
  const std::string kept = _world.Read([](const World& world) {
    return world.Cluster.SegmentAddresses.empty() ? std::string()
                                                  : world.Cluster.SegmentAddresses.front();
  });
  int port = -1;
  // A world without an address gives an empty string here, so PortOf finds no port, `port` stays
  // -1 and the system chooses one below.
  if (std::optional<int> keptPort = PortOf(kept)) {
    port = server->bind_to_port(kHost, *keptPort) ? *keptPort : -1;
  }
  if (port <= 0) port = server->bind_to_any_port(kHost);
  // Thrown before _server is set, so a failed start leaves the object stopped and Start can be
  // called again.
  if (port <= 0) throw base::IOException("The local server could not bind 127.0.0.1");
  _port = port;
  if (_cdn) {
    _auth.SetManifestOffer([cdn = _cdn, base = "http://127.0.0.1:" + std::to_string(port) + "/cdn"](
                               const std::optional<std::string>& knownHash) {
      game::EngineManifestDtoV2 manifest;
      manifest.CdnUrl = base;
      manifest.ManifestHash = cdn->ManifestHash();
      // The text is sent only when the caller's hash differs; a caller with no hash at all also
      // compares as different and gets it.
      if (knownHash != cdn->ManifestHash()) manifest.ManifestSerialized = cdn->ManifestText();
      return std::optional(std::move(manifest));
    });
  }
  const std::string address = SegmentAddress();
  if (address != kept) {
    // Queued: the thread that starts the server does not wait for the disk.
    _world.ChangeLater([&](World& world) {
      world.Cluster.SegmentAddresses = {address};
      // The hash follows the port, so it changes whenever the address does: port 5000 gives
      // "c5000".
      world.ClusterHash = "c" + std::to_string(port);
    });
  }
  // The thread works with a plain pointer while _server keeps the ownership; Stop therefore joins
  // the thread before it resets _server.
  httplib::Server* serving = server.get();
  _server = std::move(server);
  // Shared with the thread, which still writes it when the loop ends, long after Start has
  // returned and its locals are gone.
  auto listening = std::make_shared<std::atomic<bool>>(true);
  _thread = std::thread([serving, listening] {
    serving->listen_after_bind();
    listening->store(false);
  });
  // A stop before the loop runs would be missed (the loop would then run for ever): wait until
  // it runs, or has ended on its own.
  while (!serving->is_running() && listening->load()) std::this_thread::yield();
  if (_serveHelpDesk) {
    _sweeper = std::thread([this] {
      std::unique_lock lock(_holdLock);
      // wait_for returns the predicate's value: false when the period has passed, which leads to a
      // sweep, and true once a stop is signalled, which ends the loop without waiting out the
      // period.
      while (!_holdEnded.wait_for(lock, kHelpDeskSweepPeriod, [this] { return _stopping; })) {
        // Released during the sweep, so that holds, their counters and Stop do not wait for the
        // help desk's work.
        lock.unlock();
        try {
          _helpDesk.Sweep();
        } catch (const std::exception&) {
          // A failed write stays in memory; the next sweep or request keeps it.
        }
        lock.lock();
      }
    });
  }
}

void HttpServer::Stop() {
  if (!_server) return;
  {
    std::lock_guard lock(_holdLock);
    // Set under the lock, so that a waiter cannot test the flag, miss the notification and then
    // sleep for its whole time.
    _stopping = true;
  }
  // The holds are ended before the server is stopped, because the serving thread finishes only
  // after its workers, and a held request keeps its worker busy.
  _holdEnded.notify_all();
  _server->stop();
  if (_thread.joinable()) _thread.join();
  if (_sweeper.joinable()) _sweeper.join();
  _server.reset();
  // Reset after both joins, since a request still being finished may read the port for its URLs.
  _port = 0;
}

void HttpServer::Hold(std::chrono::milliseconds hold, int32_t& held) {
  std::unique_lock lock(_holdLock);
  ++held;
  // The lock is released while waiting, so many requests can be held at once and counted together.
  // With a stop already signalled, this returns immediately.
  _holdEnded.wait_for(lock, hold, [this] { return _stopping; });
  --held;
}

int32_t HttpServer::LongPollsHeld() const {
  std::lock_guard lock(_holdLock);
  return _held;
}

int32_t HttpServer::HangsHeld() const {
  std::lock_guard lock(_holdLock);
  return _hangsHeld;
}

std::string HttpServer::SegmentAddress() const {
  // Must keep the form PortOf reads, because the next start takes its port from this stored text.
  // While stopped it ends in ":0", which PortOf refuses.
  return std::string(kHost) + ":" + std::to_string(_port);
}

std::string HttpServer::ConnectivityCheckUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(_port) +
         std::string(kConnectivityCheckPath);
}

std::string HttpServer::HelpDeskUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(_port) + "/helpdesk";
}

std::string HttpServer::AuthUrl() const {
  return "http://" + std::string(kHost) + ":" + std::to_string(_port) + std::string(kAuthPath);
}

}  // namespace local_server
