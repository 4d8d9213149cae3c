#pragma once

// The effect list popup: one row per effect that the navigation's status offer grants, with the
// power the hero holds. An offer the player does not have closes the popup at once. Title and
// Description are the view's.
//
// Threads: main thread only; filled once when enabled, under a read guard.

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/effects/effect_cells.h"
#include "game/view_models/modules/effects/effect_list_popup_navigation.h"

namespace game {

class EffectListPopupViewModel final
    : public core::WindowSimpleViewModel<EffectListPopupNavigation> {
 public:
  core::Collection<EffectSimpleItemViewModel> Effects;
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(EffectListPopupViewModel, core::WindowSimpleViewModel<EffectListPopupNavigation>,
             VM_FIELD(Effects), VM_FIELD(Title), VM_FIELD(Description))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
