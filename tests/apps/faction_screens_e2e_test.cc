// The faction page in the assembled client signed in to the stand-in, over a world the test
// prepares: the Defenders' reputation past the first step of their first title makes that step
// claimable, its claim opens one reward popup and reaches the stand-in, and the step shows
// claimed; a reached achievement level is claimed from its row; a second press while a claim
// runs sends nothing more. The faction tabs stay locked until the HUD's watcher has asked for the
// first faction event, once; the factions window then shows its info tab and opens the faction
// tabs. The tab buttons are enabled by hand, as their item views enable them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/view_models/modules/factions/faction_achievement_view_model.h"
#include "game/view_models/modules/factions/faction_quest_giver_view_model.h"
#include "game/view_models/modules/factions/faction_rank_reward_item_view_model.h"
#include "game/view_models/modules/factions/faction_tab_view_model.h"
#include "game/view_models/modules/factions/faction_view_model.h"
#include "game/view_models/modules/factions/factions_form_view_model.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "game/views/modules/factions/factions_form.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr int32_t kFactionScreensDefenders = 1;
constexpr int32_t kFactionScreensMedals = 1002;

class FactionScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method : {"Factions.ClaimProgressReward", "Factions.ClaimAchievementReward",
                               "Factions.GiveQuest"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  // The Defenders' record the stand-in keeps; none without one.
  std::optional<local_server::FactionRecord> KeptDefenders() {
    const auto kept = run.StandInPlayer();
    if (!kept || !kept->Factions) return std::nullopt;
    for (const auto& faction : kept->Factions->All) {
      if (faction.Type == kFactionScreensDefenders) return faction;
    }
    return std::nullopt;
  }

  // The faction event quests the stand-in gave the player.
  int32_t KeptQuests() {
    const auto kept = run.StandInPlayer();
    if (!kept || !kept->AdventureQuests) return 0;
    return static_cast<int32_t>(kept->AdventureQuests->All.size());
  }
  // The shown button of the tab, enabled as its item view enables it; null when not shown.
  static FactionTabButtonViewModel* TabOf(FactionTabViewModel& tabs, FactionFormTabs tab) {
    for (const auto& button : tabs.Tabs) {
      if (!button || button->Id() != static_cast<int32_t>(tab)) continue;
      if (!button->Enabled()) button->Enable();
      return button.get();
    }
    return nullptr;
  }

  int32_t RewardPopups() {
    int32_t count = 0;
    auto popups = core::App::Get<core::IPopupService>();
    if (!popups) return 0;
    for (const auto& request : popups->Chain()) {
      if (std::dynamic_pointer_cast<RewardPopupNavigation>(request->Navigation())) ++count;
    }
    return count;
  }
};

TEST_F(FactionScreensE2eTest, AReachedStepIsClaimedOnceWithOneRewardPopup) {
  ASSERT_TRUE(KeptDefenders()) << "a new player starts with the Defenders";
  run.ChangeStandInPlayer([](local_server::PlayerState& state) {
    for (auto& faction : state.Factions->All) {
      // Past the first step (30 points, the title's second star), as a medal would leave it.
      if (faction.Type == kFactionScreensDefenders) {
        faction.Reputation = 40;
        faction.Stars = 2;
      }
    }
  });
  ASSERT_TRUE(run.FullRefresh());

  auto page = std::make_shared<FactionViewModel>();
  page->Set(FactionType::Defenders);
  page->Enable();
  FactionRankRewardItemViewModel* step = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    for (const auto& row : page->RewardSteps) {
      if (row && row->Status.Value() == static_cast<int32_t>(RewardStatus::CanClaim)) {
        step = row.get();
      }
    }
    return step != nullptr;
  })) << page->RewardSteps.Count()
      << " steps";
  EXPECT_EQ(step->Points.Value(), 30);

  step->ClaimRankReward();
  step->ClaimRankReward();  // while the first runs: nothing
  bool claimed = false;
  for (int step = 0; step < 10 && !claimed; ++step) {
    claimed = run.RunFramesUntil(
        [&] {
          const auto kept = KeptDefenders();
          const auto popup = run.assembly->Host().FindObject("RewardPopup");
          return kept && kept->ClaimedReputation == 30 && popup && popup->ActiveSelf() &&
                 RewardPopups() == 1;
        },
        std::chrono::milliseconds(500));
    if (!claimed) run.Advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(claimed) << RewardPopups() << " reward popups, claimed "
                       << (KeptDefenders() ? KeptDefenders()->ClaimedReputation : -1);
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return step->Status.Value() == static_cast<int32_t>(RewardStatus::Claimed); }));
  EXPECT_EQ(RewardPopups(), 1);
  page->Disable();
}

TEST_F(FactionScreensE2eTest, AReachedAchievementLevelIsClaimedOnceFromItsRow) {
  // The medals' achievement (1002) at its first level, not yet claimed.
  run.ChangeStandInPlayer([](local_server::PlayerState& state) {
    for (auto& faction : state.Factions->All) {
      for (auto& achievement : faction.Achievements) {
        if (achievement.TypeId != kFactionScreensMedals) continue;
        achievement.Level = 1;
        achievement.ClaimedLevel = 0;
        achievement.UseMedals = local_server::FactionCounterRecord{1};
      }
    }
  });
  ASSERT_TRUE(run.FullRefresh());

  auto page = std::make_shared<FactionViewModel>();
  page->Set(FactionType::Defenders);
  page->Enable();
  FactionAchievementViewModel* row = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    for (const auto& achievement : page->FactionAchievements) {
      if (achievement && achievement->CanClaimNewLevel.Value()) row = achievement.get();
    }
    return row != nullptr;
  })) << page->FactionAchievements.Count()
      << " achievements";
  EXPECT_FALSE(row->Name.Value().value_or("").empty());
  row->ClaimReward();
  row->ClaimReward();  // while the first runs: nothing
  bool claimed = false;
  for (int step = 0; step < 10 && !claimed; ++step) {
    claimed = run.RunFramesUntil([&] { return !row->CanClaimNewLevel.Value(); },
                                 std::chrono::milliseconds(500));
    if (!claimed) run.Advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(claimed);
  const auto kept = run.StandInPlayer();
  ASSERT_TRUE(kept && kept->Factions);
  int32_t claimedLevel = -1;
  for (const auto& faction : kept->Factions->All) {
    for (const auto& achievement : faction.Achievements) {
      if (achievement.TypeId == kFactionScreensMedals) claimedLevel = achievement.ClaimedLevel;
    }
  }
  EXPECT_EQ(claimedLevel, 1);
  page->Disable();
}

TEST_F(FactionScreensE2eTest, TheWatcherAsksForTheFirstEventOnceAndTheFormShowsItsInfoTab) {
  const auto opened = Opened<FactionsForm, FactionsFormViewModel>(
      std::make_shared<FactionsFormNavigation>(FactionFormTabs::Status), "FactionsForm");
  ASSERT_NE(opened.second, nullptr);
  FactionTabViewModel& tabs = *opened.second->FactionTabs;
  ASSERT_TRUE(run.RunFramesUntil([&] { return tabs.Tabs.Count() > 0; }));
  EXPECT_EQ(TabOf(tabs, FactionFormTabs::Info), nullptr) << "no faction quest yet";
  ASSERT_NE(TabOf(tabs, FactionFormTabs::Defenders), nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    for (const FactionFormTabs tab :
         {FactionFormTabs::Defenders, FactionFormTabs::Wizards, FactionFormTabs::Rogues}) {
      const auto* button = TabOf(tabs, tab);
      if (!button || !button->IsLocked.Value()) return false;
    }
    return true;
  })) << "the faction tabs are locked before the first faction event";
  TabOf(tabs, FactionFormTabs::Wizards)->OnTabClick();  // the click runs at once
  EXPECT_EQ(tabs.SelectedTab.Value(), static_cast<int32_t>(FactionFormTabs::Status))
      << "a locked tab ignores clicks";

  // The HUD's watcher: the first event is due at once, so it asks for its quest, once.
  auto watcher = std::make_shared<FactionQuestGiverViewModel>();
  watcher->Enable();
  for (int step = 0; step < 10 && KeptQuests() == 0; ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_EQ(KeptQuests(), 1);
  run.Advance(std::chrono::seconds(1));
  run.Advance(std::chrono::seconds(1));
  EXPECT_EQ(KeptQuests(), 1) << "asked once";

  EXPECT_TRUE(run.RunFramesUntil([&] {
    const auto* info = TabOf(tabs, FactionFormTabs::Info);
    const auto* defenders = TabOf(tabs, FactionFormTabs::Defenders);
    return info && defenders && !defenders->IsLocked.Value();
  })) << Dump(*opened.first);
  TabOf(tabs, FactionFormTabs::Wizards)->OnTabClick();
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return tabs.SelectedTab.Value() == static_cast<int32_t>(FactionFormTabs::Wizards) &&
           opened.second->Faction->Enabled();
  })) << "the unlocked tab opens the faction page";
  watcher->Disable();
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
