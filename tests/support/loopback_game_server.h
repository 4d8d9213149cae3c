#pragma once

// LoopbackGameServer: a game server segment of the end-to-end tests. A LoopbackServer on
// 127.0.0.1 (plain http, the test pre-seeds of GameServerServices) routes the game methods to
// the local server's handlers over the world of a LoopbackAuthServer, so the accounts the
// authentication made are the ones that sign in. A test may script the next reply of a method
// (a JSON text, or a fault) and the landed server's behaviours through Server().
//
//   LoopbackAuthServer auth;
//   LoopbackGameServer game(auth.World());
//   auth.SetSegmentAddress(game.Server().SegmentAddress());
//   game.ScriptReply("SignIn", R"({"l":{"r":"127.0.0.1:1234"}})");  // a redirection
//
// Requests carry keys, sessions and tokens: nothing here logs them. Thread-safe.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "support/loopback_server.h"

namespace game {
struct SignatureSeedSettings;
}  // namespace game

namespace test_support {

class LoopbackGameServer {
 public:
  static constexpr const char* kRequestPreSeed = "0123456789abcdef0123456789abcdef";
  static constexpr const char* kResponsePreSeed = "fedcba9876543210fedcba9876543210";
  // The two pre-seeds as the client's setting.
  static std::shared_ptr<game::SignatureSeedSettings> ClientSeedSettings();

  explicit LoopbackGameServer(local_server::WorldStore& world);

  // The hash of the static data set the handlers serve.
  static const std::string& ServedStaticDataHash();

  LoopbackServer& Server() { return _server; }
  std::string SegmentAddress() const { return _server.SegmentAddress(); }

  // Routes one more method to the handlers (their empty reply unless scripted).
  void Route(const std::string& serverMethod);
  // The sign-ins answered from now on carry these sound package settings (the JSON of the game
  // settings' section "s"), as a server that offers sound packages does; none when empty.
  void OfferSoundPackages(std::string settingsJson);
  // Likewise the network failover settings (the JSON of the game settings' section "f"), whose
  // bundle fields give the CDN downloads their attempts; none when empty.
  void OfferNetworkFailover(std::string settingsJson);
  // Likewise the sign-in settings (section "k"), such as {"a":true} to ask before the download.
  void OfferSignInSettings(std::string settingsJson);
  // Likewise the challenges settings (section "h"), such as {"e":1,"c":0} to serve the old daily
  // cards in place of the new daily challenges.
  void OfferChallengesSettings(std::string settingsJson);
  // The sign-ins answered from now on name this latest client version ("lv"; 0 when none).
  void SetLatestClientVersion(int32_t version);
  // The next request of `serverMethod` gets this reply instead of the handler's; queued in
  // order.
  void ScriptReply(const std::string& serverMethod, std::string json);
  void ScriptFault(const std::string& serverMethod, int32_t code, std::string_view message);

  // The requests of a method (all methods for an empty name), in arrival order.
  std::vector<ReceivedRequest> Requests(std::string_view serverMethod = {}) const;

 private:
  Reply Handle(const ReceivedRequest& request);

  local_server::GameHandlers _handlers;
  mutable std::mutex _mutex;
  std::map<std::string, std::deque<Reply>, std::less<>> _scripted;
  std::string _soundPackages;
  std::string _networkFailover;
  std::string _signInSettings;
  std::string _challengesSettings;
  int32_t _latestClientVersion = 0;
  LoopbackServer _server{{kRequestPreSeed, kResponsePreSeed}};
};

}  // namespace test_support
