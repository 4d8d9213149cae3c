/*
 * Sends a scene type and a map id to the server: the constructor fills the input, and Start
 * returns it without touching the model.
 */
#include "game/models/gameplay/modules/scenes/commands/switch_scene_admin_cmd.h"

#include <utility>

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SwitchSceneAdminIn, void);

namespace game {

SwitchSceneAdminCmd::SwitchSceneAdminCmd(SceneTypeId typeId, std::string mapId) {
  _input.TypeId = typeId;
  _input.MapId = std::move(mapId);
  SetServerMethod("Scene.Admin.SwitchScene");
}

SwitchSceneAdminCmd::InputTuple SwitchSceneAdminCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

}  // namespace game
