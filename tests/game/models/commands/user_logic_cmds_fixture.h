#pragma once

// The user logic commands' fixture (user_logic_cmds_*_test.cc): a command that pays gold
// optimistically over a network command that the test answers, on the game command services.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"

namespace game::test {

using PayInput = UserCmdInput<UserRequestDto<int32_t>>;
using PayOutput = UserCmdOutput<UserResponseDto<std::string>>;

// Emulates the transport: Execute asks for the input at once, on the executing thread, and a
// failure to build it becomes the command's error; the test delivers the reply.
class StartingNetworkCmd final : public core::test::FakeNetworkCmd<PayInput, PayOutput> {
 public:
  using FakeNetworkCmd::FakeNetworkCmd;

  void Execute() override {
    FakeNetworkCmd::Execute();
    try {
      input = Starting();
    } catch (...) {
      Error(std::current_exception());
      Finished();
    }
  }

  void Reply(UserResponseDto<std::string> reply) {
    Ok(std::make_shared<PayOutput>(std::move(reply)));
    Finished();
  }
  void Fail(std::exception_ptr e) {
    Error(std::move(e));
    Finished();
  }

  std::shared_ptr<PayInput> input;  // none: building the request failed
};

// Pays `cost` gold optimistically; the reply's output is logged.
class PayCmd final : public UserLogicCmd<int32_t, std::string> {
 public:
  PayCmd(test::CallLog& log, std::string name, int32_t cost)
      : _log(log), _name(std::move(name)), _cost(cost) {
    SetServerMethod("Test." + _name);
  }

  std::shared_ptr<StartingNetworkCmd> network;   // the last one made
  std::optional<std::vector<int32_t>> readNews;  // the command's own user changes
  bool failToCreateNetworkCmd = false;
  bool failEditOnFull = false;

 protected:
  InputTuple Start(IGameplayModel& model) override {
    _log.push_back(_name + ".Start(gold=" + std::to_string(Gold(model)) + ")");
    InputTuple tuple = _cost;
    if (readNews) tuple.UserChanges.Put(*readNews);
    return tuple;
  }
  void Validate(const IGameplayModelReadonly& model, const int32_t& cost) override {
    _log.push_back(_name + ".Validate");
    if (dynamic_cast<const FakeGameplayModel&>(model).gold < cost) {
      throw core::LogicException(12, "Not enough gold");
    }
  }
  void PreEdit(IGameplayModel& model, const int32_t& cost) override {
    _log.push_back(_name + ".PreEdit");
    UndoState::SaveTo(Undo::Change(GoldRef(model), -cost), _undo);
  }
  void Edit(IGameplayModel& model, const int32_t& /*cost*/, const std::string& output) override {
    _log.push_back(_name + ".Edit(" + output + ")");
    GoldRef(model)() += 100;  // a reward the reply brought
  }
  void EditOnFullUserRefresh(IGameplayModel& /*model*/, const int32_t& /*cost*/,
                             const std::string& output) override {
    _log.push_back(_name + ".EditOnFullUserRefresh(" + output + ")");
    if (failEditOnFull) throw std::runtime_error("edit failed");
  }
  void Undo(IGameplayModel& model, const int32_t& /*cost*/) override {
    _log.push_back(_name + ".Undo(gold=" + std::to_string(Gold(model)) + ")");
    _undo->Undo(model);
  }

  // In place of the factory's.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    if (failToCreateNetworkCmd) throw base::InvalidOperationException("no network command");
    network = std::make_shared<StartingNetworkCmd>(shared_from_this());
    return network;
  }

 private:
  static int32_t Gold(const IGameplayModel& model) {
    return dynamic_cast<const FakeGameplayModel&>(model).gold;
  }
  // Resolved through the model each time, as a model wrapper's reference function would be.
  static Undo::IntRef GoldRef(IGameplayModel& model) {
    return [&model]() -> int32_t& { return dynamic_cast<FakeGameplayModel&>(model).gold; };
  }

  test::CallLog& _log;
  std::string _name;
  int32_t _cost;
  UndoStatePtr<IGameplayModel> _undo;
};

class UserLogicCmdsTest : public GameCmdFixture {
 protected:
  using Request = UserRequestDto<int32_t>;
  using Reply = UserResponseDto<std::string>;
  using Input = PayInput;
  using Output = PayOutput;

  UserLogicCmdsTest() { model->gold = 10; }

  // A command whose callbacks are logged as "<name>:<step>".
  std::shared_ptr<PayCmd> MakeCmd(const std::string& name, int32_t cost) {
    auto cmd = std::make_shared<PayCmd>(log, name, cost);
    cmd->IfOk([this, name] { log.push_back(name + ":ok"); })
        .IfError([this, name] { log.push_back(name + ":error"); })
        .IfFinished([this, name] { log.push_back(name + ":finished"); });
    return cmd;
  }

  static Reply PartialReply(std::string value) {
    Reply reply;
    reply.UserRevision = 5;
    reply.Value = std::move(value);
    return reply;
  }
  static Reply FullReply(std::string value) {
    Reply reply = PartialReply(std::move(value));
    reply.UserGameData = std::make_shared<UserGameData>();
    return reply;
  }

  bool Running() {
    auto guard = models->Gameplay().Edit();
    return queue->IsCommandRunning(guard);
  }
  int32_t Pending() {
    auto guard = models->Gameplay().Edit();
    return queue->GetPendingCount(guard);
  }

  static std::exception_ptr Fault() {
    return std::make_exception_ptr(core::LogicException(40, "Rejected"));
  }
};

}  // namespace game::test
