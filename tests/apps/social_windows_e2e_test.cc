// The chat and ratings forms and the two faction tooltips, opened through their navigations in the
// assembled client signed in to the stand-in: each shipped template carries its window component,
// which makes the window's view model and hands it the opened navigation, and the view model reads
// what the navigation names.

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/view_models/modules/factions/faction_achievement_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_type_info_tooltip_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_navigation.h"
#include "game/view_models/modules/ratings/navigation/ratings_form_navigation.h"
#include "game/view_models/modules/ratings/ratings_form_view_model.h"
#include "game/views/common/tooltips/tooltip_window.h"
#include "game/views/modules/chat/chat_form.h"
#include "game/views/modules/ratings/ratings_form.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

class SocialWindowsE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    // What the chat room view and the rating lists ask for while their windows are open.
    for (const char* method :
         {"Chat.ChangeRoom", "GetBanInfo", "Notes.GetNotes", "GetUserNotes", "Rating.GetTop",
          "Rating.GetTopJuniors", "Rating.GetUserRatingsWithPosition"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }
};

TEST_F(SocialWindowsE2eTest, TheChatFormBindsItsViewModelToItsNavigation) {
  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_TRUE(opened.second->Navigation()->IsOpened());
  CloseThrough(*opened.second, *opened.first);
}

TEST_F(SocialWindowsE2eTest, TheRatingsFormOpensAtTheTabItsNavigationNames) {
  const auto opened = Opened<RatingsForm, RatingsFormViewModel>(
      std::make_shared<RatingsFormNavigation>(RatingsTab::Titles), "RatingsForm");
  ASSERT_NE(opened.second, nullptr);
  EXPECT_EQ(opened.second->TabIndex.Value(), static_cast<int32_t>(RatingsTab::Titles));
  CloseThrough(*opened.second, *opened.first);
}

TEST_F(SocialWindowsE2eTest, EachFactionTooltipShowsWhatItsNavigationNames) {
  {
    SCOPED_TRACE("FactionTypeInfoTooltip");
    const auto opened = Opened<FactionTypeInfoTooltip, FactionTypeInfoTooltipViewModel>(
        std::make_shared<FactionTypeInfoTooltipNavigation>(
            FactionTypeInfoTooltipData(FactionType::Defenders), nullptr),
        "FactionTypeInfoTooltip");
    ASSERT_NE(opened.second, nullptr);
    EXPECT_FALSE(opened.second->Header.Value().value_or("").empty());
    EXPECT_GT(opened.second->Ranks.Count(), 0);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    SCOPED_TRACE("FactionAchievementTooltip");
    const auto opened = Opened<FactionAchievementTooltip, FactionAchievementTooltipViewModel>(
        std::make_shared<FactionAchievementTooltipNavigation>(
            FactionAchievementTooltipData(FactionType::Defenders,
                                          FactionAchievementTypeId::CollectNotesD),
            nullptr),
        "FactionAchievementTooltip");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
}

}  // namespace
}  // namespace game::test
