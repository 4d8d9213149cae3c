/*
 * Fetches the map size and stores the answer in the tracked map.
 */
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"

#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, void, ::game::GetMapSizeOut);

namespace game {

GetMapSizeCmd::GetMapSizeCmd() { SetServerMethod("GetMapSize"); }

GetMapSizeCmd::OkStatus GetMapSizeCmd::OnOk(const Out& output) {
  // GetMapBlocksCmd may execute this command while its thread holds the guard, hence the reuse.
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->TrackedMap().SetMapSize(output.MapSize, output.MissingRect);
  return OkStatus::Default;
}

}  // namespace game
