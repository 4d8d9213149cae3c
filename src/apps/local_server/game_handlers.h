#pragma once

// The game servers' methods, as functions from a received request to the reply's JSON or fault.
// The caller checks and makes the signatures; the handlers check who is asking: "signin-userId"
// must name an account ("um" and its id) and "signin-authKey" be its game key, else the fault
// InvalidUserSecurityKey (-200); after sign-in every request but "SignIn" and
// "UserAgreement.Accept" must carry the account's current "signin-session", else the fault
// InvalidSessionId (-99).
//
// "SignIn": UserAgreementIsNotAccepted (-16) while the world requires the agreement and the
// request carries no valid token; otherwise a new session ("sess-1", "sess-2", ...), the player's
// data, the game settings and the static data, left out when the request lists its hash.
// "UserAgreement.Accept": a new token ("tok-1", ...) kept for the account. The user commands the
// client sends on its own ("AutoRefresh", "ConfirmActivity", "DailyUpdates.Process",
// "Reports.Clear", "Reports.Remove") get the user envelope with the server time and no revision;
// "AutoRefresh" is the long poll, which the server holds before it handles it. Any other method is
// answered with an empty object. A request with the account's valid token gets it back in the
// reply's "user-agreement-token" header, a refused session's fault included. Requests carry keys
// and tokens: nothing here logs them.
// "Popups.LogOnShow" {"i": type}: an empty object; the player's record counts the shows by type.
// "User.Hang" (the developers' hang test): an empty object, held for the world's HangMilliseconds
// before it goes out (HoldFor; the serving side waits, outside the world's lock). The admin methods
// ("Scene.Admin.SwitchScene", "Scene.Admin.AddObject", "Inventory.Admin.AddItem") are refused with
// code 6 "Method is disabled." unless the world is a development server.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace local_server {

class WorldStore;  // held by reference: a unit that only serves need not read the world

struct GameRequest {
  std::string serverMethod;
  std::optional<std::string> userId;          // "signin-userId"
  std::optional<std::string> authKey;         // "signin-authKey"
  std::optional<std::string> session;         // "signin-session"
  std::optional<std::string> agreementToken;  // "user-agreement-token"
  std::string body;
};

struct GameReply {
  std::string json;  // the reply's JSON, or the fault record when isFault
  bool isFault = false;
  int32_t faultCode = 0;
  std::optional<std::string> agreementToken;  // for the "user-agreement-token" header
};

// The static data set of the world, as the game servers hand it out.
std::string StaticDataJson();

// The network failover section of the game settings: two bundle download attempts of 180 and
// 300 s, 3000 ms before the first, no size-based timeout, 10 parallel downloads.
std::string NetworkFailoverSettingsJson();

class GameHandlers {
 public:
  // Begins a new chat session of the world.
  explicit GameHandlers(WorldStore& world);

  // The game settings then offer the CDN's sound packages, at "/sounds" of the game server's
  // own address. Before serving.
  void ServeSoundPackages() { _servesSoundPackages = true; }

  GameReply Handle(const GameRequest& request);
  // Whether the server holds the method's requests for a while before it handles them.
  static bool IsLongPoll(std::string_view serverMethod) { return serverMethod == "AutoRefresh"; }
  // How long the server holds the reply to a request of the method once handled, beside the long
  // poll's hold: the world's HangMilliseconds for "User.Hang" (none below 0), else 0. Reads the
  // world under its lock and lets it go: the hold itself never takes it.
  std::chrono::milliseconds HoldFor(std::string_view serverMethod) const;

 private:
  WorldStore& _world;
  bool _servesSoundPackages = false;
};

}  // namespace local_server
