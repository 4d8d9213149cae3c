/*
 * Stores the build display flags on the sector under the edit guard, between the start and finish
 * notifications.
 */
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_settings_cmd.h"

#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"

namespace game {

SetBuildModeSettingsCmd::SetBuildModeSettingsCmd(int32_t settings)
    : WrapperInputLogicCmd("SetBuildModeSettingsCmd") {
  SetInput(settings);
}

void SetBuildModeSettingsCmd::Start() {
  Notifier().OnStarting();
  {
    // The guard lives only for this block and is gone before OnOk is raised.
    auto guard = _models->Edit();
    SpSceneWrapper& sector = SectorOf(ScenesOf(*guard.Model()));
    sector.SetBuildModeSettings(Input());
    sector.OnChanged().Enqueue();
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
