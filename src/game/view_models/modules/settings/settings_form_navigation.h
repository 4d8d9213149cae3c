#pragma once

// Opens the settings form "SettingsForm" on the Forms layer at the tab it shows first.

#include "core/view_models/navigation/form_navigation.h"
#include "game/view_models/modules/settings/settings_tabs.h"

namespace game {

class SettingsFormNavigation final : public core::FormNavigation<SettingsFormNavigation> {
 public:
  explicit SettingsFormNavigation(SettingsTabs tabToOpen)
      : FormNavigation("SettingsForm"), SelectedTab(tabToOpen) {}

  // The tab the form selects when it opens.
  SettingsTabs SelectedTab;
};

}  // namespace game
