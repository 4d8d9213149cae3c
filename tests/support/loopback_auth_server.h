#pragma once

// LoopbackAuthServer: the authentication server of the end-to-end tests. A LoopbackServer on
// 127.0.0.1 (plain http) routes every authentication method to the local server's handlers over
// a world kept in memory, so the tests exercise the same protocol the local server speaks.
// A test may script the next reply of a method (any JSON text, or a fault) and the landed
// server's behaviours (delays, drops, stalls) through Server().
//
//   LoopbackAuthServer auth;
//   build.AuthUrl = auth.Url();
//   auth.ScriptReply("AuthenticateIncludeBundlesManifest", R"({"o":{"h":{"e":"a@b.c"}}})");
//
// Requests carry account keys: nothing here logs them. Thread-safe.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/auth_handlers.h"
#include "support/loopback_server.h"

namespace test_support {

class LoopbackAuthServer {
 public:
  static constexpr std::string_view kPath = "/auth";

  // `segmentAddress` is the world cluster's one segment ("127.0.0.1:1" when there is no game
  // server in the test).
  explicit LoopbackAuthServer(std::string segmentAddress = "127.0.0.1:1");
  ~LoopbackAuthServer();

  std::string Url() const { return _server.BaseUrl() + std::string(kPath); }
  LoopbackServer& Server() { return _server; }
  // Held by pointer, so that a unit that only passes it on need not read the world.
  local_server::WorldStore& World() { return *_world; }
  // The world cluster's one segment, for a game server started after this server.
  void SetSegmentAddress(std::string segmentAddress);
  // Whether a sign-in must accept the user agreement first (the world's AgreementRequired).
  void SetAgreementRequired(bool required);
  // The authentication keys, game keys and game seeds of the world's accounts.
  std::vector<std::string> AccountSecrets() const;
  // From now on the world is also kept in `file` after each authentication request, as the local
  // server keeps it in the client's data folder (SaveWorld: owner-only, through a rename).
  void KeepWorldIn(std::filesystem::path file);
  // The server restarted over the world kept in `file`, as the local server starts over its data
  // folder's (LoadWorld: a world written before it keeps its neighbours and camps, or is given the
  // new world's): the world in memory is replaced by the file's, keeping the segment addresses
  // this server set, and kept in `file` from now on as KeepWorldIn does. An IOException when the
  // file holds no world.
  void RestartFrom(std::filesystem::path file);
  // The bundle manifest each login carries from now on (none without an offer), as the local
  // server offers its CDN's.
  void SetManifestOffer(local_server::AuthHandlers::ManifestOffer offer);

  // The next request of `serverMethod` gets this text instead of the handler's reply; queued in
  // order. A fault reply is "e" and its record.
  void ScriptReply(const std::string& serverMethod, std::string text);
  void ScriptFault(const std::string& serverMethod, int32_t code, std::string_view message);

  // The requests of a method (all methods for an empty name), in arrival order.
  std::vector<ReceivedRequest> Requests(std::string_view serverMethod = {}) const;

 private:
  Reply Handle(const ReceivedRequest& request);

  std::unique_ptr<local_server::WorldStore> _world;
  local_server::AuthHandlers _handlers{*_world};
  mutable std::mutex _mutex;
  std::map<std::string, std::deque<std::string>, std::less<>> _scripted;
  std::optional<std::filesystem::path> _worldFile;
  local_server::AuthHandlers::ManifestOffer _manifestOffer;
  LoopbackServer _server{{}};
};

}  // namespace test_support
