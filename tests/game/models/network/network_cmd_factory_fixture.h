#pragma once

// The network command factory's fixture (network_cmd_factory_*_test.cc): the game command services
// with a recording factory in the registry's slot, and the tests' commands of every form.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/models/commands/cmd_interfaces.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/every_form_cmds.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"

namespace game::test {

class NetworkCmdFactoryTest : public GameCmdFixture {
 protected:
  using Order = RecordingNetworkCmdFactory::Order;

  NetworkCmdFactoryTest() {
    model->alliance = std::make_unique<FakeSpAllianceWrapper>(*model, log, 77);
    model->notes.notes[77].SegmentId = 1;
  }

  // Executes `cmd`, a new command, and gives the one order it placed.
  Order OrderOf(const std::shared_ptr<core::ILogicCmd<>>& cmd) {
    const size_t before = factory->Orders().size();
    cmd->Execute();
    // A user command holds the queue's running slot while its network command is silent.
    {
      auto guard = models->Gameplay().Edit();
      queue->CancelCommands(guard);
    }
    const auto orders = factory->Orders();
    EXPECT_EQ(orders.size(), before + 1);
    EXPECT_EQ(orders.back().cmd.lock().get(), cmd.get());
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
