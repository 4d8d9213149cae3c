#pragma once

// Opens the thief's table's form "RaidWorkbenchForm": a workbench form of its own window.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"

namespace game {

class RaidWorkbenchFormNavigation final : public WorkbenchFormNavigation {
 public:
  RaidWorkbenchFormNavigation(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace,
                              WorkbenchTabs tabToOpen)
      : WorkbenchFormNavigation("RaidWorkbenchForm", sceneObjectId, std::move(playerPlace),
                                tabToOpen) {}
};

}  // namespace game
