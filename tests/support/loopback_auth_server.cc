#include "support/loopback_auth_server.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"

namespace test_support {

namespace {

// The methods routed to Handle. Names are matched as spelled here, so a script for a method
// outside this list is never used.
constexpr std::string_view kMethods[] = {"AuthenticateIncludeBundlesManifest",
                                         "ProcessAction",
                                         "ConnectToStore",
                                         "Logoff",
                                         "SetDeviceTokenExt",
                                         "ConnnectToFacebookEx",
                                         "ConnectToApple",
                                         "ConnectToGlobalId"};

local_server::World WorldWith(std::string segmentAddress) {
  local_server::World world = local_server::NewWorld();
  world.Cluster.SegmentAddresses = {std::move(segmentAddress)};
  return world;
}

// A leading 'e' marks a fault, which goes out as it stands; no JSON value begins with that letter,
// so the two cannot be confused. The empty check comes first because front() needs a character.
Reply ReplyOf(std::string text) {
  if (!text.empty() && text.front() == 'e') return Reply{std::move(text), true, {}};
  return Reply::Json(std::move(text));
}

}  // namespace

LoopbackAuthServer::LoopbackAuthServer(std::string segmentAddress)
    : _world(std::make_unique<local_server::WorldStore>(WorldWith(std::move(segmentAddress)))) {
  // The handlers keep this forwarder; the offer behind it may change between requests.
  _handlers.SetManifestOffer([this](const std::optional<std::string>& knownHash) {
    local_server::AuthHandlers::ManifestOffer offer;
    {
      // The offer is copied under the lock and called outside it, so an offer may itself call a
      // method that locks. With none set, the login carries no manifest.
      std::lock_guard lock(_mutex);
      offer = _manifestOffer;
    }
    return offer ? offer(knownHash) : std::nullopt;
  });
  for (std::string_view method : kMethods) {
    _server.On(std::string(method), [this](const ReceivedRequest& r) { return Handle(r); });
  }
}

LoopbackAuthServer::~LoopbackAuthServer() = default;

// Replaces the whole list, so the world has exactly one segment address afterwards.
void LoopbackAuthServer::SetSegmentAddress(std::string segmentAddress) {
  _world->Change([&](local_server::World& world) {
    world.Cluster.SegmentAddresses = {std::move(segmentAddress)};
  });
}

void LoopbackAuthServer::SetAgreementRequired(bool required) {
  _world->Change([&](local_server::World& world) { world.AgreementRequired = required; });
}

std::vector<std::string> LoopbackAuthServer::AccountSecrets() const {
  std::vector<std::string> secrets;
  for (const auto& account : _world->Snapshot().Accounts) {
    // Adds three strings per account, so two accounts give six.
    secrets.insert(secrets.end(), {account.AuthKey, account.GameAuthKey, account.GameAuthSeed});
  }
  return secrets;
}

// Writes nothing by itself: the file appears after the next request that the handlers answer.
void LoopbackAuthServer::KeepWorldIn(std::filesystem::path file) {
  std::lock_guard lock(_mutex);
  _worldFile = std::move(file);
}

void LoopbackAuthServer::RestartFrom(std::filesystem::path file) {
  std::optional<local_server::World> kept = local_server::LoadWorld(file);
  // Thrown before the world is touched, so a missing file leaves the server as it was.
  if (!kept) throw base::IOException("No world file: " + file.string());
  _world->Change([&](local_server::World& world) {
    // The addresses in use are set aside and put back, because those in the file belong to the run
    // that saved it and its game server may have listened elsewhere.
    std::vector<std::string> segments = std::move(world.Cluster.SegmentAddresses);
    world = std::move(*kept);
    world.Cluster.SegmentAddresses = std::move(segments);
  });
  // From here on, handled requests are saved to the file the world came from.
  KeepWorldIn(std::move(file));
}

void LoopbackAuthServer::SetManifestOffer(local_server::AuthHandlers::ManifestOffer offer) {
  std::lock_guard lock(_mutex);
  _manifestOffer = std::move(offer);
}

void LoopbackAuthServer::ScriptReply(const std::string& serverMethod, std::string text) {
  std::lock_guard lock(_mutex);
  // Replies queue per method and are used once each, in order: two scripted for Logoff answer the
  // next two Logoff requests, and the third reaches the handlers.
  _scripted[serverMethod].push_back(std::move(text));
}

void LoopbackAuthServer::ScriptFault(const std::string& serverMethod, int32_t code,
                                     std::string_view message) {
  ScriptReply(serverMethod, local_server::FaultReply(code, message));
}

std::vector<ReceivedRequest> LoopbackAuthServer::Requests(std::string_view serverMethod) const {
  std::vector<ReceivedRequest> found;
  for (ReceivedRequest& request : _server.Requests()) {
    // Requests on other paths are left out even when the method is empty, which otherwise stands
    // for every method.
    if (request.path != kPath) continue;
    if (serverMethod.empty() || request.serverMethod == serverMethod) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

Reply LoopbackAuthServer::Handle(const ReceivedRequest& request) {
  std::optional<std::filesystem::path> worldFile;
  {
    std::lock_guard lock(_mutex);
    auto it = _scripted.find(request.serverMethod);
    if (it != _scripted.end() && !it->second.empty()) {
      std::string text = std::move(it->second.front());
      it->second.pop_front();
      // A scripted reply returns before the handlers, so it neither changes the world nor saves
      // it.
      return ReplyOf(std::move(text));
    }
    // Copied so that the path can be used below without the lock.
    worldFile = _worldFile;
  }
  std::string text = _handlers.Handle(
      local_server::AuthRequest{request.serverMethod, request.Header("client-ver"), request.body});
  // Saved before the reply is returned, so a client that has its answer can count on the file
  // holding what the request changed.
  if (worldFile) local_server::SaveWorld(_world->Snapshot(), *worldFile);
  return ReplyOf(std::move(text));
}

}  // namespace test_support
