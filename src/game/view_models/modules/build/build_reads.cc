/*
 * Answers the build screens' shared questions about scenes and payment, turning a model without a
 * player into null or false so that callers need no HasUser test of their own.
 */
#include "game/view_models/modules/build/build_reads.h"

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

const ISpScenesWrapperReadonly* PlayerScenes(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Scenes() : nullptr;
}

const ISpSceneWrapperReadonly* BuildScene(const IGameplayModelReadonly& model) {
  const auto* scenes = PlayerScenes(model);
  if (!scenes) return nullptr;
  return scenes->IsWizardCurrent() ? scenes->Current() : scenes->Sector();
}

bool CanPayFromCarried(const IGameplayModelReadonly& model, const IngredientsTypeInfo& price) {
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto carried = inventory ? inventory->PocketsWithBackpack() : nullptr;
  // Without an inventory this is false whatever the price holds, so a caller with nothing to pay
  // should settle that before asking.
  return carried != nullptr && carried->CanWithdraw(price, SlotTypeId::Regular);
}

}  // namespace game
