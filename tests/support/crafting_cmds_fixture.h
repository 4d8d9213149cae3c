#pragma once

// The crafting commands' tests' fixture (crafting_cmds_test.cc, player_crafting_cmds_test.cc): the
// crafting bed's scene, the player's parts and the bench's pushes recorded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/cmd_run.h"
#include "support/push_scene_cmd_fixture.h"

namespace game {
class CraftingWrapper;
class InventoryStorageWrapper;
struct SceneObject;
}  // namespace game

namespace game::test {

inline constexpr int32_t kBenchPush = 50001 | 268435456;
inline constexpr int32_t kBenchReminder = 50001 | 805306368;

class CraftingCmdsTest : public PushSceneCmdFixture {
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

 private:
  size_t _seenCalls = 0;
  size_t _seenPushes = 0;
};

}  // namespace game::test
