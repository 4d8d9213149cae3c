/*
 * Checks how a player's stored test assignments decide whether a test is contained and whether it
 * is active. The wrapper is built once over shared user data and the tests exchange AbTestData
 * beneath it, so its answers have to follow the data as it is at the time of the call.
 */
#include "game/models/gameplay/modules/ab_tests/sp_ab_tests_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

class SpAbTestsWrapperTest : public ::testing::Test {
 protected:
  // Replaces the whole record. The text must parse, since the result is dereferenced without a
  // check.
  void Assign(const char* json) {
    data->AbTestData = std::make_shared<UserAbTestData>(*json::FromJsonStr<UserAbTestData>(json));
  }

  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  // Declared last because it is built from the model and data members above.
  SpAbTestsWrapper abTests{model, 7, data};
};

TEST_F(SpAbTestsWrapperTest, WithoutARecordOrAListNoTestIsContainedOrActive) {
  // First round: AbTestData is null. Second round: the record exists but has no list. The cast
  // gives both list elements the same type, which the deduction of the initializer list needs.
  for (const char* record : {static_cast<const char*>(nullptr), "{}"}) {
    SCOPED_TRACE(record ? record : "no record");
    if (record) Assign(record);
    EXPECT_TRUE(abTests.All().empty());
    for (AbTestId id : {AbTestId::Wizard, AbTestId::StartEquipment, AbTestId::StartExperienceBoost,
                        AbTestId::RecommendationActivities}) {
      EXPECT_FALSE(abTests.Contains(id));
      EXPECT_FALSE(abTests.IsActive(id));
    }
  }
}

TEST_F(SpAbTestsWrapperTest, WhichGroupsAreActivePerTest) {
  struct Case {
    AbTestId id;
    int32_t group;
    bool active;
  };
  const Case cases[] = {
      {AbTestId::Wizard, 2, false},
      {AbTestId::Wizard, 1, true},
      {AbTestId::Wizard, 0, false},
      {AbTestId::StartExperienceBoost, 1, true},
      {AbTestId::StartExperienceBoost, 2, false},
      {AbTestId::RecommendationActivities, 3, false},
      {AbTestId::StartEquipment, StartEquipmentAbTestGroupId::OnlyClub, true},
      {AbTestId::StartEquipment, StartEquipmentAbTestGroupId::DefaultWithFullDurability, true},
      {AbTestId::StartEquipment, StartEquipmentAbTestGroupId::Default, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int32_t>(c.id) << " group " << c.group);
    data->AbTestData = std::make_shared<UserAbTestData>();
    data->AbTestData->Tests.emplace();
    data->AbTestData->Tests->push_back({c.id, c.group, base::DateTime()});
    // Holds for the inactive groups as well: being assigned to a test and having it active are
    // separate answers.
    EXPECT_TRUE(abTests.Contains(c.id));
    EXPECT_EQ(abTests.IsActive(c.id), c.active);
  }
}

TEST_F(SpAbTestsWrapperTest, TwoAssignmentsOfOneTestUseTheFirst) {
  // Test 2 appears twice, with group 0 and then group 2, and the first entry decides. Its time is
  // in milliseconds since 1970: 1767225600000 is the start of 2026 in UTC.
  Assign(R"({"t":[{"i":2,"g":0,"t":1767225600000},{"i":2,"g":2},{"i":1,"g":1}]})");
  ASSERT_NE(abTests.One(AbTestId::StartEquipment), nullptr);
  EXPECT_EQ(abTests.One(AbTestId::StartEquipment)->GroupId, 0);
  EXPECT_EQ(abTests.One(AbTestId::StartEquipment)->Time, base::DateTime(2026, 1, 1));
  EXPECT_FALSE(abTests.IsActive(AbTestId::StartEquipment));
  EXPECT_TRUE(abTests.IsActive(AbTestId::Wizard));
  EXPECT_EQ(abTests.One(AbTestId::StartExperienceBoost), nullptr);
  // The list itself is not reduced to one entry per test, so the repeated assignment still counts:
  // 2 + 1 entries.
  EXPECT_EQ(abTests.All().size(), 3u);
}

}  // namespace
}  // namespace game
