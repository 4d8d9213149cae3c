/*
 * Builds a wall or floor part ahead of the server's answer. The setters fill _input and Start
 * hands it on; Validate then checks it without changing the model, and PreEdit makes the change in
 * three steps. PreEdit relies on Validate having passed for the same input, since it uses the
 * type's row and price unchecked. The steps share _undo, which gathers what Undo needs to reverse
 * them.
 */
#include "game/models/gameplay/modules/scenes/commands/build_facade_part_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::BuildFacadePartIn, void);

namespace game {

BuildFacadePartCmd::BuildFacadePartCmd() { SetServerMethod("Scene.BuildFacadePart"); }

// Keeps the id alone, so Validate and PreEdit each look the row up again in the static data.
BuildFacadePartCmd& BuildFacadePartCmd::FacadePart(const SceneObjectType& type) {
  _input.TypeId = type.Id;
  return *this;
}

BuildFacadePartCmd& BuildFacadePartCmd::Place(std::shared_ptr<SceneObjectPlace> place) {
  _input.Place = std::move(place);
  return *this;
}

BuildFacadePartCmd::InputTuple BuildFacadePartCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void BuildFacadePartCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const StaticUserSceneData& section = SceneSectionOf(*statics);
  const auto type = section.Object(input.TypeId);
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  // The null test must come first: an id without a row gives a null type, on which IsFacadePart
  // cannot be called.
  if (!type || !type->IsFacadePart()) {
    throw core::LogicException("Cannot build: '{0}' is not a facade part.", input.TypeId);
  }
  scene.EnsureIsSector();
  if (!input.Place) throw base::ArgumentNullException("Place");
  scene.EnsureCanPlace(*type, *input.Place);
  // The required building is optional in the static data; when none is set, this check is skipped.
  if (section.RequiredBuildingForFacadeParts &&
      !scene.ContainsAnyLevelOf(*section.RequiredBuildingForFacadeParts)) {
    throw core::LogicException("Cannot build: '{0}' is not present on scene.",
                               *section.RequiredBuildingForFacadeParts);
  }
  if (!type->SaleableInfo || !type->SaleableInfo->IngredientsInfo) {
    throw core::LogicException("Cannot build: '{0}' does not have a price.", input.TypeId);
  }
  // An inventory that is absent or of another class leaves storages null, which is then reported
  // as missing ingredients.
  const auto* inventory = dynamic_cast<const InventoryWrapper*>(model.User().Inventory());
  const auto storages = inventory ? inventory->PocketsWithBackpack() : nullptr;
  if (!storages ||
      !storages->CanWithdraw(*type->SaleableInfo->IngredientsInfo, SlotTypeId::Regular)) {
    throw core::LogicException("Cannot build: not enough ingredients for '{0}'.", input.TypeId);
  }
}

void BuildFacadePartCmd::PreEdit(IGameplayModel& model, const In& input) {
  const auto type = SceneSectionOf(*SceneCmdStatics(*Static)).Object(input.TypeId);
  SpUserWrapper& user = model.User();
  SpInventoryWrapper* inventory = user.Inventory();
  SpUserHeroWrapper* hero = user.Hero();
  // Tested before the first change, so this failure leaves nothing to reverse.
  if (!inventory || !hero) {
    throw base::InvalidOperationException("Building needs the player's inventory and hero.");
  }
  SpSceneWrapper& sector = ScenesOf(model).CurrentRequired();
  // Each step's undo goes into _undo before the next step starts, so _undo covers just the steps
  // that finished.
  UndoState::SaveTo(inventory->PocketsWithBackpack()->Withdraw(*type->SaleableInfo->IngredientsInfo,
                                                               SlotTypeId::Regular),
                    _undo);
  UndoState::SaveTo(sector.CreateObject(*type, input.Place), _undo);
  UndoState::SaveTo(hero->Gain(type->SaleableInfo->Experience), _undo);
}

void BuildFacadePartCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Swapping in an empty undo first means that a second call finds nothing to reverse and cannot
  // refund the price twice.
  std::exchange(_undo, UndoState::EmptyShared())->Undo(model);
}

}  // namespace game
