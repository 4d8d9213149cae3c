// The old daily cards in the assembled client signed in to a stand-in that serves the new daily
// challenges switched off: the main quest window's daily tab shows the card strip, whose first
// card is opened, refused once by the server first; the opening's points reach the challenges.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/view_models/modules/challenge_chest/challenge_daily_view_model.h"
#include "support/challenge_window_fixture.h"

namespace game::test {
namespace {

class ChallengeDailyCardsE2eTest : public ChallengeWindowFixture {
 protected:
  void SetUp() override {
    run.game.Route("Challenges.OpenDailyCard");
    run.game.OfferChallengesSettings(R"({"e":1,"c":0})");
    ChallengeWindowFixture::SetUp();
  }

  static bool CardOpened(const SpUserWrapper& user) {
    for (const auto& card : user.Challenges()->OldCards().All()) {
      if (card && card->IsOpened) return true;
    }
    return false;
  }
  // Whether a card waits for a time to open: the opening's answer sets the next card's time.
  static bool NextCardTimed(const SpUserWrapper& user) {
    for (const auto& card : user.Challenges()->OldCards().All()) {
      if (card && !card->IsOpened && card->WillBeAvailableAt) return true;
    }
    return false;
  }
};

TEST_F(ChallengeDailyCardsE2eTest, TheDailyTabsFirstCardIsOpenedOnceRefusedThenTaken) {
  MainQuestViewModel* form = OpenChallenges();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->DailyChallengesEnable.Value()) << "the daily tab shows the card strip";
  // The strip the daily tab's view shows.
  auto strip = std::make_shared<ChallengeDailyViewModel>();
  strip->Enable();
  auto& card = *strip->Item1;
  ASSERT_TRUE(run.RunFramesUntil([&] { return card.CanOpen.Value(); }))
      << "the first card may be opened at once";
  EXPECT_FALSE(card.IsOpened.Value());
  EXPECT_GT(card.Tasks.Count(), 0);
  const int32_t points = Read(&Points);
  const int32_t reward = card.OpenPointsCount.Value();
  ASSERT_GT(reward, 0);

  run.game.ScriptFault("Challenges.OpenDailyCard", kChallengeWindowFault, "Refused for the test.");
  card.Open();
  card.Open();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Challenges.OpenDailyCard: ERROR") == 1; }));
  EXPECT_EQ(run.game.Requests("Challenges.OpenDailyCard").size(), 1U)
      << "the second tap came while the first opening ran";
  // The refusal's undo may follow its logged error by a frame or more.
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Read(&CardOpened); }))
      << "the refusal leaves the cards as they were";
  EXPECT_TRUE(run.RunFramesUntil([&] { return !card.IsOpened.Value(); }))
      << "the card shows the model as it was";
  EXPECT_EQ(Read(&Points), points);

  ASSERT_TRUE(run.RunFramesUntil([&] {
    if (run.game.Requests("Challenges.OpenDailyCard").size() == 1) card.Open();
    return run.game.Requests("Challenges.OpenDailyCard").size() == 2;
  }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return card.IsOpened.Value() && Read(&CardOpened); }));
  EXPECT_EQ(Read(&Points), points + reward);
  // The card opens in the model before the server answers; the answer brings the next card's time.
  EXPECT_TRUE(run.RunFramesUntil([&] { return Read(&NextCardTimed); }))
      << "the next card waits for its time";
  EXPECT_FALSE(card.CanOpen.Value());
  ExpectChallengesAgree("the card opened");
  strip->Disable();
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
