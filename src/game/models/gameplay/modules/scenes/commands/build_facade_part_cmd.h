#pragma once

// "Scene.BuildFacadePart": builds a wall or floor part in the sector, paid with ingredients from
// the pockets and the backpack, at once; a rejection gives back the ingredients, removes the part
// and takes back the experience.

#include <memory>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct SceneObjectType;

struct BuildFacadePartIn final {
  SceneObjectTypeId TypeId{};               // the wall or floor part to build
  std::shared_ptr<SceneObjectPlace> Place;  // where to build it

  JSON_RECORD(BuildFacadePartIn, JF(TypeId, "b"), JF(Place, "p"));
};

class BuildFacadePartCmd final : public UserLogicInputCmd<BuildFacadePartIn> {
 public:
  using In = BuildFacadePartIn;

  BuildFacadePartCmd();

  // The wall or floor part to build, by its type's id.
  BuildFacadePartCmd& FacadePart(const SceneObjectType& type);
  BuildFacadePartCmd& Place(std::shared_ptr<SceneObjectPlace> place);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, a facade part (an id without a row fails too), the sector (3),
  // the placement, the required building of any level, a price, and the ingredients in the
  // pockets with the backpack (all others code 0).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The price is withdrawn, the part made at the place and the experience gained.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // In reverse: the experience, the part, the ingredients.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<ISharedModel> _undo = UndoState::EmptyShared();
};

}  // namespace game
