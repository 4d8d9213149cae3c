#pragma once

// The scenes wrapper tests' fixture (user_normalization_target_scenes_wrapper_test.cc,
// user_normalization_target_scenes_wrapper_update_test.cc): the player signed in with its scenes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "user_normalization_target_scene_fixture.h"

namespace game::test {

// The player's scenes: the sector 7, the onboarding scene 8, a raided PvP scene 9 and two PvE
// locations, 11 and 12.
inline constexpr const char* kWrapperScenes = R"({"i":13,"so":{"i":7,"t":1,"so":{
    "1":{"i":1,"t":1,"x":{"i":42}},
    "2":{"i":2,"t":3,"m":{"b":{"hp":30,"id":0}}},
    "3":{"i":3,"t":50001,"b":{"p":{"hp":80,"id":0}}},
    "4":{"i":4,"t":1,"x":{"i":77}}}},
  "ws":{"i":8,"t":2},"pv":{"i":9,"t":3},
  "sp":[{"i":11,"t":4,"u":1798455600000,"h":1},{"i":12,"t":5}],"bu":1798452000000})";

class SpScenesWrapperTest : public SceneNormalizationTest {
 protected:
  void SignInWithScenes() {
    SignIn([](SignInResult& result) {
      auto& data = *result.User.GameData;
      data.SceneData =
          std::make_shared<UserSceneData>(*json::FromJsonStr<UserSceneData>(kWrapperScenes));
      data.MapData->InSceneState->SceneOwner = EntityId::User(42);
    });
  }
  SpScenesWrapper& Scenes() { return *model.player->Scenes(); }
  void EnterScene(int32_t sceneId) { Data().MapData->InSceneState->SceneId = sceneId; }
  size_t ChangedEvents() { return Recorded("ScenesWrapper.OnChanged"); }
};

}  // namespace game::test
