#pragma once

// User commands end to end (tests/game/models/network/user_exchange_*_test.cc): the network
// command factory, the fallback strategy factory over the system HTTP client, the user command
// queue and the loopback game server, which checks "sign-code" and signs its replies. The
// fixture's construction and the buying command are compiled once, in user_exchange_fixture.cc.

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

// The fake model's gold.
int32_t& Gold(IGameplayModel& model);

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
  InputTuple Start(IGameplayModel& model) override;
  void Validate(const IGameplayModelReadonly& model, const int32_t& cost) override;
  void PreEdit(IGameplayModel& model, const int32_t& cost) override;
  void Edit(IGameplayModel& model, const int32_t& cost, const std::string& item) override;
  void Undo(IGameplayModel& model, const int32_t& cost) override;

 private:
  test::CallLog& _log;
  std::string _name;
  int32_t _cost;
  UndoStatePtr<IGameplayModel> _undo;
};

class UserExchangeTest : public core::test::TransportFixture, protected GameCmdServices {
 protected:
  UserExchangeTest();
  ~UserExchangeTest() override;

  std::shared_ptr<BuyCmd> Buy(const std::string& name, int32_t cost);
  bool Idle();

  GameServerServices _services;
  test_support::LoopbackServer server{{.requestPreSeed = GameServerServices::kRequestPreSeed,
                                       .responsePreSeed = GameServerServices::kResponsePreSeed}};
  core::test::StepLog steps;

 private:
  std::shared_ptr<HttpCmdWebRequestStrategyFactoryWithEngineFallback> _strategies;
  Slot<core::IHttpCmdStrategyFactory> _strategySlot;
  Slot<core::NetworkCmdCoordinator> _coordinatorSlot;
};

}  // namespace game::test
