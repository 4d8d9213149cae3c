// The points chest in the assembled client signed in to the stand-in: the main quest window opens
// it once the kept points reach it, a refused opening is not asked again at the next refresh, and
// the chest opened on the window's next showing puts its prize in the bank storage.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/challenge_window_fixture.h"
#include "support/stand_in_goals.h"

namespace game::test {
namespace {

using ChallengeChestE2eTest = ChallengeWindowFixture;

// The kept points reach the first chest (as another device's claims would): the window asks for
// the chest once while its challenge tab shows, a refusal is not asked again at the next refresh,
// and the chest opened on the next showing puts its prize in the bank storage.
TEST_F(ChallengeChestE2eTest, TheWindowOpensThePointsChestOnceItsPointsAreReached) {
  KeepChallengePoints(run, 30);
  ASSERT_TRUE(run.FullRefresh());
  const int32_t chest = Read(&ChestId);
  ASSERT_NE(chest, 0);
  const std::string bank = StandInBankJson(run);

  run.game.ScriptFault("Challenges.OpenChest", kChallengeWindowFault, "Refused for the test.");
  MainQuestViewModel* form = OpenChallenges();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Challenges.OpenChest: ERROR") == 1; }));
  // The refused opening leaves the model as it was, and the refreshes that follow ask no more.
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(run.game.Requests("Challenges.OpenChest").size(), 1U);
  EXPECT_EQ(Read(&ChestId), chest);
  EXPECT_EQ(Read(&Points), 30);
  CloseThrough(*form, *opened.first);
  form = OpenChallenges();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] { return Read(&ChestId) != chest; }))
      << "the window opened the chest on its next showing";
  EXPECT_EQ(run.game.Requests("Challenges.OpenChest").size(), 2U);
  EXPECT_EQ(Read(&Points), 0);
  EXPECT_NE(StandInBankJson(run), bank) << "the prize went to the bank";
  EXPECT_EQ(run.SectionDifference("bs"), "");
  ExpectChallengesAgree("the chest opened");
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
