#pragma once

// "Scene.Admin.AddObject": the developers ask the server to add an object of a type at a cell.
// No rules and no local change: the server's answer brings the object with the player's data.

#include <cstdint>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

struct AddObjectAdminIn final {
  SceneObjectTypeId TypeId{};
  int32_t X = 0;  // cell column
  int32_t Y = 0;  // cell row

  JSON_RECORD(AddObjectAdminIn, JF(TypeId, "s"), JF(X, "x"), JF(Y, "y"));
};

class AddObjectAdminCmd final : public UserLogicInputCmd<AddObjectAdminIn> {
 public:
  using In = AddObjectAdminIn;

  AddObjectAdminCmd(SceneObjectTypeId typeId, int32_t x, int32_t y);

 protected:
  InputTuple Start(IGameplayModel& model) override;

 private:
  In _input;
};

}  // namespace game
