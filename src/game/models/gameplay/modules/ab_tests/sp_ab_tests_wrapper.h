#pragma once

// The player's A/B test groups, a part of the player's model; read only.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpAbTestsWrapper : public UserGameplayWrapper {
 public:
  SpAbTestsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The player's record; none while the player has none.
  UserAbTestData* Data() const;
  // The assignments; empty without a record or a list.
  const std::vector<AbTest>& All() const;
  // The first assignment of the test; none without one.
  const AbTest* One(AbTestId id) const;
  bool Contains(AbTestId id) const { return One(id) != nullptr; }
  // False without an assignment of the test. Wizard, StartExperienceBoost and
  // RecommendationActivities are active in group 1 only; every other test in any group above 0.
  bool IsActive(AbTestId id) const;
};

}  // namespace game
