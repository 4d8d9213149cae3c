#pragma once

// Divides a stack: the window "SplitItemPopup" on the Popups layer. The opener fills the stack's
// slot, the free target slot and, at a scene object, the player's place there.

#include <cstdint>
#include <memory>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class SplitItemPopupNavigation final : public core::PopupNavigation<SplitItemPopupNavigation> {
 public:
  SplitItemPopupNavigation() : PopupNavigation("SplitItemPopup") {}

  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;
  int32_t FreeContainerId = 0;
  int32_t FreeStorageId = 0;
  int32_t FreeIndex = 0;
  // Sent with the move when set.
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
};

}  // namespace game
