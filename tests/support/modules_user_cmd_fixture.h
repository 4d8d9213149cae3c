#pragma once

// A UserCmdFixture whose model's player is a ModulesUser over `data`, for the commands of the
// player's modules: the model events go to `modelEvents`, network commands to `factory` (a
// RecordingNetworkCmdFactory), the fixture's auto-refresh is in its slot and the services the
// modules pull are in place. With the fixture the player is disposed, its queued work drained
// and the model lets go of it, so nothing the commands queued keeps the fixture's services in a
// cycle.

#include <memory>

#include "core/models/events/event_queue_interfaces.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/game_cmd_fixture.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_network_cmd_factory.h"
#include "support/user_cmd_fixture.h"

namespace game::test {

class ModulesUserCmdFixture : public UserCmdFixture {
 protected:
  ModulesUserCmdFixture();
  ~ModulesUserCmdFixture() override;

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> modelEvents;

 private:
  // Before the player, who pulls them.
  Slot<core::IEventQueue<IGameplayModelReadonly>> _modelQueueSlot;
  Slot<IAutoRefresh> _autoRefreshSlot;
  PlayerModuleServices _moduleServices;

 protected:
  // The main-thread hand-offs of the modules and the commands made after the fixture.
  core::test::FakeMainThreadEvents& moduleEvents;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<ModulesUser> user;
};

}  // namespace game::test
