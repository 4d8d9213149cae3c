#pragma once

// Picks at most one popup when the player has left a location for the world map: the popup of
// an active map event, else the starter-pack offer after an ambushed caravan whose treasure was
// left behind, else the rate-us prompt while no other popup is on screen. The location HUD's
// scene exit makes one per exit, once the move out succeeded and the scene switch screen has
// closed, and calls TryShowPopup once; main thread, under the caller's read guard of the gameplay
// model. Model failures pass to the caller.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class MoveToMapTrigger final {
 public:
  // True when it opened a popup.
  bool TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard, int32_t fromSceneId);

 private:
  // True also when the offer's reward type has no popup to open.
  bool TryOpenBankPopup(core::GuardRef<IGameplayModelReadonly> guard);
  void OpenOfferPopup(core::GuardRef<IGameplayModelReadonly> guard,
                      const std::shared_ptr<Offer>& offer);
  // The ambushed caravans: types 900 and 901.
  static bool IsCaravanScene(SceneTypeId sceneTypeId);

  int32_t _fromSceneId = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IPopupService> _popupService = core::PullRequired<core::IPopupService>();
};

}  // namespace game
