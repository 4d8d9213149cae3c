/*
 * Checks which category the alliance missions tab opens on, what its three buttons show and when a
 * mission gives way to the locked panel. A test signs the player in with a list of missions, opens
 * the view model, perhaps clicks a category, and compares the published values. SignInWith has to
 * come before Open, because the tab shows what the signed-in model holds. Clicks and edits are
 * followed by a frame before the values are read. Expected times come from the timetable below and
 * from offsets to the fixture's clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/alliances/form/alliance_mission_view_model.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/alliance_mission_pairs.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using Category = AllianceMissionCategory;
using TabState = MissionTabState;

// Types 1 (experience), 2 (resources), 3 (pve), none with reward steps, so that a finished
// mission of them can be claimed; type 4 (experience) asks for 5 points first. The timetable
// from the fixture's start: [Resources 60, cooldown 30, Pve 60, cooldown 30] minutes, no
// Experience slot.
constexpr const char* kTabStatics =
    R"({"ld":{"am":{"i":[{"c":1,"i":1,"e":{}},{"c":2,"i":2,"o":{"a":1}},)"
    R"({"c":3,"i":3,"v":{"a":1}},{"c":1,"i":4,"m":5,"e":{}}],"s":{"s":1767225600000,)"
    R"("e":[{"d":60,"m":{"c":2}},{"d":30,"c":{}},{"d":60,"m":{"c":3}},{"d":30,"c":{}}]}}}})";

// The defaults describe a running experience mission that ends in ten minutes. A negative `endsIn`
// places the end before the sign-in, which the finished missions below use.
struct TabMission {
  int32_t id = 1;
  int32_t type = 1;
  bool finished = false;
  bool outroShown = false;
  int64_t endsIn = 600;  // seconds from the sign-in
};

class AllianceMissionsTabTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kTabStatics));
  }

  void TearDown() override {
    // `tab` is null if the test never opened it and may already be disabled. It is switched off
    // while the fixture it depends on is still up.
    if (tab && tab->Enabled()) tab->Disable();
    Frame();
    SocialScreensFixture::TearDown();
  }

  // The player, who joined alliance 77 an hour ago, with `missions` on both sides; the
  // alliance's next mission in ten minutes.
  void SignInWith(const std::vector<TabMission>& missions) {
    auto data = test::NewPlayerWorldData();
    data->NormalizationTime = clock->UtcNow();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    data->AllianceData->RankId = AllianceMemberRankId::Member;
    // The hour matters to the failed missions: one that ended 60 seconds ago ended after joining,
    // one that ended 7200 seconds ago ended before it.
    data->AllianceData->JoinDate = clock->UtcNow() - base::TimeSpan::FromSeconds(3600);
    data->AllianceData->Missions = UserAllianceMissionsData::New();
    auto oak = std::make_shared<AllianceGameData>();
    oak->Missions = std::make_shared<AllianceMissionsData>();
    oak->Missions->All.emplace();
    // The countdowns are expected to read one second more than what remains, so these 600 seconds
    // appear below as LocalizeTime(601).
    oak->Missions->NextWillBeAvailableAt = clock->UtcNow() + base::TimeSpan::FromSeconds(600);
    for (const TabMission& m : missions) {
      auto held = test::AddMissionPair(
          *data->AllianceData->Missions, *oak->Missions,
          {.id = m.id, .type = m.type, .finished = m.finished, .outroShown = m.outroShown});
      held->WillBeFinishedAt = clock->UtcNow() + base::TimeSpan::FromSeconds(m.endsIn);
    }
    SignIn(data);
    ConnectCluster();
    // The alliance enters the model after the sign-in, under the same id 77 that the player's data
    // names.
    Edit([&](CompositeModel& model) {
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
    Frame();
  }

  void Open() {
    // A fresh view model replaces the previous one, so a test that opens twice disables the old
    // tab first.
    tab = std::make_shared<AllianceMissionViewModel>();
    tab->Enable();
    Frame();
  }

  std::vector<TabState> Buttons() const {
    std::vector<TabState> states;
    // The states come in category order: Experience, Resources, Pve. That is why
    // `Buttons().front()` below stands for Experience.
    for (const auto& button : tab->Tabs->Tabs) {
      states.push_back(static_cast<TabState>(button->MissionState.Value()));
    }
    return states;
  }

  // The category of the selected button; 0 for none.
  int32_t Selected() const {
    for (const auto& button : tab->Tabs->Tabs) {
      if (button->TabSelected.Value()) return button->Id();
    }
    return 0;
  }

  void Click(Category category) {
    // Categories count from 1 and the buttons from 0, so Pve (3) is the button at index 2.
    tab->Tabs->Tabs.At(static_cast<int32_t>(category) - 1)->OnTabClick();
    Frame();
  }

  std::shared_ptr<AllianceMissionViewModel> tab;
};

TEST_F(AllianceMissionsTabTest, WithoutMissionsTheTabOpensOnTheScheduleAndCountsDownByCategory) {
  SignInWith({});
  Open();
  EXPECT_EQ(Buttons(), (std::vector<TabState>{TabState::Tizer, TabState::Tizer, TabState::Tizer}));
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Resources)) << "the schedule's category";
  EXPECT_FALSE(tab->IsMissionActive.Value());
  EXPECT_EQ(tab->LockedMissionTimer->Time.Value(), localization->LocalizeTime(601, {}, false))
      << "the running slot's category counts to the alliance's next mission";
  EXPECT_EQ(tab->NextMissionCountdown->Time.Value(), localization->LocalizeTime(601, {}, false));
  EXPECT_EQ(tab->MissionName.Value(), "[l10n:alliance-form/mission-tab/name?id=resources#label]");
  EXPECT_EQ(tab->Tabs->Tabs.At(2)->TabName.Value(),
            "[l10n:alliance-form/mission-tab/header/tab-button?tab=pve#label]");
  // The opening choice marks the Resources button as selected but leaves SelectedTab at 0; the
  // click on Pve below sets both.
  EXPECT_EQ(tab->Tabs->SelectedTab.Value(), 0) << "only clicks change it";

  Click(Category::Pve);
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Pve));
  EXPECT_EQ(tab->Tabs->SelectedTab.Value(), static_cast<int32_t>(Category::Pve));
  // The running Resources slot takes 60 minutes and the cooldown 30, so Pve starts in 90 minutes,
  // or 5400 seconds; the extra second gives 5401.
  EXPECT_EQ(tab->LockedMissionTimer->Time.Value(), localization->LocalizeTime(5401, {}, false))
      << "the next Pve slot, 90 minutes on";
  // The timetable has no Experience slot: no countdown, and the tab keeps working.
  Click(Category::Experience);
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Experience));
  EXPECT_FALSE(tab->LockedMissionTimer->IsEnabled.Value());
  EXPECT_EQ(tab->MissionName.Value(), "[l10n:alliance-form/mission-tab/name?id=experience#label]");
}

TEST_F(AllianceMissionsTabTest, AWaitingRewardOpensItsCategoryAndEachButtonShowsItsState) {
  // A running experience mission before a claimable Pve one; no resources mission.
  SignInWith({{.id = 1, .type = 1}, {.id = 2, .type = 3, .finished = true, .endsIn = -60}});
  Open();
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Pve)) << "the reward first";
  // Resources stays a teaser although its slot is running, since the alliance holds no mission of
  // that category.
  EXPECT_EQ(Buttons(),
            (std::vector<TabState>{TabState::Active, TabState::Tizer, TabState::HasReward}));
  EXPECT_TRUE(tab->IsMissionActive.Value());
  EXPECT_EQ(tab->ActiveMission->MissionRewardState.Value(),
            static_cast<int32_t>(MissionState::Completed));
  Click(Category::Experience);
  EXPECT_TRUE(tab->IsMissionActive.Value());
  EXPECT_EQ(tab->ActiveMission->MissionCategoryId.Value(), 1);
  Click(Category::Resources);
  EXPECT_FALSE(tab->IsMissionActive.Value());
  Frame();
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Resources)) << "kept across refreshes";

  // Leaving the tab and coming back chooses anew.
  tab->Disable();
  tab->Enable();
  Frame();
  // Pve again, because its reward is still unclaimed. Had the earlier click been remembered, this
  // would be Resources.
  EXPECT_EQ(Selected(), static_cast<int32_t>(Category::Pve));
}

TEST_F(AllianceMissionsTabTest,
       AFailedMissionShowsUntilItsOutroIsSeenAndOnlyIfItEndedAfterJoining) {
  // `state` is the expected Experience button and `active` the expected IsMissionActive once that
  // category is open. The missions are of type 4, which asks for 5 points; none are given here, so
  // a finished one has failed instead of waiting to be claimed.
  struct Case {
    const char* name;
    TabMission mission;
    TabState state;
    bool active;
  };
  const std::vector<Case> cases = {
      {"failed after joining",
       {.type = 4, .finished = true, .endsIn = -60},
       TabState::Failed,
       true},
      {"failed before joining",
       {.type = 4, .finished = true, .endsIn = -7200},
       TabState::Tizer,
       false},
      {"outro seen",
       {.type = 4, .finished = true, .outroShown = true, .endsIn = -60},
       TabState::Tizer,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the previous tab is still enabled and has to let go before another
    // player signs in.
    if (tab) tab->Disable();
    SignInWith({c.mission});
    Open();
    // The click makes `active` speak of Experience, whichever category the tab opened on.
    Click(Category::Experience);
    EXPECT_EQ(Buttons().front(), c.state);
    EXPECT_EQ(tab->IsMissionActive.Value(), c.active);
  }

  // Watching the outro turns the open category to the locked panel.
  tab->Disable();
  SignInWith({{.type = 4, .finished = true, .endsIn = -60}});
  Open();
  Click(Category::Experience);
  // The outro has to be pending here, or the teaser expected after watching it would prove
  // nothing.
  ASSERT_TRUE(tab->ActiveMission->ShowOutro.Value());
  Edit([](CompositeModel& model) {
    // 1 is the default id of TabMission. The returned undo is left unused because the change is
    // meant to stay.
    auto undo = model.User().Alliance()->Missions().WatchOutro(1);
    (void)undo;
    // The edit announces itself through this event, and the next frame brings the tab up to date.
    model.User().Alliance()->Missions().OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(Buttons().front(), TabState::Tizer);
  EXPECT_FALSE(tab->IsMissionActive.Value());
}

}  // namespace
}  // namespace game
