/*
 * Reduces the player's membership to the one flag that picks the child to show, recomputed on
 * refresh after the alliance wrapper changes.
 */
#include "game/view_models/modules/alliances/alliance_tab_view_model.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void AllianceTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  subscriber.Enable(guard.Model()->AllianceWrapperChanged);
}

void AllianceTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  // A missing user or membership wrapper counts as being in no alliance, so the creation form
  // shows then too.
  IsCreateState.Set(!(own && own->InAlliance()));
}

}  // namespace game
