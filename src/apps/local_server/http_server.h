#pragma once

// Serves the local server's methods over plain HTTP on 127.0.0.1, at a port the system chooses,
// on threads of its own: POST "/auth" takes the authentication methods by their "server-method"
// header; POST "/segment.ashx" the game methods, the world's one segment. A game request's
// "sign-code" must be the MD5 (lower-case hex) of the request pre-seed, the body and the
// signature seed ("server-method", "signin-userId", "signin-authKey"), else it is refused with the
// fault InvalidUserSecurityKey; a game reply goes out as its JSON, "!" and the MD5 of the response
// pre-seed, the JSON and the same seed; a fault goes out unsigned. POST "/billing/..." takes the
// billing server's calls; GET "/connecttest.txt" answers the client's connectivity check. Bodies
// and headers carry account keys: nothing here logs them.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "apps/local_server/auth_handlers.h"
#include "apps/local_server/billing_handlers.h"
#include "apps/local_server/cdn.h"
#include "apps/local_server/game_handlers.h"
#include "apps/local_server/helpdesk_handlers.h"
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
  static constexpr std::string_view kGamePath = "/segment.ashx";
  // GET: the small text file of the client's connectivity check.
  static constexpr std::string_view kConnectivityCheckPath = "/connecttest.txt";
  static constexpr std::string_view kConnectivityCheckText = "Connected";

  // The pre-seeds game requests are signed with, shared with the client.
  struct Seeds {
    std::string requestPreSeed;
    std::string responsePreSeed;
  };

  // How long a long poll is held before its reply goes out; a stop ends the wait.
  static constexpr std::chrono::milliseconds kLongPollHold{2000};

  // A connection holds one worker from its accept to its reply, and the accepted connections
  // wait for a free worker in turn: an idle or slow one is let go after this long without its
  // request, or between two reads of it, and there are enough workers that a burst of idle
  // connections is worked off in a few of these rounds.
  static constexpr std::chrono::seconds kIdleConnectionBound{1};
  static constexpr std::size_t kWorkers = 64;

  // Game requests signed with the client's built-in pre-seeds.
  explicit HttpServer(WorldStore& world);
  HttpServer(WorldStore& world, Seeds seeds,
             std::chrono::milliseconds longPollHold = kLongPollHold);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1 at a free port, makes it the world's one segment address and serves until
  // Stop. An IOException when it cannot bind; an InvalidOperationException when it serves
  // already.
  void Start();
  // Serves the bundle CDN under "/cdn/" and "/sounds/", offers its manifest with every login and
  // its sound packages with the game settings; before Start.
  void ServeCdn(std::shared_ptr<const Cdn> cdn) {
    _cdn = std::move(cdn);
    _game.ServeSoundPackages();
  }
  // Serves the help desk under "/helpdesk/", with its agent's sweep on a timer of the server's
  // own; the agent's replies go to `pushSink` as pushes when one is given. Before Start.
  void ServeHelpDesk(HelpDeskHandlers::PushSink pushSink = nullptr) {
    _serveHelpDesk = true;
    _helpDesk.SetPushSink(std::move(pushSink));
  }
  // Keeps the help desk's uploads in `folder` (the data folder's "local-helpdesk"); in memory
  // without it. Before Start.
  void KeepHelpDeskUploadsIn(std::filesystem::path folder) {
    _helpDesk.KeepUploadsIn(std::move(folder));
  }
  // How often the help desk's agent looks for tickets due a reply.
  static constexpr std::chrono::milliseconds kHelpDeskSweepPeriod{250};
  // Stops serving and waits for the serving thread; a stopped server does nothing.
  void Stop();

  // The bound port; 0 before Start.
  int32_t Port() const noexcept { return _port; }
  // "http://127.0.0.1:<port>/auth".
  std::string AuthUrl() const;
  // "http://127.0.0.1:<port>/connecttest.txt".
  std::string ConnectivityCheckUrl() const;
  // "http://127.0.0.1:<port>/helpdesk".
  std::string HelpDeskUrl() const;
  // "127.0.0.1:<port>".
  std::string SegmentAddress() const;
  // The long polls being held now.
  int32_t LongPollsHeld() const;
  // The requests held now for their method's own hold ("User.Hang").
  int32_t HangsHeld() const;

 private:
  // Holds a reply for `hold`, or until a stop, counted in `held`; under _holdLock only, never the
  // world's, so the other requests go on meanwhile.
  void Hold(std::chrono::milliseconds hold, int32_t& held);

  WorldStore& _world;
  Seeds _seeds;
  AuthHandlers _auth;
  GameHandlers _game;
  BillingHandlers _billing;
  HelpDeskHandlers _helpDesk;
  bool _serveHelpDesk = false;
  std::thread _sweeper;  // the help desk's timer
  const std::chrono::milliseconds _longPollHold;
  mutable std::mutex _holdLock;
  std::condition_variable _holdEnded;
  bool _stopping = false;  // under _holdLock
  int32_t _held = 0;       // under _holdLock
  int32_t _hangsHeld = 0;  // under _holdLock
  std::shared_ptr<const Cdn> _cdn;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int32_t _port = 0;
};

}  // namespace local_server
