#pragma once

// Opens the form "AdventureQuestForm" of a quest giver of the current scene at one of its tabs,
// with the place where the player stands.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class AdventureQuestFormNavigation final
    : public core::FormNavigation<AdventureQuestFormNavigation> {
 public:
  enum class Tab : int32_t { Info = 0, Tasks = 1 };

  AdventureQuestFormNavigation(std::shared_ptr<SceneObjectPlace> playerPlace, int32_t giverId,
                               Tab tabToOpen)
      : FormNavigation("AdventureQuestForm"),
        _playerPlace(std::move(playerPlace)),
        _tabToOpen(tabToOpen),
        _giverId(giverId) {}

  // Handed to the item moves of the tasks tab.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  Tab TabToOpen() const noexcept { return _tabToOpen; }
  // The quest giver's object in the current scene.
  int32_t GiverId() const noexcept { return _giverId; }

 private:
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  Tab _tabToOpen;
  int32_t _giverId;
};

}  // namespace game
