// The faction page in the assembled client signed in to the stand-in, over a world the test
// prepares: the Defenders' reputation past the first step of their first title makes that step
// claimable, its claim opens one reward popup, reaches the stand-in and puts its prizes into the
// client's bank, and the step shows claimed; a reached achievement level is claimed from its row
// into the bank with one claimed report; a second press while a claim runs sends nothing more.
// The faction tabs stay locked until the HUD's watcher has asked for the first faction event,
// once; the factions window then shows its info tab and opens the faction tabs. The tab buttons
// are enabled by hand, as their item views enable them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "core/app/app.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/static_reports_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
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

// What the player holds, by "good <id>" and "chest <id>".
using FactionScreensHoldings = std::map<std::string, double>;

// Adds one reward item to a prize.
void FactionScreensAdd(FactionScreensHoldings& prize, std::optional<int32_t> chest,
                       std::optional<int32_t> good, int32_t count) {
  if (chest) {
    prize["chest " + std::to_string(*chest)] += count;
  } else if (good) {
    prize["good " + std::to_string(*good)] += count;
  }
}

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

  // What the client's player holds of the prize's goods and chests: soft currency and crystals
  // in the account, the other goods and the chests in the bank storage.
  FactionScreensHoldings Held(const FactionScreensHoldings& prize) {
    FactionScreensHoldings held;
    EXPECT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
      const Resources balance = user.Account()->Resources();
      const auto* bank = user.BankStorage();
      for (const auto& [key, count] : prize) {
        const int32_t id = std::stoi(key.substr(key.find(' ') + 1));
        double& have = held[key];
        if (key.rfind("chest ", 0) == 0) {
          for (const auto& chest : bank->RewardChests()) {
            if (chest && static_cast<int32_t>(chest->TypeId) == id) ++have;
          }
        } else if (id == static_cast<int32_t>(BankItemTypeId::SoftCurrency)) {
          have = balance.SoftCurrency;
        } else if (id == static_cast<int32_t>(BankItemTypeId::Crystals)) {
          have = balance.Crystals;
        } else {
          have = bank->CountOf(static_cast<BankItemTypeId>(id));
        }
      }
    }));
    return held;
  }

  // The client's prize-claimed reports.
  int32_t ClaimedReports() {
    int32_t count = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& report : user.Reports()->All()) {
        if (report && report->TypeId == ReportTypeId::PrizeClaimed) ++count;
      }
    });
    return count;
  }

  static FactionScreensHoldings Sum(FactionScreensHoldings a, const FactionScreensHoldings& b) {
    for (const auto& [key, count] : b) a[key] += count;
    return a;
  }

  // The medals' achievement (1002) at its first level with one medal, not yet claimed, and the
  // Defenders' page enabled over it: its claimable row, or null.
  FactionAchievementViewModel* MedalsReached(FactionViewModel& page) {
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
    EXPECT_TRUE(run.FullRefresh());
    page.Set(FactionType::Defenders);
    page.Enable();
    FactionAchievementViewModel* row = nullptr;
    EXPECT_TRUE(run.RunFramesUntil([&] {
      for (const auto& achievement : page.FactionAchievements) {
        if (achievement && achievement->CanClaimNewLevel.Value()) row = achievement.get();
      }
      return row != nullptr;
    })) << page.FactionAchievements.Count()
        << " achievements";
    return row;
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
  FactionScreensHoldings prize;
  ASSERT_TRUE(run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& reward : user.Factions()->Required(FactionType::Defenders).Meta().Rewards) {
      if (!reward || reward->Points != 30 || !reward->Items) continue;
      for (const auto& item : *reward->Items) {
        if (!item) continue;
        const auto chest = item->RewardChestTypeId;
        const auto good = item->BankItemTypeId;
        FactionScreensAdd(prize, chest ? std::optional(static_cast<int32_t>(*chest)) : std::nullopt,
                          good ? std::optional(static_cast<int32_t>(*good)) : std::nullopt,
                          item->Count);
      }
    }
  }));
  ASSERT_FALSE(prize.empty()) << "the first step gives something";
  const FactionScreensHoldings before = Held(prize);
  const int32_t reports = ClaimedReports();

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
  EXPECT_EQ(Held(prize), Sum(before, prize)) << "the client's bank holds the step's prizes, once";
  EXPECT_EQ(ClaimedReports(), reports) << "the reward popup is the step's only report";
  page->Disable();
}

TEST_F(FactionScreensE2eTest, AReachedAchievementLevelIsClaimedOnceFromItsRow) {
  auto page = std::make_shared<FactionViewModel>();
  FactionAchievementViewModel* row = MedalsReached(*page);
  ASSERT_NE(row, nullptr);
  // What the served rows give for the first level.
  FactionScreensHoldings prize;
  const auto* medals = local_server::Rows().Factions
                           ? local_server::Rows().Factions->Achievement(kFactionScreensMedals)
                           : nullptr;
  ASSERT_TRUE(medals && !medals->Levels.empty());
  for (const auto& item : medals->Levels.front().Reward.Items) {
    FactionScreensAdd(prize, item.RewardChestTypeId, item.BankItemTypeId, item.Count);
  }
  ASSERT_FALSE(prize.empty()) << "the first level gives something";
  const FactionScreensHoldings before = Held(prize);
  const int32_t reports = ClaimedReports();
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
  EXPECT_EQ(Held(prize), Sum(before, prize)) << "the client's bank holds the level's prizes, once";
  EXPECT_EQ(ClaimedReports(), reports + 1) << "one claimed report";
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
