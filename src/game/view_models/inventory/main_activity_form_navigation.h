#pragma once

// Opens the main activity form "MainActivityForm" on the Forms layer at one of its tabs; the
// craft tab can be opened at the recipe of an item type.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/view_models/navigation/form_navigation.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

enum class MainActivityFormTabs : int32_t {
  InventoryTab = 0,
  MountTab = 1,
  CraftTab = 2,
  RepairTab = 3,
};

// The member name, the screen logged to analytics; empty outside the enumeration.
constexpr std::string_view ToString(MainActivityFormTabs tab) noexcept {
  switch (tab) {
    case MainActivityFormTabs::InventoryTab:
      return "InventoryTab";
    case MainActivityFormTabs::MountTab:
      return "MountTab";
    case MainActivityFormTabs::CraftTab:
      return "CraftTab";
    case MainActivityFormTabs::RepairTab:
      return "RepairTab";
  }
  return "";
}

class MainActivityFormNavigation final : public core::FormNavigation<MainActivityFormNavigation> {
 public:
  MainActivityFormNavigation(MainActivityFormTabs tabToOpen, std::optional<int32_t> index)
      : FormNavigation("MainActivityForm"), TabToOpen(tabToOpen), IndexToOpen(index) {}

  MainActivityFormTabs TabToOpen;
  // An item type id whose recipe the craft tab selects.
  std::optional<int32_t> IndexToOpen;
  // For the mount tab.
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
};

}  // namespace game
