// The ultra premium's popup that the main quest window's closing opens once a day, in the
// assembled client signed in to the stand-in; a showing whose poll the server refused is counted
// once, by the next poll.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "apps/local_server/player_state.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/views/modules/main_quest/main_quest_form.h"
#include "game/views/modules/main_quest/premium_program_popup.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr int32_t kUltraPopupFault = 8;

class UltraPremiumPopupE2eTest : public SignedInWindowsFixture {
 protected:
  int32_t UltraShows() {
    int32_t shows = -1;
    run.ReadPlayer([&](const SpUserWrapper& user) { shows = user.Offers()->UltraShows(); });
    return shows;
  }

  // Opens the main quest window at its challenge tab and closes it through its view model.
  void OpenAndCloseTheQuestWindow() {
    const auto opened = Opened<MainQuestForm, MainQuestViewModel>(
        std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm),
        "MainQuestForm");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
};

TEST_F(UltraPremiumPopupE2eTest, ClosingTheQuestWindowOffersTheUltraPremiumOnceADay) {
  ASSERT_EQ(UltraShows(), 0);
  OpenAndCloseTheQuestWindow();
  const auto popup = Shown("PremiumProgramPopup");
  ASSERT_NE(popup, nullptr) << "the first closing offers the ultra premium";
  auto* offer = ViewModelOf<PremiumProgramPopup, PremiumProgramPopupViewModel>(*popup);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(UltraShows(), 1);
  CloseThrough(*offer, *popup);

  // The offer was shown less than a day ago: the next closing offers nothing, and the server
  // counted the one showing.
  OpenAndCloseTheQuestWindow();
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(UltraShows(), 1);
  EXPECT_EQ(run.SectionDifference("od"), "");
}

TEST_F(UltraPremiumPopupE2eTest, AShowingWhosePollTheServerRefusedIsCountedOnceByTheNextPoll) {
  const auto keptShows = [&] {
    const auto kept = run.StandInPlayer();
    return kept ? kept->Offers.UltraShows : -1;
  };
  // The poll that carries the showing is refused.
  run.game.ScriptFault("AutoRefresh", kUltraPopupFault, "Refused for the test.");
  OpenAndCloseTheQuestWindow();
  const auto popup = Shown("PremiumProgramPopup");
  ASSERT_NE(popup, nullptr) << "the client counts the showing at once";
  ASSERT_TRUE(TicksUntil([&] {
    return run.logs.CountStartingWith("AutoRefresh: ERROR, Refused for the test.") == 1;
  }));
  EXPECT_EQ(UltraShows(), 1);
  EXPECT_EQ(keptShows(), 0) << "the refused poll counted nothing";

  // The client keeps the showing until a reply confirms it: the next poll carries it again.
  ASSERT_TRUE(TicksUntil([&] { return keptShows() == 1; }));
  EXPECT_EQ(UltraShows(), 1);
  EXPECT_TRUE(TicksUntil([&] { return run.SectionDifference("od").empty(); }))
      << run.SectionDifference("od");
}

}  // namespace
}  // namespace game::test
