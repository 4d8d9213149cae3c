#pragma once

// The inventory scene bed's command fixture (inventory_scene_cmd_fixture.h) with the local pushes
// the player's model plans recorded, and the main thread they are cancelled on: both in place
// before the fixture's player is built.

#include <memory>

#include "support/fake_main_thread.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/recording_local_notification_service.h"

namespace game::test {

class PushSceneCmdFixture : public InventorySceneCmdFixture {
 protected:
  std::shared_ptr<RecordingLocalNotificationService> pushes =
      std::make_shared<RecordingLocalNotificationService>();
  std::shared_ptr<core::test::FakeMainThreadEvents> pushThread =
      std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>());

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IMainThreadEvents> _pushThreadSlot{pushThread};
};

}  // namespace game::test
