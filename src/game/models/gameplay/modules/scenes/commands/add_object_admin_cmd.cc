/*
 * Stores the type and cell in the constructor and hands them over in Start; no argument is checked
 * here before it goes out.
 */
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"

#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::AddObjectAdminIn, void);

namespace game {

AddObjectAdminCmd::AddObjectAdminCmd(SceneObjectTypeId typeId, int32_t x, int32_t y) {
  _input.TypeId = typeId;
  _input.X = x;
  _input.Y = y;
  SetServerMethod("Scene.Admin.AddObject");
}

AddObjectAdminCmd::InputTuple AddObjectAdminCmd::Start(IGameplayModel& /*model*/) { return _input; }

}  // namespace game
