/*
 * Looks up the user's A/B tests in the game data and decides whether one is active; missing data
 * or tests read as an empty list.
 */
#include "game/models/gameplay/modules/ab_tests/sp_ab_tests_wrapper.h"

namespace game {

UserAbTestData* SpAbTestsWrapper::Data() const {
  const auto& data = GameData();
  return data ? data->AbTestData.get() : nullptr;
}

const std::vector<AbTest>& SpAbTestsWrapper::All() const {
  static const std::vector<AbTest> kNone;
  const UserAbTestData* data = Data();
  return data && data->Tests ? *data->Tests : kNone;
}

const AbTest* SpAbTestsWrapper::One(AbTestId id) const {
  for (const auto& test : All()) {
    // The pointer leads into the game data's own list.
    if (test.Id == id) return &test;
  }
  return nullptr;
}

bool SpAbTestsWrapper::IsActive(AbTestId id) const {
  const AbTest* test = One(id);
  if (!test) return false;
  // Group 2 counts as active for other tests, but not for these three.
  switch (id) {
    case AbTestId::Wizard:
    case AbTestId::StartExperienceBoost:
    case AbTestId::RecommendationActivities:
      return test->GroupId == 1;
    default:
      return test->GroupId > 0;
  }
}

}  // namespace game
