#include "game/view_models/modules/inventory/params_indication_view_model.h"

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ParamsIndicationViewModel::Set(const std::shared_ptr<const InventoryItemType>& itemType) {
  if (itemType && itemType->FoodInfo) {
    _itemType = itemType;
    MarkAsDirty();
    return;
  }
  _itemType.reset();
  ResetState();
}

void ParamsIndicationViewModel::ResetState() {
  ShowHungry.Set(false);
  ShowThirst.Set(false);
  ShowCurse.Set(false);
  IsNeedHighlight.Set(false);
  Subscriber.DisableOnNormalized();
}

void ParamsIndicationViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const FoodTypeInfo* food = _itemType ? _itemType->FoodInfo.get() : nullptr;
  // A curse recovery of 0 passes the tolerant below-zero test too, as the server's rule reads.
  if (food && (food->HungerRecovery > 0 || food->ThirstRecovery > 0 ||
               IsLessThanZero(food->CurseRecovery))) {
    Subscriber.EnableOnNormalized(guard);
    RefreshOnNormalized(guard);
    return;
  }
  ResetState();
}

void ParamsIndicationViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const FoodTypeInfo* food = _itemType ? _itemType->FoodInfo.get() : nullptr;
  if (!food || !guard.Model()->HasUser()) return;
  const auto* hero = guard.Model()->User().Hero();
  if (!hero) return;
  ShowHungry.Set(hero->Hunger() < 1 && food->HungerRecovery > 0);
  ShowThirst.Set(hero->Thirst() < 1 && food->ThirstRecovery > 0);
  ShowCurse.Set(hero->Curse() > 1 && IsNonZero(food->CurseRecovery));
  IsNeedHighlight.Set(ShowHungry.Value() || ShowThirst.Value());
}

}  // namespace game
