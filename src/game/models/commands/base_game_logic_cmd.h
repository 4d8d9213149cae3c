#pragma once

// The base of every logic command addressed to the game server: the game, user and alliance
// commands. It pulls the services game commands need and chooses the address: a segment of a
// cluster of game servers, by default the player's own segment of the current cluster. The
// address is computed when it is set and kept until the next setter call; a failing setter keeps
// the previous one.
//
// Construction and the setters may run on any thread, also inside a guard the thread holds: the
// login model is read with ReadOrUseCurrent.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_model.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"

namespace game {

template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseGameLogicCmd : public core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd> {
 public:
  // Segment 0 of the cluster.
  TCmd& SetCluster(int32_t clusterId) {
    auto guard = _loginService->ReadOrUseCurrent();
    AssignUrl(*guard.Model(), clusterId, 0);
    return this->Self();
  }
  // The segment of the current cluster. InvalidOperationException "Current cluster id not set"
  // without one.
  TCmd& SetSegment(int32_t segmentId) {
    AssignSegment(segmentId);
    return this->Self();
  }
  TCmd& SetUrl(int32_t clusterId, int32_t segmentId) {
    auto guard = _loginService->ReadOrUseCurrent();
    AssignUrl(*guard.Model(), clusterId, segmentId);
    return this->Self();
  }

 protected:
  // The player's own segment (0 before sign-in), then failover on. TCmd does not exist yet: the
  // setters' forms without a result.
  BaseGameLogicCmd() {
    std::shared_ptr<const SignInCredentials> signIn = Settings->template Get<SignInCredentials>();
    AssignSegment(signIn ? signIn->SegmentId : 0);
    this->AssignFailover(true);
  }

  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::SetUrl;
  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::AssignUrl;
  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::CreateNetworkCmd;

  // The network command of the command's kind, from the factory; each form asks for its own.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return CreateNetworkCmd(*_factory);
  }
  virtual std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(
      const INetworkCmdFactory& factory) = 0;

  // The lookup on a login model the caller guards. ArgumentException "ClusterId not found" or
  // "Invalid segmentId" (an index outside the cluster's addresses).
  TCmd& SetUrl(const ILoginModelReadonly& model, int32_t clusterId, int32_t segmentId) {
    AssignUrl(model, clusterId, segmentId);
    return this->Self();
  }

  // https unless the authentication says otherwise and the client allows plain http.
  TCmd& SetAddress(const std::string& address) {
    AssignAddress(address);
    return this->Self();
  }

  // The setters above without their result, for the constructors of the bases below TCmd.
  void AssignSegment(int32_t segmentId) {
    auto guard = _loginService->ReadOrUseCurrent();
    std::optional<int32_t> clusterId = guard.Model()->Login().Auth().GetCurrentClusterId();
    if (!clusterId) throw base::InvalidOperationException("Current cluster id not set");
    AssignUrl(*guard.Model(), *clusterId, segmentId);
  }
  void AssignUrl(const ILoginModelReadonly& model, int32_t clusterId, int32_t segmentId) {
    std::shared_ptr<const GameCluster> cluster = model.Login().Auth().GetCluster(clusterId);
    if (!cluster) throw base::ArgumentException("ClusterId not found");
    if (segmentId < 0 || static_cast<size_t>(segmentId) >= cluster->SegmentAddresses.size()) {
      throw base::ArgumentException("Invalid segmentId");
    }
    AssignAddress(cluster->SegmentAddresses[static_cast<size_t>(segmentId)]);
  }
  void AssignAddress(const std::string& address) {
    std::shared_ptr<const GameServerConnectionSettings> connection;
    if (auto clientSettings = _clientSettings.Get()) {
      connection = clientSettings->template Get<GameServerConnectionSettings>();
    }
    std::shared_ptr<const AuthServerCredentials> auth =
        Settings->template Get<AuthServerCredentials>();
    AssignUrl(GameServerUrl::Create(address, auth.get(),
                                    connection && connection->AllowInsecureGameServers));
  }

 private:
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginService =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<INetworkCmdFactory> _factory = core::PullRequired<INetworkCmdFactory>();

 protected:
  core::Dep<ServerSettingsService> Settings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> Time = core::PullRequired<ITimeService>();

 private:
  // Whether plain http is allowed; none allows it not.
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::Pull<core::ClientSettingsService>();
};

}  // namespace game
