#pragma once

// Opens the factions form "FactionsForm" on the Forms layer at one of its tabs.

#include <cstdint>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

enum class FactionFormTabs : int32_t {
  Status = 0,
  Defenders = 1,
  Wizards = 2,
  Rogues = 3,
  Info = 4,
};

class FactionsFormNavigation final : public core::FormNavigation<FactionsFormNavigation> {
 public:
  explicit FactionsFormNavigation(FactionFormTabs tab)
      : FormNavigation("FactionsForm"), _tab(tab) {}

  // The tab to select first.
  FactionFormTabs Tab() const noexcept { return _tab; }

 private:
  FactionFormTabs _tab;
};

}  // namespace game
