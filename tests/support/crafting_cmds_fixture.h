#pragma once

// The crafting commands' tests' fixture (crafting_cmds_test.cc, player_crafting_cmds_test.cc): the
// crafting bed's scene, the player's parts and the bench's pushes recorded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/cmd_run.h"
#include "support/fake_main_thread.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/recording_local_notification_service.h"

namespace game {
class CraftingWrapper;
class InventoryStorageWrapper;
struct SceneObject;
}  // namespace game

namespace game::test {

inline constexpr int32_t kBenchPush = 50001 | 0x4000000;
inline constexpr int32_t kBenchReminder = 50001 | 0x5000000;

class CraftingCmdsTest : public InventorySceneCmdFixture {
 protected:
  CraftingCmdsTest();

  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return RunCmd(cmd, outcome, [this] { return LastFailure(); });
  }
  // How the last command run ended so far: "pending", "ok" or "error".
  std::string outcome;
  CraftingWrapper& Crafting() const;
  std::shared_ptr<SceneObject> Bench() const;
  InventoryStorageWrapper& BenchStorage() const;
  double Crystals() const;
  // The pushes planned since the last call, as "id delay-in-seconds".
  std::vector<std::string> Pushes();

  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  // The main thread the pushes are cancelled on.
  std::shared_ptr<core::test::FakeMainThreadEvents> pushThread =
      std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>());

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IMainThreadEvents> _pushThreadSlot{pushThread};
  size_t _seenCalls = 0;
  size_t _seenPushes = 0;
};

}  // namespace game::test
