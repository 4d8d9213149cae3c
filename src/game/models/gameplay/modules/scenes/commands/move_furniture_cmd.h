#pragma once

// "Scene.MoveFurniture": moves a piece of furniture of the current scene to a new place, at once,
// and back when the server rejects it.

#include <cstdint>
#include <memory>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

struct MoveFurnitureIn final {
  int32_t Id = 0;                           // the furniture object
  std::shared_ptr<SceneObjectPlace> Place;  // its new place

  JSON_RECORD(MoveFurnitureIn, JF(Id, "i"), JF(Place, "p"));
};

class MoveFurnitureCmd final : public UserLogicInputCmd<MoveFurnitureIn> {
 public:
  using In = MoveFurnitureIn;

  MoveFurnitureCmd(int32_t furnitureId, std::shared_ptr<SceneObjectPlace> place);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the object (code 1), furniture (code 3), the scene's movement
  // check of the new place.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The object leaves the grid at its place, takes the new one and enters the grid there; the
  // scene's OnChanged and OnObjectChanged for the object.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The same back to the place noted, with the same events.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  std::shared_ptr<SceneObjectPlace> _oldPlace;
};

}  // namespace game
