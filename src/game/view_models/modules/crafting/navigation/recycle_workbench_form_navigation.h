#pragma once

// Opens a recycler's form "RecycleWorkbenchForm" on the Forms layer at one of its tabs.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_tabs.h"

namespace game {

class RecycleWorkbenchFormNavigation final
    : public core::FormNavigation<RecycleWorkbenchFormNavigation> {
 public:
  RecycleWorkbenchFormNavigation(int32_t objectId, std::shared_ptr<SceneObjectPlace> playerPlace,
                                 RecycleWorkbenchTabs tabToOpen)
      : FormNavigation("RecycleWorkbenchForm"),
        _objectId(objectId),
        _playerPlace(std::move(playerPlace)),
        _tabToOpen(tabToOpen) {}

  // The recycler in the current scene.
  int32_t ObjectId() const noexcept { return _objectId; }
  // Where the player stood when the form was opened; every command carries it.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  // The tab shown first.
  RecycleWorkbenchTabs TabToOpen() const noexcept { return _tabToOpen; }

 private:
  int32_t _objectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  RecycleWorkbenchTabs _tabToOpen;
};

}  // namespace game
