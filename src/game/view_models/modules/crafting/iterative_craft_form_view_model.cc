/*
 * Ties the window's navigation to the assembly panel. Enabling hands the panel the player's place,
 * the object id and a closing callback, while each refresh checks that the object is still
 * present. Both routes end in OnCompleteUpdate.
 */
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"

#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"

namespace game {

void IterativeCraftFormViewModel::OnCompleteUpdate() {
  const auto& navigation = Navigation();
  // The callback and a refresh may both ask for closing; the IsOpened test makes the later request
  // do nothing.
  if (navigation && navigation->IsOpened()) navigation->Close();
}

void IterativeCraftFormViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;
  // The form owns the panel that receives this callback, so a strong capture could keep both alive
  // through a cycle.
  IterativeCraft->Set(
      navigation->PlayerPlace(), navigation->ObjectId(),
      [weak = WeakFrom(this)] {
        if (const auto self = weak.lock()) self->OnCompleteUpdate();
      },
      Inventory);
}

void IterativeCraftFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                            core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  const auto& navigation = Navigation();
  if (navigation) WorkbenchFormReads::Subscribe(subscriber, guard, navigation->ObjectId());
}

void IterativeCraftFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  const auto& navigation = Navigation();
  // A workstation removed elsewhere, or a scene left, cannot be assembled: the form closes.
  if (navigation && !WorkbenchFormReads::IsPresent(guard, navigation->ObjectId())) {
    OnCompleteUpdate();
  }
}

}  // namespace game
