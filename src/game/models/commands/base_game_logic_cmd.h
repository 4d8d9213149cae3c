#pragma once

// The base of every logic command addressed to the game server: the game, user and alliance
// commands. It pulls the services game commands need and chooses the address: a segment of a
// cluster of game servers, by default the player's own segment of the current cluster. The
// address is computed when it is set and kept until the next setter call; a failing setter keeps
// the previous one.
//
// Construction and the setters may run on any thread, also inside a guard the thread holds: the
// login model is read with ReadOrUseCurrent.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace core {
class ClientSettingsService;
}  // namespace core

namespace game {

class ILoginModelReadonly;
class INetworkCmdFactory;
class ServerSettingsService;

namespace detail {

// What every game-server command pulls, and its address choice, whatever its input and output:
// compiled once, in base_game_logic_cmd.cc. The addresses are answered as urls; the command
// keeps the one it takes.
class GameLogicCmdServices {
 protected:
  // Pulls in the order below: the login model, the factory, the server settings, the static
  // data, the time and, optional, the client settings.
  GameLogicCmdServices();
  ~GameLogicCmdServices();
  GameLogicCmdServices(const GameLogicCmdServices&) = delete;
  GameLogicCmdServices& operator=(const GameLogicCmdServices&) = delete;

  const INetworkCmdFactory& Factory() const;

  // The player's own segment, 0 before sign-in.
  int32_t OwnSegmentId() const;
  // The url of a segment of the current cluster. InvalidOperationException "Current cluster id
  // not set" without one.
  std::string SegmentUrl(int32_t segmentId) const;
  // The url of a segment of a cluster, read from the login model.
  std::string ClusterUrl(int32_t clusterId, int32_t segmentId) const;
  // The lookup on a login model the caller guards. ArgumentException "ClusterId not found" or
  // "Invalid segmentId" (an index outside the cluster's addresses).
  std::string ClusterUrl(const ILoginModelReadonly& model, int32_t clusterId,
                         int32_t segmentId) const;
  // https unless the authentication says otherwise and the client allows plain http.
  std::string AddressUrl(const std::string& address) const;

 private:
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginService;
  core::Dep<INetworkCmdFactory> _factory;

 protected:
  core::Dep<ServerSettingsService> Settings;
  core::Dep<IStaticDataService> Static;
  core::Dep<ITimeService> Time;

 private:
  // Whether plain http is allowed (GameServerConnectionSettings); without the record it is not.
  core::Dep<core::ClientSettingsService> _clientSettings;
};

}  // namespace detail

// The services come after the logic command's own, which it pulls first.
template <class TCmdInput, class TCmdOutput, class TCmd>
class BaseGameLogicCmd : public core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>,
                         protected detail::GameLogicCmdServices {
 public:
  // Segment 0 of the cluster.
  TCmd& SetCluster(int32_t clusterId) {
    this->AssignUrl(ClusterUrl(clusterId, 0));
    return this->Self();
  }
  // The segment of the current cluster. InvalidOperationException "Current cluster id not set"
  // without one.
  TCmd& SetSegment(int32_t segmentId) {
    AssignSegment(segmentId);
    return this->Self();
  }
  TCmd& SetUrl(int32_t clusterId, int32_t segmentId) {
    this->AssignUrl(ClusterUrl(clusterId, segmentId));
    return this->Self();
  }

 protected:
  // The player's own segment (0 before sign-in), then failover on. TCmd does not exist yet: the
  // setters' forms without a result.
  BaseGameLogicCmd() {
    AssignSegment(OwnSegmentId());
    this->AssignFailover(true);
  }

  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::SetUrl;
  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::AssignUrl;
  using core::VelmoraLogicCmd<TCmdInput, TCmdOutput, TCmd>::CreateNetworkCmd;

  // The network command of the command's kind, from the factory; each form asks for its own.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return CreateNetworkCmd(Factory());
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
  void AssignSegment(int32_t segmentId) { this->AssignUrl(SegmentUrl(segmentId)); }
  void AssignUrl(const ILoginModelReadonly& model, int32_t clusterId, int32_t segmentId) {
    this->AssignUrl(ClusterUrl(model, clusterId, segmentId));
  }
  void AssignAddress(const std::string& address) { this->AssignUrl(AddressUrl(address)); }
};

}  // namespace game
