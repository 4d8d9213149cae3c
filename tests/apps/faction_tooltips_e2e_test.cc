// The faction page's two tooltips in the assembled client signed in to the stand-in: the
// achievement tooltip of a reached level of the Defenders' medals and the Defenders' rank tooltip
// open by their names through the tooltip service, from the data the page offers, and show their
// English texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/view_models/navigation/tooltip_request.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/view_models/modules/factions/faction_achievement_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_achievement_view_model.h"
#include "game/view_models/modules/factions/faction_rank_view_model.h"
#include "game/view_models/modules/factions/faction_type_info_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_navigation.h"
#include "game/views/common/tooltips/tooltip_window.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

class FactionTooltipsE2eTest : public SignedInWindowsFixture {
 protected:
  // The medals' achievement (1002) at its first level with one medal, and the Defenders' page
  // enabled over it: its claimable row, or null.
  FactionAchievementViewModel* MedalsReached(FactionViewModel& page) {
    run.ChangeStandInPlayer([](local_server::PlayerState& state) {
      for (auto& faction : state.Factions->All) {
        for (auto& achievement : faction.Achievements) {
          if (achievement.TypeId != 1002) continue;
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
    }));
    return row;
  }
};

TEST_F(FactionTooltipsE2eTest, BothTooltipsOfTheFactionPageOpenByNameAndShowTheirTexts) {
  auto page = std::make_shared<FactionViewModel>();
  FactionAchievementViewModel* row = MedalsReached(*page);
  ASSERT_NE(row, nullptr);
  const auto tooltips = core::App::Get<core::ITooltipService>();
  ASSERT_NE(tooltips, nullptr);
  const auto shownName = [&] {
    const auto current = tooltips->Current();
    return current ? current->TemplateName() : std::string("none");
  };
  {
    SCOPED_TRACE("FactionAchievementTooltip");
    const auto opened = Opened<FactionAchievementTooltip, FactionAchievementTooltipViewModel>(
        std::make_shared<FactionAchievementTooltipNavigation>(row->Tooltip.Value(), nullptr),
        "FactionAchievementTooltip");
    ASSERT_NE(opened.second, nullptr);
    EXPECT_EQ(shownName(), "FactionAchievementTooltip");
    const FactionAchievementTooltipViewModel& tip = *opened.second;
    // Level 1 reached with one medal: the second level asks for two.
    EXPECT_EQ(tip.Name.Value(), "Defenders' gold medals");
    EXPECT_EQ(tip.Description.Value(), "Win gold medals for the defenders");
    EXPECT_EQ(tip.Level.Value(), "Level 2");
    EXPECT_EQ(tip.RequirementsDescription.Value(), "Reach 2");
    EXPECT_EQ(tip.Progress.Value(), "1 / 2");
    EXPECT_FALSE(tip.IsCompleted.Value());
    EXPECT_FALSE(tip.IsMaxLevelReached.Value());
    EXPECT_EQ(tip.RewardItems.Count(), 1);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    SCOPED_TRACE("FactionTypeInfoTooltip");
    const auto opened = Opened<FactionTypeInfoTooltip, FactionTypeInfoTooltipViewModel>(
        std::make_shared<FactionTypeInfoTooltipNavigation>(page->RankTooltip.Value(), nullptr),
        "FactionTypeInfoTooltip");
    ASSERT_NE(opened.second, nullptr);
    EXPECT_EQ(shownName(), "FactionTypeInfoTooltip");
    const FactionTypeInfoTooltipViewModel& tip = *opened.second;
    EXPECT_EQ(tip.Header.Value(), "Defenders");
    EXPECT_EQ(tip.Description.Value(), "Ranks of the faction");
    ASSERT_GT(tip.Ranks.Count(), 1);
    EXPECT_EQ(tip.Ranks.At(0)->Rank.Value(), "1. Defender, rank 1");
    EXPECT_EQ(tip.Ranks.At(1)->Rank.Value(), "2. Defender, rank 2");
    CloseThrough(*opened.second, *opened.first);
  }
  EXPECT_EQ(shownName(), "none");
  page->Disable();
}

}  // namespace
}  // namespace game::test
