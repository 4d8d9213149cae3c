#pragma once

// The network command factory's fixture (network_cmd_factory_*_test.cc): the game command services
// with a recording factory in the registry's slot, and a user command of both values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"

namespace game::test {

// Logs its input and the reply's output when the reply is merged.
class UserBoth final : public UserLogicCmd<int32_t, std::string> {
 public:
  explicit UserBoth(CallLog* log = nullptr) : _log(log) { SetServerMethod("User.Both"); }

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return 7; }
  void Edit(IGameplayModel& /*model*/, const int32_t& input, const std::string& output) override {
    if (_log) _log->push_back("Edit(" + std::to_string(input) + ", " + output + ")");
  }

 private:
  CallLog* _log;
};

class NetworkCmdFactoryTest : public GameCmdFixture {
 protected:
  using Order = RecordingNetworkCmdFactory::Order;

  NetworkCmdFactoryTest() {
    model->alliance = std::make_unique<FakeSpAllianceWrapper>(log, 77);
    model->notes.notes[77].SegmentId = 1;
  }

  // Executes a new TCmd and gives the one order it placed.
  template <class TCmd>
  Order OrderOf() {
    const size_t before = factory->Orders().size();
    auto cmd = std::make_shared<TCmd>();
    cmd->Execute();
    // A user command holds the queue's running slot while its network command is silent.
    {
      auto guard = models->Gameplay().Edit();
      queue->CancelCommands(guard);
    }
    const auto orders = factory->Orders();
    EXPECT_EQ(orders.size(), before + 1);
    EXPECT_EQ(orders.back().cmd.lock().get(), static_cast<core::ILogicCmd<>*>(cmd.get()));
    return orders.back();
  }

  bool IsCommandRunning() {
    auto guard = models->Gameplay().Edit();
    return queue->IsCommandRunning(guard);
  }

  std::shared_ptr<RecordingNetworkCmdFactory> factory =
      std::make_shared<RecordingNetworkCmdFactory>();

 private:
  core::test::ScopedService<INetworkCmdFactory> _factorySlot{factory};
};

}  // namespace game::test
