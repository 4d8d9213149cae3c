#pragma once

// The authentication server's methods, as functions from a received request to the reply's
// text: the JSON of the reply envelope, or "e" and the fault record {"c","m"}. Replies of the
// authentication server are not signed. Requests carry account keys: nothing here logs them.
//
// "AuthenticateIncludeBundlesManifest": a device without a user on its current cluster becomes
// a new guest through the chain 1, 2, 10, 3 (the client's own final save stores it); a known
// device gets its login, and the world's connection data with action 2 when it keeps older
// (the segment moved); an unknown account or a wrong key fails with InvalidUserSecurityKey; an
// explicit login is resolved to its account, which the chain 1, 10 makes current.
// "ProcessAction": the verdict is chosen by the sent action's data: "stop" Stop, "rollback"
// Rollback, "extend" Proceed with two more actions, "fail" a failure record
// (AuthNoExternalBindingsProvided), "fault" a fault; anything else Proceed.
// "ConnectToStore" binds the store's player id to the device's account (the chain 1, 200);
// "ConnectToGlobalId" binds the maker's account (a sign-up a free e-mail and the password
// digest, a sign-in only the device's own account with the same digest; the chain 1, 200; a
// taken e-mail fails with EmailAlreadyInUse); "ConnectToApple" binds the identity token's
// subject (the chain 1, 200), or names the other account that holds it in "e" (code
// PlayerIdIsBoundToAnotherUser); "ConnnectToFacebookEx" binds the envelope's Facebook user the
// same way (FacebookIdIsBoundToAnotherMobileUser in "e" when another account holds it, a failure
// FacebookCredentialsAreNotSet without one); "Logoff" ends the device account's game session;
// "SetDeviceTokenExt" answers an empty reply. A known device whose account lives on another
// cluster than its current one gets that cluster's block and is moved there (the chain 1, 10).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/models/login/authenticate_dto.h"

namespace local_server {

class WorldStore;  // held by reference: a unit that only serves need not read the world

struct AuthRequest {
  std::string serverMethod;                  // the "server-method" header
  std::optional<std::string> clientVersion;  // the "client-ver" header
  std::string body;
};

class AuthHandlers {
 public:
  explicit AuthHandlers(WorldStore& world) : _world(world) {}

  std::string Handle(const AuthRequest& request);

  // The bundle manifest a login carries, given the request's known manifest hash; none sends
  // no manifest record. Set before serving.
  using ManifestOffer =
      std::function<std::optional<game::EngineManifestDtoV2>(const std::optional<std::string>&)>;
  void SetManifestOffer(ManifestOffer offer) { _manifestOffer = std::move(offer); }

 private:
  WorldStore& _world;
  ManifestOffer _manifestOffer;
};

// "e" and the fault record.
std::string FaultReply(int32_t code, std::string_view message);

}  // namespace local_server
