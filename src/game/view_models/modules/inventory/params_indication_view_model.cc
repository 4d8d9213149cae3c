/*
 * Turns the cell's stored food and the hero's state into the four marks. Set keeps the food and
 * asks for a refresh; Refresh then decides whether the food is worth following and writes the
 * marks through RefreshOnNormalized. Between refreshes the tick handler only compares, with
 * NeedsNow and Differs, and marks the view model dirty, so the marks are written on one path.
 */
#include "game/view_models/modules/inventory/params_indication_view_model.h"

#include "base/exceptions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ParamsIndicationViewModel::Set(const std::shared_ptr<const InventoryItemType>& itemType) {
  if (itemType && itemType->FoodInfo) {
    _itemType = itemType;
    MarkAsDirty();
    return;
  }
  // Nothing to show needs no refresh: the marks go out at once.
  _itemType.reset();
  ResetState();
}

void ParamsIndicationViewModel::ResetState() {
  ShowHungry.Set(false);
  ShowThirst.Set(false);
  ShowCurse.Set(false);
  IsNeedHighlight.Set(false);
  StopTicks();
}

// The food is kept, so a later Refresh can take up the ticks again.
void ParamsIndicationViewModel::OnDisabled() { StopTicks(); }

void ParamsIndicationViewModel::StopTicks() {
  if (!_followsTicks) return;
  _ticks.Unsubscribe();
  _followsTicks = false;
}

void ParamsIndicationViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const FoodTypeInfo* food = _itemType ? _itemType->FoodInfo.get() : nullptr;
  // A curse recovery of 0 passes the tolerant below-zero test too, as the server's rule reads.
  if (food && (food->HungerRecovery > 0 || food->ThirstRecovery > 0 ||
               IsLessThanZero(food->CurseRecovery))) {
    // Refresh runs many times for one food; the flag keeps it to one subscription. The handler
    // reads the stored item type at each tick, so another food needs no new one.
    if (!_followsTicks) {
      const ISpUserNormalizationWrapperReadonly* normalization =
          guard.Model()->HasUser() ? guard.Model()->User().Normalization() : nullptr;
      if (!normalization) {
        throw base::InvalidOperationException("The player's model has no normalization part");
      }
      // A tick that leaves every mark as it is asks for no refresh.
      _ticks.Subscribe(normalization->OnNormalized,
                       [this](const core::GuardRef<IGameplayModelReadonly>& ticked) {
                         const auto needs = NeedsNow(*ticked.Model());
                         if (needs && Differs(*needs)) MarkAsDirty();
                       });
      _followsTicks = true;
    }
    RefreshOnNormalized(guard);
    return;
  }
  ResetState();
}

std::optional<ParamsIndicationViewModel::Needs> ParamsIndicationViewModel::NeedsNow(
    const IGameplayModelReadonly& model) const {
  const FoodTypeInfo* food = _itemType ? _itemType->FoodInfo.get() : nullptr;
  if (!food || !model.HasUser()) return std::nullopt;
  const auto* hero = model.User().Hero();
  if (!hero) return std::nullopt;
  // Hunger 0 with a hunger recovery of 5 marks hungry; hunger 1 does not. Curse runs the other
  // way: 2 can mark, 1 cannot.
  return Needs{.hungry = hero->Hunger() < 1 && food->HungerRecovery > 0,
               .thirsty = hero->Thirst() < 1 && food->ThirstRecovery > 0,
               .cursed = hero->Curse() > 1 && IsNonZero(food->CurseRecovery)};
}

bool ParamsIndicationViewModel::Differs(const Needs& needs) const {
  return ShowHungry.Value() != needs.hungry || ShowThirst.Value() != needs.thirsty ||
         ShowCurse.Value() != needs.cursed ||
         IsNeedHighlight.Value() != (needs.hungry || needs.thirsty);
}

void ParamsIndicationViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto needs = NeedsNow(*guard.Model());
  // Without a food or a hero the marks stay as last written.
  if (!needs) return;
  ShowHungry.Set(needs->hungry);
  ShowThirst.Set(needs->thirsty);
  ShowCurse.Set(needs->cursed);
  IsNeedHighlight.Set(needs->hungry || needs->thirsty);
}

}  // namespace game
