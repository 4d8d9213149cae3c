#pragma once

// Opens the alliance form "AllianceForm" at a tab, or, without one, at the tab the player's
// membership calls for.

#include <cstdint>
#include <optional>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

enum class AllianceFormTabs : int32_t {
  LevelUp = 0,
  Info = 1,
  List = 2,
  Members = 3,
  Chat = 4,
  Missions = 5
};

class AllianceFormNavigation final : public core::FormNavigation<AllianceFormNavigation> {
 public:
  explicit AllianceFormNavigation(std::optional<int32_t> selectedTab = std::nullopt)
      : FormNavigation("AllianceForm"), _selectedTab(selectedTab) {}

  // An AllianceFormTabs value; none: chosen by the membership.
  const std::optional<int32_t>& SelectedTab() const noexcept { return _selectedTab; }

 private:
  std::optional<int32_t> _selectedTab;
};

}  // namespace game
