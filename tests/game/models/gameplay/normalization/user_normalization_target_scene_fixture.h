#pragma once

// The scene tests' fixture over the player's normalization target
// (user_normalization_target_scene_test.cc, user_normalization_target_scenes_wrapper_test.cc): the
// player's objects, its damage notifications and the model events recorded by name.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "user_normalization_target_fixture.h"

namespace game::test {

class SceneNormalizationTest : public UserNormalizationTargetTest {
 protected:
  std::shared_ptr<SceneObject> PlayerObject() { return Data().SceneData->SectorScene->Object(1); }
  size_t ObjectChangedEvents() { return Recorded("ScenesWrapper.OnObjectChanged"); }
  size_t StatsChangedEvents() { return Recorded("StatsWrapper.OnChanged"); }
  // The recorded model events whose name holds `name`.
  size_t Recorded(const std::string& name) {
    size_t count = 0;
    for (const auto& recorded : events->Recorded()) {
      if (recorded.find(name) != std::string::npos) ++count;
    }
    return count;
  }
  std::vector<std::shared_ptr<const DamageCausedNotification>> Damages() {
    std::vector<std::shared_ptr<const DamageCausedNotification>> damages;
    while (auto notification = model.player->Notifications()->Dequeue()) {
      if (auto damage = std::dynamic_pointer_cast<const DamageCausedNotification>(notification)) {
        damages.push_back(damage);
      }
    }
    return damages;
  }
};

}  // namespace game::test
