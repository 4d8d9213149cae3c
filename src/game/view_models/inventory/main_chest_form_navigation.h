#pragma once

// Opens the chest form "ChestForm" of a container of the current scene (a chest, a treasure or a
// corpse) at one of its tabs, with the place where the player stands at the container.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

enum class ChestTabs : int32_t { Upgrade = 0, ChestStorage = 1, InventoryContent = 2 };

// The member name, the screen logged to analytics; empty outside the enumeration.
constexpr std::string_view ToString(ChestTabs tab) noexcept {
  switch (tab) {
    case ChestTabs::Upgrade:
      return "Upgrade";
    case ChestTabs::ChestStorage:
      return "ChestStorage";
    case ChestTabs::InventoryContent:
      return "InventoryContent";
  }
  return "";
}

class MainChestFormNavigation final : public core::FormNavigation<MainChestFormNavigation> {
 public:
  MainChestFormNavigation(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace,
                          ChestTabs tabToOpen)
      : FormNavigation("ChestForm"),
        _sceneObjectId(sceneObjectId),
        _playerPlace(std::move(playerPlace)),
        _tabToOpen(tabToOpen) {}

  // The container object in the current scene.
  int32_t SceneObjectId() const noexcept { return _sceneObjectId; }
  // Handed to every tab and through them to every item command.
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }
  ChestTabs TabToOpen() const noexcept { return _tabToOpen; }

 private:
  int32_t _sceneObjectId;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  ChestTabs _tabToOpen;
};

}  // namespace game
