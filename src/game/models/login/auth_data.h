#pragma once

// The device authentication state and the installation data: who the device has logged in as,
// on which clusters, and how to reach them. Plain records; the server rewrites the state through
// its action chain and the client stores it as received.
//
// Every record here carries account keys, tokens or passwords: none has a log printer and none
// may be written into a log line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "json/record.h"

namespace game {

// Descriptive data of a cluster.
struct ClusterDetails {
  int32_t Population = 0;
  std::optional<std::string> Locale;
  std::optional<std::string> Name;

  JSON_RECORD(ClusterDetails, JF(Population, "p"), JF(Locale, "l"), JF(Name, "n"));
};

// One cluster of game servers as the authentication server describes it.
struct GameCluster {
  int32_t Id = 0;
  std::optional<std::string> Locale;
  std::vector<std::string> SegmentAddresses;  // host[:port] of each segment, in segment order
  std::optional<ClusterDetails> Details;

  JSON_RECORD_DECL(GameCluster, JF(Id, "i"), JF(Locale, "c"), JF(SegmentAddresses, "s"),
                   JF(Details, "d"));
};

struct PrimaryCredentials {
  int64_t Id = 0;  // the account id
  std::optional<std::string> AuthKey;

  JSON_RECORD(PrimaryCredentials, JF(Id, "i"), JF(AuthKey, "a"));
};

struct GlobalAuthCredentials {
  std::optional<std::string> Email;
  std::optional<std::string> Password;

  JSON_RECORD(GlobalAuthCredentials, JF(Email, "e"), JF(Password, "p"));
};

struct FacebookCredentials {
  std::optional<std::string> UserId;
  std::optional<std::string> AccessToken;

  JSON_RECORD(FacebookCredentials, JF(UserId, "i"), JF(AccessToken, "a"));
};

struct ViberCredentials {
  std::optional<std::string> UserId;
  std::optional<std::string> AccessToken;

  JSON_RECORD(ViberCredentials, JF(UserId, "i"), JF(AccessToken, "a"));
};

struct StoreCredentials {
  std::optional<std::string> PlayerId;  // the platform store's player id

  JSON_RECORD(StoreCredentials, JF(PlayerId, "i"));
};

struct GlobalAuthPortalCredentials {
  int64_t PortalAppId = 0;
  std::optional<std::string> PortalToken;

  JSON_RECORD(GlobalAuthPortalCredentials, JF(PortalAppId, "a"), JF(PortalToken, "t"));
};

struct AppleCredentials {
  std::optional<std::string> PlayerId;
  std::optional<std::string> IdToken;

  JSON_RECORD(AppleCredentials, JF(PlayerId, "p"), JF(IdToken, "it"));
};

// One account on the device.
struct DeviceUser {
  std::optional<PrimaryCredentials> Credentials;
  std::optional<GlobalAuthCredentials> GlobalCredentials;
  std::optional<game::FacebookCredentials> FacebookCredentials;
  std::optional<game::ViberCredentials> ViberCredentials;
  std::optional<game::StoreCredentials> StoreCredentials;
  std::optional<GlobalAuthPortalCredentials> GlobalCredentialsPortal;
  std::optional<game::AppleCredentials> AppleCredentials;

  // Primary credentials and no linked login. A user without primary credentials is no guest.
  bool IsGuest() const;
  bool IsGlobalWithoutPassword() const;

  JSON_RECORD_DECL(DeviceUser, JF(Credentials, "c"), JF(GlobalCredentials, "g"),
                   JF(FacebookCredentials, "f"), JF(ViberCredentials, "v"),
                   JF(StoreCredentials, "s"), JF(GlobalCredentialsPortal, "gp"),
                   JF(AppleCredentials, "a"));
};

// The accounts of the device on one cluster and the cluster's connection data.
struct ClusterBlock {
  std::optional<DeviceUser> Guest;
  std::optional<DeviceUser> NonGuest;
  std::optional<std::string> ClusterHash;  // version tag of Cluster, set by the server
  std::optional<GameCluster> Cluster;
  std::optional<std::string> TransparentData;  // opaque to the client

  // NonGuest when present, else Guest; null for neither.
  const DeviceUser* GetUserByPriority() const;

  JSON_RECORD_DECL(ClusterBlock, JF(Guest, "g"), JF(NonGuest, "n"), JF(ClusterHash, "h"),
                   JF(Cluster, "c"), JF(TransparentData, "t"));
};

// Sent whole with every authentication request; stored in the local and the cloud store.
struct DeviceAuthState {
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.Auth.Data.DeviceAuthState";
  // Every save writes "u": a stored text without any of the keys is of another shape.
  static constexpr bool kSettingKeyRequired = true;

  base::Dictionary<int32_t, ClusterBlock> ClusterIdToBlock;  // in the order received or added
  std::optional<int32_t> CurrentClusterId;
  std::optional<std::string> TransparentData;  // opaque to the client

  JSON_RECORD_DECL(DeviceAuthState, JF(ClusterIdToBlock, "u"), JF(CurrentClusterId, "c"),
                   JF(TransparentData, "t"));
};

// The installation identifier and the recent successful logins, most recent first.
struct ClientData {
  static constexpr std::string_view kSettingName = "Game.Models.Login.Modules.Auth.Data.ClientData";
  static constexpr bool kSettingKeyRequired = true;  // every save writes "l"
  static constexpr size_t kMaxLastSuccessfulLogins = 10;

  std::vector<DeviceUser> LastSuccessfulLogins;
  std::optional<std::string> ClientGuid;  // "D" form, lower case

  JSON_RECORD_DECL(ClientData, JF(LastSuccessfulLogins, "l"), JF(ClientGuid, "g"));
};

}  // namespace game
