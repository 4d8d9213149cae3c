#pragma once

// Opens the main quest form "MainQuestForm" on the Forms layer at one of its tabs, optionally
// with a challenge for the challenge panel to show.

#include <cstdint>
#include <optional>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

enum class MainQuestFormTabs : int32_t {
  ChallengeForm = 0,
  LoyaltyForm = 1,
  SessionChests = 2,
  PremiumForm = 3,
  MapEventsForm = 4,
};

class MainQuestFormNavigation final : public core::FormNavigation<MainQuestFormNavigation> {
 public:
  explicit MainQuestFormNavigation(MainQuestFormTabs tab)
      : FormNavigation("MainQuestForm"), _tab(tab) {}
  MainQuestFormNavigation(MainQuestFormTabs tab, std::optional<int32_t> challengeId)
      : FormNavigation("MainQuestForm"), _tab(tab), _challengeId(challengeId) {}

  // The tab to select first.
  MainQuestFormTabs Tab() const noexcept { return _tab; }
  // The challenge to show; none when not given.
  std::optional<int32_t> ChallengeId() const noexcept { return _challengeId; }

 private:
  MainQuestFormTabs _tab;
  std::optional<int32_t> _challengeId;
};

}  // namespace game
