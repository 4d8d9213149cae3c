/*
 * Answers game methods with the local server's handlers, then edits the text of the sign-in reply
 * so that a test can change the settings it carries. Setters and scripted replies are stored under
 * one mutex; Handle copies the settings or takes a scripted reply in one locked step and calls the
 * handlers unlocked. A scripted reply goes out as it stands, without the sign-in edits. A method
 * reaches Handle only once Route has registered it.
 */
#include "support/loopback_game_server.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "apps/local_server/static_set.h"
#include "apps/local_server/world_store.h"
#include "game/models/network/signature_seed_provider.h"

namespace test_support {

std::shared_ptr<game::SignatureSeedSettings> LoopbackGameServer::ClientSeedSettings() {
  auto seeds = std::make_shared<game::SignatureSeedSettings>();
  seeds->RequestPreSeed = kRequestPreSeed;
  seeds->ResponsePreSeed = kResponsePreSeed;
  return seeds;
}

LoopbackGameServer::LoopbackGameServer(local_server::WorldStore& world) : _handlers(world) {
  Route("SignIn");
  Route("UserAgreement.Accept");
  // Every client's HUD asks for the faction event quest once its time has come.
  Route("Factions.GiveQuest");
}

const std::string& LoopbackGameServer::ServedStaticDataHash() {
  return local_server::StaticDataHash();
}

// The handler captures this, so the object must stay at its address. _server is the last member
// declared and so the first destroyed, which joins its threads while the state Handle uses still
// exists.
void LoopbackGameServer::Route(const std::string& serverMethod) {
  _server.On(serverMethod, [this](const ReceivedRequest& r) { return Handle(r); });
}

void LoopbackGameServer::OfferSoundPackages(std::string settingsJson) {
  std::lock_guard lock(_mutex);
  _soundPackages = std::move(settingsJson);
}

void LoopbackGameServer::OfferNetworkFailover(std::string settingsJson) {
  std::lock_guard lock(_mutex);
  _networkFailover = std::move(settingsJson);
}

void LoopbackGameServer::OfferSignInSettings(std::string settingsJson) {
  std::lock_guard lock(_mutex);
  _signInSettings = std::move(settingsJson);
}

void LoopbackGameServer::OfferChallengesSettings(std::string settingsJson) {
  std::lock_guard lock(_mutex);
  _challengesSettings = std::move(settingsJson);
}

void LoopbackGameServer::SetLatestClientVersion(int32_t version) {
  std::lock_guard lock(_mutex);
  _latestClientVersion = version;
}

// Queued per method, and only Handle takes from the queue: a reply scripted for a method without a
// route stays there.
void LoopbackGameServer::ScriptReply(const std::string& serverMethod, std::string json) {
  std::lock_guard lock(_mutex);
  _scripted[serverMethod].push_back(Reply::Json(std::move(json)));
}

void LoopbackGameServer::ScriptFault(const std::string& serverMethod, int32_t code,
                                     std::string_view message) {
  std::lock_guard lock(_mutex);
  _scripted[serverMethod].push_back(Reply::Fault(code, message));
}

std::vector<ReceivedRequest> LoopbackGameServer::Requests(std::string_view serverMethod) const {
  std::vector<ReceivedRequest> found;
  // Requests() returns a copy, so moving the matches out of it leaves the server's own record
  // whole.
  for (ReceivedRequest& request : _server.Requests()) {
    if (serverMethod.empty() || request.serverMethod == serverMethod) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

Reply LoopbackGameServer::Handle(const ReceivedRequest& request) {
  std::string soundPackages;
  std::string networkFailover;
  std::string signInSettings;
  std::string challengesSettings;
  int32_t latestClientVersion = 0;
  {
    std::lock_guard lock(_mutex);
    soundPackages = _soundPackages;
    networkFailover = _networkFailover;
    signInSettings = _signInSettings;
    challengesSettings = _challengesSettings;
    latestClientVersion = _latestClientVersion;
    auto it = _scripted.find(request.serverMethod);
    if (it != _scripted.end() && !it->second.empty()) {
      // Moved out and popped under the lock, so two requests at once cannot take the same reply.
      Reply reply = std::move(it->second.front());
      it->second.pop_front();
      return reply;
    }
  }
  local_server::GameReply reply = _handlers.Handle(
      {request.serverMethod, request.Header("signin-userId"), request.Header("signin-authKey"),
       request.Header("signin-session"), request.Header("user-agreement-token"), request.body});
  if (!reply.isFault && request.serverMethod == "SignIn") {
    // The game settings follow the login record's version members, as the handlers write them.
    static constexpr std::string_view kVersionAndSettings = R"("lv":0,"f":{)";
    // With version 7 and the offer {"x":1}, the matched text becomes "lv":7,"f":{"s":{"x":1}, and
    // the handlers' own settings follow the comma. If the handlers wrote the text differently,
    // nothing would match and the reply would go out unedited.
    if (const auto at = reply.json.find(kVersionAndSettings); at != std::string::npos) {
      std::string replaced = R"("lv":)" + std::to_string(latestClientVersion) + R"(,"f":{)";
      // The sound package offer goes first among the game settings.
      if (!soundPackages.empty()) replaced += R"("s":)" + soundPackages + ",";
      reply.json.replace(at, kVersionAndSettings.size(), replaced);
    }
    // The handlers' network failover, replaced where it stands.
    const std::string failover = R"("f":)" + local_server::NetworkFailoverSettingsJson();
    // The enclosing settings object is named "f" too, so the pattern includes the handlers' whole
    // failover JSON to find the inner one.
    if (const auto at = reply.json.find(failover);
        at != std::string::npos && !networkFailover.empty()) {
      reply.json.replace(at, failover.size(), R"("f":)" + networkFailover);
    }
    // The handlers' own sign-in switches, replaced where they stand.
    static constexpr std::string_view kSignInSettings = R"("k":{"a":0})";
    if (const auto at = reply.json.find(kSignInSettings);
        at != std::string::npos && !signInSettings.empty()) {
      reply.json.replace(at, kSignInSettings.size(), R"("k":)" + signInSettings);
    }
    // Likewise the handlers' challenges section, looked for among the game settings only (they
    // follow the version members, past the player's record).
    static constexpr std::string_view kChallengesSettings = R"("h":{"e":1,"c":1})";
    // Looked for without its number, since the version may already have been rewritten above.
    if (const auto settings = reply.json.find(R"("lv":)");
        settings != std::string::npos && !challengesSettings.empty()) {
      if (const auto at = reply.json.find(kChallengesSettings, settings); at != std::string::npos) {
        reply.json.replace(at, kChallengesSettings.size(), R"("h":)" + challengesSettings);
      }
    }
  }
  // For a fault, the handlers' json becomes the fault's message, not a JSON body.
  Reply answer = reply.isFault ? Reply::Fault(reply.faultCode, reply.json)
                               : Reply::Json(std::move(reply.json));
  if (reply.agreementToken)
    answer.headers.emplace_back("user-agreement-token", *reply.agreementToken);
  return answer;
}

}  // namespace test_support
