#pragma once

// The alliance form's alliance tab: the creation form while the player is in no alliance, the
// player's alliance's information otherwise. Both children live as long as the tab; the view
// shows the one IsCreateState names. Main thread.

#include <memory>

#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_create_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"

namespace game {

class AllianceTabViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty IsCreateState;
  std::shared_ptr<AllianceCreateViewModel> AllianceCreate =
      std::make_shared<AllianceCreateViewModel>();
  std::shared_ptr<AllianceInfoViewModel> AllianceInfo = std::make_shared<AllianceInfoViewModel>();

  VIEW_MODEL(AllianceTabViewModel, GameplayRefreshableViewModel, VM_FIELD(IsCreateState),
             VM_FIELD(AllianceCreate), VM_FIELD(AllianceInfo))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
