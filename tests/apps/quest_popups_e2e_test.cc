// The daily quests' rewards popup over the chest a completed online quest's reward opened, in the
// assembled client signed in to the stand-in, after the server refused the first opening.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/daily_quests_rewards_opener.h"
#include "game/views/modules/popups/daily_quests_rewards_popup.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr int32_t kQuestPopupsFault = 8;

class QuestPopupsE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    run.game.Route("DailyQuests.GetAndOpenReward");
    SignedInWindowsFixture::SetUp();
  }
};

TEST_F(QuestPopupsE2eTest, TheOnlineQuestsOpenedRewardShowsInTheRewardsPopup) {
  // The online quests count the time the player stays in the game, on both sides.
  run.Advance(std::chrono::seconds(31));
  int32_t quest = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& daily : user.DailyQuests()->Get()) {
      if (daily && daily->IsBeOnline() && user.DailyQuests()->CanGetReward(daily->Id)) {
        quest = daily->Id;
      }
    }
  });
  ASSERT_NE(quest, 0) << "an online quest is completed";

  // No screen runs the command: its success opens the popup, as the road running it would.
  const auto takeAndOpen = [&] {
    auto cmd = std::make_shared<GetAndOpenDailyQuestRewardCmd>(quest);
    std::atomic<bool> ok{false};
    std::atomic<bool> finished{false};
    cmd->IfOk([&ok](auto& done) {
         ok = true;
         const auto& output = done.Output();
         if (output) OpenDailyQuestsRewardsPopup(output->Value.Value);
       })
        .IfFinished([&finished] { finished = true; });
    cmd->Execute();
    EXPECT_TRUE(run.RunFramesUntil([&] { return finished.load(); }));
    return ok.load();
  };
  const auto rewardTaken = [&] {
    bool taken = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto held = user.DailyQuests()->GetQuest(quest);
      taken = held && held->IsRewardTaken;
    });
    return taken;
  };

  // A refused opening opens no popup and leaves the quest's reward to take.
  run.game.ScriptFault("DailyQuests.GetAndOpenReward", kQuestPopupsFault, "Refused for the test.");
  ASSERT_FALSE(takeAndOpen());
  ASSERT_TRUE(run.FullRefresh());
  const auto none = run.assembly->Host().FindObject("DailyQuestsRewardsPopup");
  EXPECT_FALSE(none && none->ActiveSelf()) << "a refused opening shows no rewards";
  EXPECT_FALSE(rewardTaken());
  EXPECT_EQ(run.SectionDifference("dq"), "");

  ASSERT_TRUE(takeAndOpen());
  const auto popup = Shown("DailyQuestsRewardsPopup");
  ASSERT_NE(popup, nullptr);
  auto* rewards = ViewModelOf<DailyQuestsRewardsPopup, DailyQuestsRewardsPopupViewModel>(*popup);
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] { return rewards->Items.Count() == 2; }))
      << "the opened chest's two rolls";
  EXPECT_EQ(rewards->Title.Value(), "Daily quest rewards");
  EXPECT_TRUE(rewardTaken());
  EXPECT_EQ(run.game.Requests("DailyQuests.GetAndOpenReward").size(), 2U);
  EXPECT_EQ(run.SectionDifference("dq"), "");
  CloseThrough(*rewards, *popup);
}

}  // namespace
}  // namespace game::test
