#pragma once

// User commands end to end (user_exchange_*_test.cc): the network command factory, the fallback
// strategy factory over the system HTTP client, the user command queue and the loopback game
// server, which checks "sign-code" and signs its replies.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/network/strategy_factories.h"
#include "support/game_cmd_fixture.h"
#include "support/game_server_services.h"
#include "support/loopback_server.h"
#include "support/transport_fixture.h"

namespace game::test {

// The callbacks of a command, recorded as "<name>:<step>" on the thread that reports them.
template <class TCmd>
void RecordSteps(TCmd& cmd, core::test::StepLog& steps, const std::string& name) {
  cmd.SwitchNotifierToSyncMode();
  cmd.IfOk([&steps, name] { steps.Add(name + ":ok"); })
      .IfError([&steps, name] { steps.Add(name + ":error"); })
      .IfFinished([&steps, name] { steps.Add(name + ":finished"); });
}

inline int32_t& Gold(IGameplayModel& model) { return dynamic_cast<FakeGameplayModel&>(model).gold; }

// Pays `cost` gold at once, keeping the undo state; a partial reply adds 100 gold. The reply's
// value is the name of what was bought.
class BuyCmd final : public UserLogicCmd<int32_t, std::string> {
 public:
  BuyCmd(test::CallLog& log, std::string name, int32_t cost)
      : _log(log), _name(std::move(name)), _cost(cost) {
    SetServerMethod("Shop.Buy");
  }
  using UserLogicCmd::SetFailover;
  using UserLogicCmd::SetHttpMethod;

 protected:
  InputTuple Start(IGameplayModel& model) override {
    _log.push_back(_name + ".Start(gold=" + std::to_string(Gold(model)) + ")");
    return _cost;
  }
  void Validate(const IGameplayModelReadonly& model, const int32_t& cost) override {
    if (dynamic_cast<const FakeGameplayModel&>(model).gold < cost) {
      throw core::LogicException(12, "Not enough gold");
    }
  }
  void PreEdit(IGameplayModel& model, const int32_t& cost) override {
    UndoState::SaveTo(Undo::Change([&model]() -> int32_t& { return Gold(model); }, -cost), _undo);
  }
  void Edit(IGameplayModel& model, const int32_t& /*cost*/, const std::string& item) override {
    _log.push_back(_name + ".Edit(" + item + ")");
    Gold(model) += 100;
  }
  void Undo(IGameplayModel& model, const int32_t& /*cost*/) override {
    _log.push_back(_name + ".Undo");
    _undo->Undo(model);
  }

 private:
  test::CallLog& _log;
  std::string _name;
  int32_t _cost;
  UndoStatePtr<IGameplayModel> _undo;
};

class UserExchangeTest : public core::test::TransportFixture, protected GameCmdServices {
 protected:
  UserExchangeTest() {
    // The player's segment 0 is the loopback server.
    model->login.auth.clusters[1].SegmentAddresses = {server.SegmentAddress()};
    _services.Authenticate(
        {.UseSecureConnection = false, .UserSocialId = "u-9", .AuthKey = "k-3", .AuthSeed = "a-5"});
    model->gold = 10;
    model->user.revision = 4;
    _strategies->Initialize();
    server.On("Shop.Buy", [](const test_support::ReceivedRequest&) {
      return test_support::Reply::Json(R"({"v":5,"t":1700000000000,"o":"sword"})");
    });
  }
  ~UserExchangeTest() override { _strategies->Uninitialize(); }

  std::shared_ptr<BuyCmd> Buy(const std::string& name, int32_t cost) {
    auto cmd = std::make_shared<BuyCmd>(log, name, cost);
    RecordSteps(*cmd, steps, name);
    return cmd;
  }

  bool Idle() {
    auto guard = models->Gameplay().Edit();
    return !queue->IsCommandRunning(guard) && queue->GetPendingCount(guard) == 0 &&
           autoRefresh->Allowed();
  }

  GameServerServices _services;
  test_support::LoopbackServer server{{.requestPreSeed = GameServerServices::kRequestPreSeed,
                                       .responsePreSeed = GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;

 private:
  std::shared_ptr<HttpCmdWebRequestStrategyFactoryWithEngineFallback> _strategies =
      std::make_shared<HttpCmdWebRequestStrategyFactoryWithEngineFallback>(client);
  Slot<core::IHttpCmdStrategyFactory> _strategySlot{_strategies};
  Slot<core::NetworkCmdCoordinator> _coordinatorSlot{
      std::make_shared<core::NetworkCmdCoordinator>()};
};

}  // namespace game::test
