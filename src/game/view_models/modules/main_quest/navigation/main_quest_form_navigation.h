#pragma once

// Opens the main quest form "MainQuestForm" on the Forms layer at one of its tabs.

#include <cstdint>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

enum class MainQuestFormTabs : int32_t {
  SessionChests = 2,
};

class MainQuestFormNavigation final : public core::FormNavigation<MainQuestFormNavigation> {
 public:
  explicit MainQuestFormNavigation(MainQuestFormTabs tab)
      : FormNavigation("MainQuestForm"), _tab(tab) {}

  // The tab to select first.
  MainQuestFormTabs Tab() const noexcept { return _tab; }

 private:
  MainQuestFormTabs _tab;
};

}  // namespace game
