#pragma once

// Opens a bench's form "WorkbenchForm" on the Forms layer at one of its tabs. A derived
// navigation opens another window of the same shape through the protected constructor.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"

namespace game {

class WorkbenchFormNavigation : public core::FormNavigation<WorkbenchFormNavigation> {
 public:
  WorkbenchFormNavigation(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace,
                          WorkbenchTabs tabToOpen)
      : WorkbenchFormNavigation("WorkbenchForm", sceneObjectId, std::move(playerPlace), tabToOpen) {
  }

  // The tab shown when the form is enabled.
  WorkbenchTabs TabToOpen() const noexcept { return _tabToOpen; }
  // The bench in the current scene.
  int32_t SceneObjectId() const noexcept { return _sceneObjectId; }
  // Where the player stood when the form was opened; every panel's command carries it.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }

 protected:
  WorkbenchFormNavigation(std::string sceneName, int32_t sceneObjectId,
                          std::shared_ptr<SceneObjectPlace> playerPlace, WorkbenchTabs tabToOpen)
      : FormNavigation(std::move(sceneName)),
        _tabToOpen(tabToOpen),
        _sceneObjectId(sceneObjectId),
        _playerPlace(std::move(playerPlace)) {}

 private:
  WorkbenchTabs _tabToOpen;
  int32_t _sceneObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
