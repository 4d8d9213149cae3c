/*
 * Pins down how exposure and completion counts per wizard trigger travel between failed requests,
 * the next request and the stored user data. Counts enter the wrapper through UndoPurgeChanges, as
 * a failed request would return them. PutChanges then hands them over and leaves nothing pending,
 * while ApplyChanges adds them to the totals in the shared UserGameData and keeps them pending.
 * The last case works on the DTO itself: its addition and its JSON keys.
 */
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

struct WizardEntry {
  int32_t id, exposures, completions;
  bool operator==(const WizardEntry&) const = default;
};

// Missing changes and missing triggers both give an empty vector, so tests that need "no changes
// at all" check Get() directly.
std::vector<WizardEntry> Entries(const UserChanges& changes) {
  std::vector<WizardEntry> out;
  if (!changes.Get() || !changes.Get()->WizardTriggers) return out;
  for (const auto& t : *changes.Get()->WizardTriggers) {
    out.push_back({static_cast<int32_t>(t.TriggerId), t.Exposures, t.Completions});
  }
  return out;
}

// The trigger list is set even when it has no entries, unlike in a default UserChangesDto.
UserChangesDto Sent(const std::vector<WizardEntry>& triggers) {
  UserChangesDto dto;
  dto.WizardTriggers.emplace();
  for (const WizardEntry& t : triggers) {
    dto.WizardTriggers->emplace_back(static_cast<WizardTriggerId>(t.id), t.exposures,
                                     t.completions);
  }
  return dto;
}

class WizardWrapperTest : public ::testing::Test {
 protected:
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> data = std::make_shared<UserGameData>();
  // Must stay below model and data, which its initialiser uses. The wrapper shares data, so a part
  // set there later is visible to it.
  WizardWrapper wizard{model, 7, data};
};

TEST_F(WizardWrapperTest, HandsOverOneEntryPerTriggerInFirstUseOrderAndEmptiesTheUnsentCounts) {
  // A failed request's counts come back as unsent: 1000 twice, 1001 once with a completion, and a
  // completion of 1002 that first shows up among the completions.
  wizard.UndoPurgeChanges(Sent({{1000, 2, 0}, {1001, 1, 1}}));
  wizard.UndoPurgeChanges(Sent({{1002, 0, 1}}));

  UserChanges changes;
  wizard.PutChanges(changes);
  EXPECT_EQ(Entries(changes), (std::vector<WizardEntry>{{1000, 2, 0}, {1001, 1, 1}, {1002, 0, 1}}));

  UserChanges next;
  wizard.PutChanges(next);
  EXPECT_FALSE(next.Get()) << "the counts were handed over once";
}

TEST_F(WizardWrapperTest, CompletionsWithoutAnExposureWaitAndAFailedRequestSendsTheSameAgain) {
  UserChanges none;
  wizard.PutChanges(none);
  EXPECT_FALSE(none.Get());

  // A request fails: its counts are sent again by the next one, added to what is pending.
  wizard.UndoPurgeChanges(Sent({{5, 1, 0}}));
  // Trigger 5 adds up to 1 + 2 = 3 exposures and 0 + 3 = 3 completions; trigger 6 is new and goes
  // behind it.
  wizard.UndoPurgeChanges(Sent({{5, 2, 3}, {6, 1, 0}}));
  UserChanges changes;
  wizard.PutChanges(changes);
  EXPECT_EQ(Entries(changes), (std::vector<WizardEntry>{{5, 3, 3}, {6, 1, 0}}));

  // Changes without triggers, or no changes at all, bring nothing back.
  wizard.UndoPurgeChanges(std::nullopt);
  wizard.UndoPurgeChanges(UserChangesDto());
  UserChanges empty;
  wizard.PutChanges(empty);
  EXPECT_FALSE(empty.Get());
}

TEST_F(WizardWrapperTest, AfterAFullUpdateTheStoredTotalsIncludeTheUnsentCounts) {
  EXPECT_EQ(wizard.GetTotalExposures(1000), 0) << "no adviser part yet";
  wizard.ApplyChanges();  // without a part: nothing to add to

  data->WizardData = std::make_shared<UserWizardData>();
  data->WizardData->TriggerExposures.Add(1000, 4);
  wizard.UndoPurgeChanges(Sent({{1000, 2, 1}, {1001, 1, 0}}));
  // The stored 4 exposures of trigger 1000 grow by the unsent 2 to 6. Trigger 1001 has no stored
  // count, so it starts from zero and ends at 1.
  wizard.ApplyChanges();
  EXPECT_EQ(wizard.GetTotalExposures(1000), 6);
  EXPECT_EQ(wizard.GetTotalExposures(1001), 1);
  EXPECT_EQ(wizard.GetCompletions(1000), 1);
  EXPECT_EQ(wizard.GetTotalExposures(1002), 0);

  // Still unsent: the next request carries them.
  UserChanges changes;
  wizard.PutChanges(changes);
  EXPECT_EQ(Entries(changes), (std::vector<WizardEntry>{{1000, 2, 1}, {1001, 1, 0}}));
}

TEST_F(WizardWrapperTest, SceneAndSessionCountsStartEmpty) {
  wizard.ResetSceneExposures();
  EXPECT_EQ(wizard.GetSceneExposures(1), 0);
  EXPECT_EQ(wizard.GetSessionExposures(1), 0);
  EXPECT_EQ(wizard.GetLastExposureTime(), base::DateTime::MinValue());
}

TEST(WizardTriggerDtoTest, AddsCountsOfTheSameTriggerOnlyAndKeepsItsKeys) {
  WizardTriggerDto dto(WizardTriggerId::ObjectNearbyCartLootbox, 1, 2);
  dto.Add(WizardTriggerDto(WizardTriggerId::ObjectNearbyCartLootbox, 3, 4));
  // The sums are 1 + 3 = 4 exposures under "t" and 2 + 4 = 6 completions under "p"; the id is
  // written as a number.
  EXPECT_EQ(json::ToJsonStr(dto), R"({"i":1000,"t":4,"p":6})");
  try {
    dto.Add(WizardTriggerDto(WizardTriggerId::ObjectNearbyPinetree, 1, 1));
    FAIL() << "another trigger's counts were added";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(
        e.what(),
        "Wizard trigger id mismatch (ObjectNearbyCartLootbox != dto.ObjectNearbyPinetree)");
  }
  // The mismatch is detected before anything is added, so the count is still 4 and not 5.
  EXPECT_EQ(dto.Exposures, 4);

  auto data = json::FromJsonStr<UserWizardData>(R"({"x":{"3":2},"c":{"3":1}})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->TriggerExposures[3], 2);
  EXPECT_EQ(data->TriggerCompletions[3], 1);
}

}  // namespace
}  // namespace game
