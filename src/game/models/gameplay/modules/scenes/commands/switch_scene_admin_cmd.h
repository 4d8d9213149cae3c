#pragma once

// "Scene.Admin.SwitchScene": the developers ask the server to move the player into a scene of a
// type built on a map. No rules and no local change: the server's answer brings the new state.

#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

struct SwitchSceneAdminIn final {
  SceneTypeId TypeId{};
  std::string MapId;  // the map to use for it

  JSON_RECORD(SwitchSceneAdminIn, JF(TypeId, "s"), JF(MapId, "m"));
};

class SwitchSceneAdminCmd final : public UserLogicInputCmd<SwitchSceneAdminIn> {
 public:
  using In = SwitchSceneAdminIn;

  SwitchSceneAdminCmd(SceneTypeId typeId, std::string mapId);

 protected:
  InputTuple Start(IGameplayModel& model) override;

 private:
  In _input;
};

}  // namespace game
