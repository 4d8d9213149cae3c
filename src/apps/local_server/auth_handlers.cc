#include "apps/local_server/auth_handlers.h"

#include <stdexcept>
#include <vector>

#include "apps/local_server/world_store.h"
#include "game/models/login/apple/connect_to_apple_cmd.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"
#include "plugins/apple_authentication/apple_jwt.h"

namespace local_server {

namespace {

using game::AuthRequestDto;
using game::AuthResponseDto;
using game::DeviceAuthAction;
using game::DeviceAuthActionType;
using game::DeviceUser;
using game::ErrorCodes;

constexpr std::string_view kLocale = "en-US";

// A body that does not read as the method's request: answered as a bad request.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any failure of the reader (syntax, a number out of range, a repeated map key, a value of
// another kind) is the request's fault, never the server's.
template <class T>
AuthRequestDto<T> ReadRequest(std::string_view body) {
  std::optional<AuthRequestDto<T>> request;
  try {
    request = json::FromJsonStr<AuthRequestDto<T>>(body);
  } catch (const std::exception& e) {
    throw BadRequest(e.what());
  }
  if (!request) throw BadRequest("The request has no body");
  return *std::move(request);
}

AuthRequestDto<> ReadEnvelope(std::string_view body) { return ReadRequest<void>(body); }

std::string Failure(ErrorCodes code, std::string_view message) {
  AuthResponseDto<> reply;
  reply.Fail = game::FailAuthExtResultDto{static_cast<int32_t>(code), std::string(message)};
  return json::ToJsonStr(reply);
}

// The account's user as the device keeps it: the primary credentials and what is bound to them.
DeviceUser UserOf(const Account& account) {
  DeviceUser user;
  user.Credentials = game::PrimaryCredentials{account.Id, account.AuthKey};
  if (account.Email) user.GlobalCredentials = game::GlobalAuthCredentials{account.Email, {}};
  if (account.FacebookId)
    user.FacebookCredentials = game::FacebookCredentials{account.FacebookId, {}};
  if (account.StorePlayerId) user.StoreCredentials = game::StoreCredentials{account.StorePlayerId};
  if (account.ApplePlayerId)
    user.AppleCredentials = game::AppleCredentials{account.ApplePlayerId, {}};
  return user;
}

// The block of the account's own cluster.
DeviceAuthAction ReplaceBlock(const World& world, const Account& account) {
  const game::GameCluster& cluster = world.ClusterOf(account);
  game::ClusterBlock block;
  (account.Guest ? block.Guest : block.NonGuest) = UserOf(account);
  block.ClusterHash = world.ClusterHashOf(cluster);
  block.Cluster = cluster;
  DeviceAuthAction action;
  action.Type = DeviceAuthActionType::ReplaceClusterBlock;
  action.ReplaceClusterBlockParams = game::ReplaceClusterBlockParams{cluster.Id, block};
  return action;
}

DeviceAuthAction ReplaceConnectionData(const World& world) {
  DeviceAuthAction action;
  action.Type = DeviceAuthActionType::ReplaceClusterConnectionData;
  action.ReplaceConnectionDataParams =
      game::ReplaceConnectionDataParams{world.ClusterHash, world.Cluster};
  return action;
}

DeviceAuthAction SetCurrentCluster(const game::GameCluster& cluster) {
  DeviceAuthAction action;
  action.Type = DeviceAuthActionType::SetCurrentCluster;
  action.SetClusterParams = game::SetClusterParams{cluster.Id};
  return action;
}

DeviceAuthAction ReplaceTransparentData(const World& world) {
  DeviceAuthAction action;
  action.Type = DeviceAuthActionType::ReplaceStateTransparendData;
  action.ReplaceStateTransparendDataParams =
      game::ReplaceStateTransparendDataParams{world.TransparentData};
  return action;
}

DeviceAuthAction OfType(DeviceAuthActionType type) {
  DeviceAuthAction action;
  action.Type = type;
  return action;
}

game::AuthenticateExtResultSuccessDto SuccessFor(
    const Account& account, const AuthHandlers::ManifestOffer& offer = {},
    const std::optional<std::string>& knownManifestHash = std::nullopt) {
  // The profile the client sent last, under the account's own id and the server's locale.
  game::UserSocialData social = account.SocialData.value_or(game::UserSocialData());
  social.SocialId = account.SocialId();
  social.Locale = std::string(kLocale);
  game::AuthenticateExtResultSuccessDto success;
  success.SocialData = std::move(social);
  success.GameAuthKey = account.GameAuthKey;
  success.GameAuthSeed = account.GameAuthSeed;
  success.UseSecureConnection = false;
  if (offer) success.EngineManifestDtoV2 = offer(knownManifestHash);
  return success;
}

// The account the device is logged in as on its current cluster; none for a device without one.
const DeviceUser* CurrentUser(const std::optional<game::DeviceAuthState>& state) {
  if (!state || !state->CurrentClusterId) return nullptr;
  const game::ClusterBlock* block = nullptr;
  for (const auto& [id, candidate] : state->ClusterIdToBlock) {
    if (id == *state->CurrentClusterId) block = &candidate;
  }
  return block ? block->GetUserByPriority() : nullptr;
}

// Whether the device keeps the world's cluster as its current one with connection data older
// than the world's (its segment address moved).
bool HasOldConnectionData(const World& world, const game::DeviceAuthState& state) {
  if (state.CurrentClusterId != world.Cluster.Id) return false;
  for (const auto& [id, block] : state.ClusterIdToBlock) {
    if (id == world.Cluster.Id) return block.ClusterHash != world.ClusterHash;
  }
  return false;
}

// The account of the device's own user when its key is right; none otherwise.
Account* Verified(World& world, const DeviceUser& user) {
  if (!user.Credentials) return nullptr;
  Account* account = world.Find(user.Credentials->Id);
  if (!account || !user.Credentials->AuthKey || *user.Credentials->AuthKey != account->AuthKey) {
    return nullptr;
  }
  return account;
}

Account* Resolve(World& world, const game::ExplicitLoginData& login) {
  for (Account& account : world.Accounts) {
    if (login.GlobalCredentials && account.Email && account.PasswordDigest &&
        login.GlobalCredentials->Email == account.Email &&
        login.GlobalCredentials->Password == account.PasswordDigest) {
      return &account;
    }
    if (login.AppleCredentials && account.ApplePlayerId &&
        login.AppleCredentials->PlayerId == account.ApplePlayerId) {
      return &account;
    }
    if (login.FacebookCredentials && account.FacebookId &&
        login.FacebookCredentials->UserId == account.FacebookId) {
      return &account;
    }
    if (login.SocialPlatformsCredentials && account.StorePlayerId) {
      const auto& platforms = *login.SocialPlatformsCredentials;
      if ((platforms.GooglePlayGamesCredentials &&
           platforms.GooglePlayGamesCredentials->PlayerId == account.StorePlayerId) ||
          (platforms.GameCenterCredentials &&
           platforms.GameCenterCredentials->PlayerId == account.StorePlayerId)) {
        return &account;
      }
    }
  }
  return nullptr;
}

// The store player of a login that names nothing but the games service's player; none for any
// other login.
std::optional<std::string> StoreLoginOnly(const game::ExplicitLoginData& login) {
  if (login.GlobalCredentials || login.GlobalCredentialsPortal || login.AppleCredentials ||
      login.FacebookCredentials || login.ViberCredentials || !login.SocialPlatformsCredentials) {
    return std::nullopt;
  }
  const auto& platforms = *login.SocialPlatformsCredentials;
  std::optional<std::string> player;
  if (platforms.GooglePlayGamesCredentials) {
    player = platforms.GooglePlayGamesCredentials->PlayerId;
  } else if (platforms.GameCenterCredentials) {
    player = platforms.GameCenterCredentials->PlayerId;
  }
  if (player && player->empty()) player.reset();
  return player;
}

std::string Authenticate(World& world, std::string_view body,
                         const AuthHandlers::ManifestOffer& offer) {
  const auto request = ReadRequest<game::AuthenticateCmdIn>(body);
  AuthResponseDto<game::AuthenticateCmdOut> reply;
  if (request.Value.ExplicitLoginData) {
    Account* account = Resolve(world, *request.Value.ExplicitLoginData);
    const std::optional<std::string> storePlayer = StoreLoginOnly(*request.Value.ExplicitLoginData);
    if (!account && storePlayer && !CurrentUser(request.DeviceAuthState)) {
      // A new device signed in to its games service as a player no account knows: the first
      // start of that player, a new account bound to it.
      Account& made = world.AddGuest();
      made.StorePlayerId = storePlayer;
      made.Guest = false;
      reply.Actions = {ReplaceBlock(world, made), ReplaceConnectionData(world),
                       SetCurrentCluster(world.Cluster), ReplaceTransparentData(world)};
      reply.Value.Success = SuccessFor(made, offer, request.Value.KnownManifestHash);
      return json::ToJsonStr(reply);
    }
    if (!account) return Failure(ErrorCodes::CannotFindMobileUser, "No account for the login");
    reply.Actions = {ReplaceBlock(world, *account), SetCurrentCluster(world.ClusterOf(*account))};
    reply.Value.Success = SuccessFor(*account, offer, request.Value.KnownManifestHash);
    return json::ToJsonStr(reply);
  }
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  if (!user) {
    const Account& guest = world.AddGuest();
    reply.Actions = {ReplaceBlock(world, guest), ReplaceConnectionData(world),
                     SetCurrentCluster(world.Cluster), ReplaceTransparentData(world)};
    reply.Value.Success = SuccessFor(guest, offer, request.Value.KnownManifestHash);
    return json::ToJsonStr(reply);
  }
  Account* account = Verified(world, *user);
  if (!account) return Failure(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
  // An account moved to another cluster: the device learns its block and goes there.
  const game::GameCluster& home = world.ClusterOf(*account);
  if (request.DeviceAuthState->CurrentClusterId != home.Id) {
    reply.Actions = {ReplaceBlock(world, *account), SetCurrentCluster(home)};
  } else if (HasOldConnectionData(world, *request.DeviceAuthState)) {
    reply.Actions = {ReplaceConnectionData(world)};
  }
  reply.Value.Success = SuccessFor(*account, offer, request.Value.KnownManifestHash);
  return json::ToJsonStr(reply);
}

std::string ProcessAction(std::string_view body) {
  const auto request = ReadRequest<game::ProcessActionCmdIn>(body);
  std::string_view verdict;
  if (request.Value.Action && request.Value.Action->SendToServerParams &&
      request.Value.Action->SendToServerParams->Data) {
    verdict = *request.Value.Action->SendToServerParams->Data;
  }
  if (verdict == "fail") {
    return Failure(ErrorCodes::AuthNoExternalBindingsProvided, "No external bindings provided");
  }
  if (verdict == "fault") return FaultReply(0, "The action was refused");
  AuthResponseDto<game::ProcessActionCmdOut> reply;
  if (verdict == "stop") {
    reply.Value.Sequence = game::SequenceAction::Stop;
  } else if (verdict == "rollback") {
    reply.Value.Sequence = game::SequenceAction::Rollback;
  } else if (verdict == "extend") {
    reply.Actions = {OfType(DeviceAuthActionType::SaveState),
                     OfType(DeviceAuthActionType::SaveState)};
  }
  return json::ToJsonStr(reply);
}

// The store credentials' player id, bound to the device's own account.
std::string ConnectToStore(World& world, std::string_view body) {
  const auto request = ReadRequest<game::ConnectToStoreCmdIn>(body);
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  Account* account = user ? Verified(world, *user) : nullptr;
  if (!account) return Failure(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
  std::optional<std::string> playerId;
  if (request.Value.Credentials && request.Value.Credentials->GooglePlayGamesCredentials) {
    playerId = request.Value.Credentials->GooglePlayGamesCredentials->PlayerId;
  } else if (request.Value.Credentials && request.Value.Credentials->GameCenterCredentials) {
    playerId = request.Value.Credentials->GameCenterCredentials->PlayerId;
  }
  if (!playerId) {
    return Failure(ErrorCodes::AuthNoExternalBindingsProvided, "No store credentials");
  }
  // A store player belongs to one account: another account's is refused, never taken over.
  for (const Account& other : world.Accounts) {
    if (other.Id != account->Id && other.StorePlayerId == playerId) {
      return Failure(ErrorCodes::PlayerIdIsBoundToAnotherUser,
                     "The player id is bound to another user");
    }
  }
  account->StorePlayerId = playerId;
  account->Guest = false;
  AuthResponseDto<> reply;
  reply.Actions = {ReplaceBlock(world, *account), OfType(DeviceAuthActionType::SaveState)};
  return json::ToJsonStr(reply);
}

// A password digest: 128 lowercase hexadecimal digits. Anything else is a password sent in a
// form the protocol never allows.
bool IsPasswordDigest(const std::string& text) {
  if (text.size() != 128) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The maker's account: a sign-up binds a free e-mail and the digest to the device's account; a
// sign-in needs the e-mail's account to be the device's own, with the same digest.
std::string ConnectToGlobalId(World& world, std::string_view body) {
  const auto request = ReadRequest<game::ConnectVelmoraIdCmdIn>(body);
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  Account* account = user ? Verified(world, *user) : nullptr;
  if (!account) return Failure(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
  const auto& credentials = request.Value.GlobalCredentials;
  if (!credentials || !credentials->Email || credentials->Email->empty() ||
      !credentials->Password || credentials->Password->empty()) {
    return Failure(ErrorCodes::EmailOrPasswordEmpty, "Email or password empty");
  }
  if (!IsPasswordDigest(*credentials->Password)) {
    return Failure(ErrorCodes::GlobalUserValidationFailed, "Password is not a digest");
  }
  if (world.GlobalIdRefusalsDue > 0) {
    --world.GlobalIdRefusalsDue;
    return Failure(ErrorCodes::GlobalUserValidationFailed, "Global user validation failed");
  }
  Account* owner = nullptr;
  for (Account& candidate : world.Accounts) {
    if (candidate.Email == credentials->Email) owner = &candidate;
  }
  if (request.Value.CreateNewAccount) {
    if (owner) return Failure(ErrorCodes::EmailAlreadyInUse, "Email already in use");
    account->Email = credentials->Email;
    account->PasswordDigest = credentials->Password;
    account->Guest = false;
  } else {
    if (!owner) return Failure(ErrorCodes::CannotFindGlobalUser, "Cannot find global user");
    if (owner->PasswordDigest != credentials->Password) {
      return Failure(ErrorCodes::InvalidPassword, "Invalid password");
    }
    if (owner != account) {
      return Failure(ErrorCodes::GlobalIdIsBoundToAnotherSocialId,
                     "Global id is bound to another account");
    }
  }
  AuthResponseDto<game::ConnectVelmoraIdCmdOut> reply;
  reply.Actions = {ReplaceBlock(world, *account), OfType(DeviceAuthActionType::SaveState)};
  reply.Value.Confirmed = true;
  return json::ToJsonStr(reply);
}

// Sign in with Apple: the stand-in takes the token's subject as the Apple ID without checking
// the signature (it has no Apple keys). An Apple ID of another account is answered with that
// account in "e".
std::string ConnectToApple(World& world, std::string_view body) {
  const auto request = ReadRequest<game::ConnectToAppleCmdIn>(body);
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  Account* account = user ? Verified(world, *user) : nullptr;
  if (!account) return Failure(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
  std::optional<std::string> subject;
  try {
    plugins::AppleJwt token(request.Value.IdToken);
    if (token.Payload()) subject = token.Payload()->Subject;
  } catch (const std::exception&) {
    subject.reset();
  }
  if (!subject || subject->empty()) {
    return Failure(ErrorCodes::InvalidParameters, "Invalid identity token");
  }
  AuthResponseDto<game::ConnectToAppleCmdOut> reply;
  for (const Account& other : world.Accounts) {
    if (other.Id != account->Id && other.ApplePlayerId == subject) {
      reply.Value.Error = game::ConnectAppleAccountError{
          other.Id, other.Email.has_value(), other.FacebookId.has_value(),
          static_cast<int32_t>(ErrorCodes::PlayerIdIsBoundToAnotherUser)};
      return json::ToJsonStr(reply);
    }
  }
  account->ApplePlayerId = subject;
  account->Guest = false;
  reply.Actions = {ReplaceBlock(world, *account), OfType(DeviceAuthActionType::SaveState)};
  reply.Value.PlayerId = subject;
  return json::ToJsonStr(reply);
}

// Facebook: the envelope's logged-in Facebook user is bound to the device's account (the chain
// 1, 200), or the other account that holds it is named in "e". A reconnect ("r") that names the
// account holding it moves the binding to the device's account, as the player chose after that
// answer; a reconnect naming any other account is answered as none. The stand-in trusts the
// token.
std::string ConnectToFacebook(World& world, std::string_view body) {
  const auto request = ReadRequest<game::ConnectFacebookCmdIn>(body);
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  Account* account = user ? Verified(world, *user) : nullptr;
  if (!account) return Failure(ErrorCodes::InvalidUserSecurityKey, "Invalid user security key");
  const auto& facebook = request.CurrentLoggedFbUser;
  if (!facebook || !facebook->UserId || facebook->UserId->empty() || !facebook->AccessToken ||
      facebook->AccessToken->empty()) {
    return Failure(ErrorCodes::FacebookCredentialsAreNotSet, "Facebook credentials are not set");
  }
  AuthResponseDto<game::ConnectFacebookCmdOut> reply;
  const auto& reconnect = request.Value.ReconnectData;
  for (Account& other : world.Accounts) {
    if (other.Id != account->Id && other.FacebookId == facebook->UserId) {
      if (reconnect && reconnect->KnownFbUserId == other.Id) {
        other.FacebookId.reset();
        continue;
      }
      reply.Value.Error = game::ConnectFbAccountError{
          other.Id, other.Email.has_value(), false,
          static_cast<int32_t>(ErrorCodes::FacebookIdIsBoundToAnotherMobileUser)};
      return json::ToJsonStr(reply);
    }
  }
  account->FacebookId = facebook->UserId;
  account->Guest = false;
  reply.Actions = {ReplaceBlock(world, *account), OfType(DeviceAuthActionType::SaveState)};
  return json::ToJsonStr(reply);
}

// Logoff ends the game session of the device's account, if it has one: requests with it are
// refused from now. A device without a known account has nothing to end.
std::string Logoff(World& world, std::string_view body) {
  const auto request = ReadEnvelope(body);
  const DeviceUser* user = CurrentUser(request.DeviceAuthState);
  if (Account* account = user ? Verified(world, *user) : nullptr) account->Session.reset();
  return "{}";
}

std::string Empty(std::string_view body) {
  ReadEnvelope(body);
  return "{}";
}

}  // namespace

std::string FaultReply(int32_t code, std::string_view message) {
  return "e" + json::ToJsonStr(game::FailAuthExtResultDto{code, std::string(message)});
}

std::string AuthHandlers::Handle(const AuthRequest& request) {
  if (!request.clientVersion) return FaultReply(0, "client-ver is required");
  try {
    const std::string_view method = request.serverMethod;
    if (method == "AuthenticateIncludeBundlesManifest") {
      return _world.Change(
          [&](World& world) { return Authenticate(world, request.body, _manifestOffer); });
    }
    if (method == "ProcessAction") return ProcessAction(request.body);
    if (method == "ConnectToStore") {
      return _world.Change([&](World& world) { return ConnectToStore(world, request.body); });
    }
    if (method == "ConnectToGlobalId") {
      return _world.Change([&](World& world) { return ConnectToGlobalId(world, request.body); });
    }
    if (method == "ConnectToApple") {
      return _world.Change([&](World& world) { return ConnectToApple(world, request.body); });
    }
    if (method == "ConnnectToFacebookEx") {
      return _world.Change([&](World& world) { return ConnectToFacebook(world, request.body); });
    }
    if (method == "Logoff") {
      return _world.Change([&](World& world) { return Logoff(world, request.body); });
    }
    if (method == "SetDeviceTokenExt") return Empty(request.body);
  } catch (const BadRequest& e) {
    return FaultReply(0, std::string("Bad request: ") + e.what());
  }
  return FaultReply(0, "Unknown method");
}

}  // namespace local_server
