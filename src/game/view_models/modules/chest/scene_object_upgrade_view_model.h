#pragma once

// The upgrade tab of a scene object that is levelled up with items (a chest of the home sector, a
// recycler): the object's upgrade panel (BenchUpgrade) beside the pockets and backpack panel,
// whose gestures it turns into the upgrade's supply. A dropped or double-tapped stack puts what
// the upgrade still lacks of its type into the object's Upgrade slots, put-all supplies every
// missing ingredient, and a stack dragged from an upgrade cell onto a slot of the player's
// inventory goes back there. Starting the upgrade and its progress are the panel's; the panel
// calls the host's completion action when an upgrade started here is over while it is enabled.
//
// It is the bench form's upgrade screen over a plain upgrade panel; only the binding's argument
// order is its own.
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/upgrade_view_model.h"
#include "game/view_models/modules/crafting/worbench_upgrade_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"

namespace game {

class SceneObjectUpgradeViewModel : public WorbenchUpgradeViewModel<UpgradeViewModel> {
  using Base = WorbenchUpgradeViewModel<UpgradeViewModel>;

 public:
  VIEW_MODEL(SceneObjectUpgradeViewModel, Base)

  SceneObjectUpgradeViewModel() = default;

  // Binds the tab and its panel to the object of the current scene, takes the inventory panel
  // over (its cells' moving behaviour, put-all shown) and asks for a refresh.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t soId,
           const std::shared_ptr<IInventory>& inventory, std::function<void()> onCompleteUpdate) {
    Base::Set(std::move(playerPlace), soId, std::move(onCompleteUpdate), inventory);
  }
};

}  // namespace game
