// The adviser's trigger records and static lookups, and the counts of a shown or completed hint
// as the two local commands make them.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/adviser/commands/wizard_trigger_cmds.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_settings.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "json/json_main.h"
#include "support/fake_error_classifier.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// VisitLocationHomebase: And of Level 1-30 and Exposure once a session; a second trigger 1001.
constexpr const char* kWizardStatic =
    R"({"t":[{"i":1,"p":5,"s":30000000,"n":[{"a":{}},{"l":{"n":1,"x":30}},)"
    R"({"e":{"s":1,"p":5,"e":1,"c":1}}]},{"i":1001,"n":[{"n":1,"r":{"o":[3],"d":2.5}}]}],)"
    R"("d":[{"l":10,"s":[7]}]})";

TEST(WizardTriggerRecordsTest, TriggersReadTheirTreesAndLookupsFindTheFirstOfAnId) {
  // The static text is parsed once and shared by the lookups below; a failed parse would show at
  // once, since the result is dereferenced unchecked.
  const auto data = *json::FromJsonStr<StaticWizardData>(kWizardStatic);
  const auto home = data.GetTrigger(WizardTriggerId::VisitLocationHomebase);
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(home->Tree.size(), 3u);
  // An And node carries an empty object, so its presence alone marks the kind; there are no
  // members to read.
  EXPECT_TRUE(home->Tree[0].And.has_value());
  EXPECT_EQ(home->Tree[1].LevelInfo->Max, 30);
  EXPECT_EQ(home->Tree[2].ExposureInfo->PerSession, 1);
  // Times are read in ticks of 100 nanoseconds: 30000000 of them make 3 seconds.
  EXPECT_EQ(home->ExposureTime, base::TimeSpan::FromSeconds(3));
  const auto pine = data.GetTrigger(WizardTriggerId::ObjectNearbyPinetree);
  ASSERT_NE(pine, nullptr);
  EXPECT_TRUE(pine->Tree[0].Not);
  EXPECT_EQ(pine->Tree[0].NearbyInfo->Distance, 2.5);
  // An id without a trigger gives null, and so does data that has no trigger list at all, as the
  // next line checks.
  EXPECT_EQ(data.GetTrigger(WizardTriggerId::ObjectNearbyDeer), nullptr);
  EXPECT_EQ(StaticWizardData{}.GetTrigger(WizardTriggerId::VisitLocationHomebase), nullptr);
  // The entry names scene 7 with level 10, and the level is an excluded limit: 9 is still in
  // danger, 10 no longer.
  EXPECT_TRUE(data.IsSceneDangerous(7, 9));
  EXPECT_FALSE(data.IsSceneDangerous(7, 10));
}

TEST(WizardTriggerRecordsTest, SettingsReadEveryMember) {
  const auto settings =
      *json::FromJsonStr<WizardSettings>(R"({"e":1,"l":12,"mv":1,"mvd":4,"ah":1,"ph":0,"mh":1})");
  EXPECT_TRUE(settings.Enabled);
  EXPECT_EQ(settings.HintGuideUntilLevel, 12);
  EXPECT_TRUE(settings.MovementHintEnabled);
  EXPECT_EQ(settings.MovementHintDelaySeconds, 4);
  EXPECT_TRUE(settings.AttackHintEnabled);
  // The one switch sent as 0, so a reader that only looked for the member's presence would fail
  // here.
  EXPECT_FALSE(settings.PickupHintEnabled);
  EXPECT_TRUE(settings.MineHintEnabled);
}

class WizardCountsTest : public test::HeroFixture {
 protected:
  WizardCountsTest() {
    // Trigger 1 starts with 4 stored exposures, which tells the stored count apart from the
    // session's, which starts at 0. The map data made next has no in-scene state, so the hero
    // begins outside any scene.
    data->WizardData = json::FromJsonStr<std::shared_ptr<UserWizardData>>(R"({"x":{"1":4}})");
    data->MapData = std::make_shared<UserMapData>();
    data->NormalizationTime = base::DateTime::FromUnixTimeMilliseconds(1'800'000'000'000);
    trigger->Id = WizardTriggerId::VisitLocationHomebase;
  }
  WizardWrapper& Wizard() { return *user->Wizard(); }
  // The outcome is read right after Execute, so the command must finish within the call; "pending"
  // would mean that neither callback ran.
  std::string Run(const std::shared_ptr<core::WrapperLogicCmd<>>& cmd) {
    std::string outcome = "pending";
    cmd->IfOk([&outcome] { outcome = "ok"; }).IfError([&outcome] { outcome = "error"; });
    cmd->Execute();
    return outcome;
  }

  std::shared_ptr<WizardTrigger> trigger = std::make_shared<WizardTrigger>();

 private:
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(WizardCountsTest, ShownOnTheMapCountsSessionUnsentAndStoredButNotTheScene) {
  EXPECT_EQ(Run(std::make_shared<WizardTriggerShownCmd>(trigger)), "ok");
  EXPECT_EQ(Wizard().GetSessionExposures(1), 1);
  // The 4 stored exposures plus this one. The scene count below stays 0 because there is no scene
  // to count in.
  EXPECT_EQ(Wizard().GetTotalExposures(1), 5);
  EXPECT_EQ(Wizard().GetSceneExposures(1), 0);
  EXPECT_EQ(Wizard().GetLastExposureTime(), data->NormalizationTime);

  // With an in-scene state the same command counts for the scene too: the scene stands at 1 while
  // the session reaches 2.
  data->MapData->InSceneState = std::make_shared<UserMapStateInScene>();
  Run(std::make_shared<WizardTriggerShownCmd>(trigger));
  EXPECT_EQ(Wizard().GetSceneExposures(1), 1);
  EXPECT_EQ(Wizard().GetSessionExposures(1), 2);

  UserChanges changes;
  Wizard().PutChanges(changes);
  ASSERT_TRUE(changes.Get() && changes.Get()->WizardTriggers);
  // Only the unsent counts travel: 2 exposures since the start, not the stored total of 6, and no
  // completions.
  EXPECT_EQ(json::ToJsonStr(*changes.Get()->WizardTriggers), R"([{"i":1,"t":2,"p":0}])");
}

TEST_F(WizardCountsTest, CompletedCountsUnsentAndStoredAndWaitsForAnExposureToTravel) {
  EXPECT_EQ(Run(std::make_shared<WizardTriggerCompletedCmd>(trigger)), "ok");
  EXPECT_EQ(Wizard().GetCompletions(1), 1);
  // A completion alone puts nothing into the changes. It is kept, and goes out with the next
  // exposure of the same trigger as "t":1,"p":1.
  UserChanges none;
  Wizard().PutChanges(none);
  EXPECT_FALSE(none.Get() && none.Get()->WizardTriggers);
  Run(std::make_shared<WizardTriggerShownCmd>(trigger));
  UserChanges changes;
  Wizard().PutChanges(changes);
  EXPECT_EQ(json::ToJsonStr(*changes.Get()->WizardTriggers), R"([{"i":1,"t":1,"p":1}])");
}

TEST_F(WizardCountsTest, WithoutTheAdviserPartOnlyTheLocalCountsMoveAndStoredCountsSaturate) {
  // The session count lives in the wrapper and still moves without the stored part; the total then
  // reads as 0 instead of failing.
  data->WizardData = nullptr;
  Run(std::make_shared<WizardTriggerShownCmd>(trigger));
  EXPECT_EQ(Wizard().GetSessionExposures(1), 1);
  EXPECT_EQ(Wizard().GetTotalExposures(1), 0);

  data->WizardData = std::make_shared<UserWizardData>();
  // The stored count is already the largest int32, so one more exposure must leave it there; a
  // plain increment would overflow.
  data->WizardData->TriggerExposures.Set(1, std::numeric_limits<int32_t>::max());
  Run(std::make_shared<WizardTriggerShownCmd>(trigger));
  EXPECT_EQ(Wizard().GetTotalExposures(1), std::numeric_limits<int32_t>::max());
}

TEST_F(WizardCountsTest, AnEmptyTriggerFailsTheCommand) {
  // The null trigger is reported through the error callback and does not escape Execute as an
  // exception.
  EXPECT_EQ(Run(std::make_shared<WizardTriggerShownCmd>(nullptr)), "error");
}

}  // namespace
}  // namespace game
