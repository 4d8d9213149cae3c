#pragma once

// "Scene.RemoveObject": removes a building from the sector, at once, with its grid cells,
// attackers and storage, and puts it all back when the server rejects it.

#include <cstdint>
#include <memory>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct SceneObject;

struct RemoveObjectIn final {
  int32_t Id = 0;  // the object to remove from the sector

  JSON_RECORD(RemoveObjectIn, JF(Id, "i"));
};

class RemoveObjectCmd final : public UserLogicInputCmd<RemoveObjectIn> {
 public:
  using In = RemoveObjectIn;

  RemoveObjectCmd() { SetServerMethod("Scene.RemoveObject"); }

  RemoveObjectCmd& FacadePartId(int32_t id);
  RemoveObjectCmd& FacadePart(std::shared_ptr<SceneObject> building);

 protected:
  // Without an object given, the sector's object of the id (none when absent).
  InputTuple Start(IGameplayModel& model) override;
  // The sector's removal check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Removes the sector's object of the id; the scenes' OnChanged.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Puts it back; the scenes' OnChanged again.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  int32_t _id = 0;
  std::shared_ptr<SceneObject> _building;
  UndoStatePtr<ISharedModel> _undo;
};

}  // namespace game
