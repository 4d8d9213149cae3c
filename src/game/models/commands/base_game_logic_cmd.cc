/*
 * Pulls the services a game-server command needs and turns a segment, a cluster or a plain address
 * into a url. The segment and cluster lookups read the login model under a read guard and meet in
 * one overload that checks the indexes. From there the address goes to the step that builds the
 * url from the connection and authentication records. Nothing is cached here, so each call reads
 * the current state.
 */
#include "game/models/commands/base_game_logic_cmd.h"

#include <cstddef>
#include <optional>

#include "base/exceptions.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_model.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"

namespace game::detail {

GameLogicCmdServices::GameLogicCmdServices()
    : _loginService(core::PullRequired<core::IGuardService<ILoginModelReadonly>>()),
      _factory(core::PullRequired<INetworkCmdFactory>()),
      Settings(core::PullRequired<ServerSettingsService>()),
      Static(core::PullRequired<IStaticDataService>()),
      Time(core::PullRequired<ITimeService>()),
      _clientSettings(core::PullRequired<core::ClientSettingsService>()) {}

GameLogicCmdServices::~GameLogicCmdServices() = default;

const INetworkCmdFactory& GameLogicCmdServices::Factory() const { return *_factory; }

// Without a sign-in record the answer is 0, which is also a real index: a command made that early
// addresses the first segment of the current cluster.
int32_t GameLogicCmdServices::OwnSegmentId() const {
  std::shared_ptr<const SignInCredentials> signIn = Settings->Get<SignInCredentials>();
  return signIn ? signIn->SegmentId : 0;
}

// One guard covers both the cluster id and the address lookup, so the two come from the same state
// of the login model.
std::string GameLogicCmdServices::SegmentUrl(int32_t segmentId) const {
  auto guard = _loginService->ReadOrUseCurrent();
  std::optional<int32_t> clusterId = guard.Model()->Login().Auth().GetCurrentClusterId();
  if (!clusterId) throw base::InvalidOperationException("Current cluster id not set");
  return ClusterUrl(*guard.Model(), *clusterId, segmentId);
}

std::string GameLogicCmdServices::ClusterUrl(int32_t clusterId, int32_t segmentId) const {
  auto guard = _loginService->ReadOrUseCurrent();
  return ClusterUrl(*guard.Model(), clusterId, segmentId);
}

std::string GameLogicCmdServices::ClusterUrl(const ILoginModelReadonly& model, int32_t clusterId,
                                             int32_t segmentId) const {
  std::shared_ptr<const GameCluster> cluster = model.Login().Auth().GetCluster(clusterId);
  if (!cluster) throw base::ArgumentException("ClusterId not found");
  // With three addresses, 0 to 2 pass while 3 and -1 throw. An empty list rejects even 0.
  if (segmentId < 0 || static_cast<size_t>(segmentId) >= cluster->SegmentAddresses.size()) {
    throw base::ArgumentException("Invalid segmentId");
  }
  return AddressUrl(cluster->SegmentAddresses[static_cast<size_t>(segmentId)]);
}

std::string GameLogicCmdServices::AddressUrl(const std::string& address) const {
  std::shared_ptr<const GameServerConnectionSettings> connection =
      _clientSettings->Get<GameServerConnectionSettings>();
  // Either record may be absent: missing authentication is passed on as a null pointer, and a
  // missing connection record counts as plain http not allowed.
  std::shared_ptr<const AuthServerCredentials> auth = Settings->Get<AuthServerCredentials>();
  return GameServerUrl::Create(address, auth.get(),
                               connection && connection->AllowInsecureGameServers);
}

}  // namespace game::detail
