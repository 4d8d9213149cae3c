/*
 * Writes the build mode into the build scene under the edit guard and reports start, success and
 * finish around it.
 */
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"

#include <memory>

#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"

namespace game {

SetBuildModeCmd::SetBuildModeCmd(bool mode) : WrapperInputLogicCmd("SetBuildMode") {
  SetInput(mode ? std::optional<int32_t>(1) : std::nullopt);
}

SetBuildModeCmd::SetBuildModeCmd(int32_t mode) : WrapperInputLogicCmd("SetBuildMode") {
  SetInput(mode);
}

void SetBuildModeCmd::Start() {
  Notifier().OnStarting();
  {
    // The inner block releases the guard before OnOk and OnFinished, so their listeners run
    // outside this edit.
    auto guard = _models->Edit();
    SpSceneWrapper& scene = BuildSceneOf(ScenesOf(*guard.Model()));
    scene.SetBuildMode(Input());
    scene.OnBuildTargetChanged().Enqueue(nullptr);
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
