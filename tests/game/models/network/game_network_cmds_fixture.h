#pragma once

// Logic commands end to end through the game network commands, the system strategy and the
// loopback server (game_network_cmds_*_test.cc): a game logic command of each shape and the
// fixture that serves its "Scene.UseBed" exchange.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/bed_records.h"
#include "support/fake_auto_refresh.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"
#include "support/transport_fixture.h"

namespace game::test {

// A game logic command with an input value TIn (void: none) and an output value TOut.
template <class TIn, class TOut>
class ProbeCmd final
    : public core::VelmoraLogicCmd<core::VelmoraCmdInput<TIn>, core::VelmoraCmdOutput<TOut>,
                                   ProbeCmd<TIn, TOut>> {
  using Input = core::VelmoraCmdInput<TIn>;
  using Output = core::VelmoraCmdOutput<TOut>;

 public:
  ProbeCmd(std::string url, core::test::StepLog& log, bool cached = false)
      : _log(log), _cached(cached) {
    this->SetUrl(std::move(url));
    this->SetServerMethod("Scene.UseBed");
    this->SwitchNotifierToSyncMode();
    this->IfOk([this] { _log.Add("Ok"); })
        .IfError(
            [this](ProbeCmd& c) { _log.Add("Error:" + base::ExceptionMessage(c.Exception())); })
        .IfFinished([this] { _log.Add("Finished"); });
  }
  using ProbeCmd::VelmoraLogicCmd::SetFailover;
  using ProbeCmd::VelmoraLogicCmd::SetHttpMethod;
  std::optional<int32_t> hours;
  std::optional<std::string> text;

 protected:
  using ProbeCmd::VelmoraLogicCmd::OnStarting;
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    auto self = this->shared_from_this();
    if constexpr (std::is_void_v<TIn> && std::is_void_v<TOut>) {
      return _factory->CreateForGameCmd(self);
    } else if constexpr (std::is_void_v<TIn>) {
      return _factory->template CreateForGameOutputCmd<TOut>(self);
    } else if constexpr (std::is_void_v<TOut>) {
      return _factory->template CreateForGameInputCmd<TIn>(self);
    } else {
      return _factory->template CreateForGameCmd<TIn, TOut>(self);
    }
  }
  typename ProbeCmd::PrepareStatus Prepare() override {
    return _cached ? ProbeCmd::PrepareStatus::OutputCached : ProbeCmd::PrepareStatus::Nothing;
  }
  std::shared_ptr<Input> OnStarting(const std::string& url, const std::string& serverMethod,
                                    const std::string& httpMethod, bool outputCached) override {
    if constexpr (std::is_void_v<TIn>) {
      return std::make_shared<Input>(url, serverMethod, httpMethod, outputCached);
    } else {
      return std::make_shared<Input>(TIn{.Slot = 3}, url, serverMethod, httpMethod, outputCached);
    }
  }
  typename ProbeCmd::OkStatus OnOk(const std::shared_ptr<Output>& output) override {
    if constexpr (std::is_same_v<TOut, std::string>) {
      text = output->Value;
    } else if constexpr (!std::is_void_v<TOut>) {
      if (output->Value) hours = output->Value->Hours;
    }
    return ProbeCmd::OkStatus::Default;
  }

 private:
  core::Dep<INetworkCmdFactory> _factory = core::PullRequired<INetworkCmdFactory>();
  core::test::StepLog& _log;
  bool _cached;
};

using ProbeUseBedCmd = ProbeCmd<test_support::BedDto, std::optional<test_support::RestDto>>;
using RestCmd = ProbeCmd<void, std::optional<test_support::RestDto>>;
using TextCmd = ProbeCmd<void, std::string>;

class GameNetworkCmdsTest : public core::test::TransportFixture {
 protected:
  GameNetworkCmdsTest() {
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u", .AuthKey = "k", .AuthSeed = "s"});
    server.On("Scene.UseBed", [this](const test_support::ReceivedRequest& request) {
      ++handled;
      return test_support::Reply::Json(request.body.empty() ? R"({"h":1})" : R"({"h":8})");
    });
  }

  template <class TCmd>
  std::shared_ptr<TCmd> Make(bool cached = false) {
    return std::make_shared<TCmd>(server.GameUrl(), steps, cached);
  }

  // Registers the game-server failover with 10/20/20 s attempts and 2/5 s pauses.
  void RegisterFailover() {
    _services.SignIn({.SegmentId = 0,
                      .SessionId = "s",
                      .Locale = "en",
                      .StaticDataHash = "",
                      .SettingsHash = ""});
    _services.StartFailover(autoRefresh, {10000, 20000, 20000}, {2000, 5000});
  }

  GameServerServices _services;
  test_support::LoopbackServer server{{.requestPreSeed = GameServerServices::kRequestPreSeed,
                                       .responsePreSeed = GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;
  std::atomic<int> handled{0};
  std::shared_ptr<FakeAutoRefresh> autoRefresh = std::make_shared<FakeAutoRefresh>();
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();

 private:
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  core::test::ScopedService<INetworkCmdFactory> _factoryService{
      std::make_shared<NetworkCmdFactory>()};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

}  // namespace game::test
