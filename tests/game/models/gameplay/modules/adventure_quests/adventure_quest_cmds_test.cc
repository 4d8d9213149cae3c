// The adventure quests' two claim commands and the faction quest request: their checks before
// sending, the optimistic claims and their undo, and what the server's answer adds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure_quests_fixture.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_task_reward_cmd.h"
#include "game/models/gameplay/modules/adventure_quests/commands/claim_adventure_quest_total_reward_cmd.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "support/cmd_run.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Runs the claim commands and the faction quest request against a scripted server and compares the
// player's data before and after its answer. Run starts a command and returns the refusal text, or
// "pending" once the request waits for the server; Reply or Reject then settles outcome, which all
// runs of a test share. Claims change the data at once and are undone by a rejection, while the
// faction quest is added only from the answer.
class AdventureQuestCmdsTest : public test::AdventureQuestsTest {
 protected:
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // LastFailure is handed over as a callback, so the refusal text is fetched when it is needed
    // and not before the command has run.
    return test::RunCmd(cmd, outcome, [this] { return LastFailure(); });
  }
  std::string outcome;
};

TEST_F(AdventureQuestCmdsTest, ATaskClaimIsTakenAtOnceAndARejectionTakesItBack) {
  {
    // This server is there only to prove that a claim refused by the local check is never sent.
    test::SceneCmdServer<ClaimAdventureQuestTaskRewardIn, void> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(3, 1)),
              "0 Couldn't claim reward for [ 40 | Task: 1 ]: expected [ 5 ] of [ Stone ], but got "
              "only [ 4 ].");
    EXPECT_FALSE(refused.Sent());
  }
  {
    test::SceneCmdServer<ClaimAdventureQuestTaskRewardIn, void> server(*factory);
    EXPECT_EQ(Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(3, 0)), "pending");
    EXPECT_EQ(server.Method(), "AdventureQuests.ClaimTaskReward");
    EXPECT_EQ(server.SentJson(), R"({"i":3,"t":0})");
    // The reward, one wood on top of 47, is in the pockets while the request is still pending.
    EXPECT_EQ(PocketWood(), 48);
    server.Reject();
    EXPECT_EQ(outcome, "error");
    // The undo removes the claim list altogether, since the quest had none before the claim.
    EXPECT_FALSE(Quest(0).ClaimedTasksRewards);
    EXPECT_EQ(PocketWood(), 47);
  }
  test::SceneCmdServer<ClaimAdventureQuestTaskRewardIn, void> server(*factory);
  Run(std::make_shared<ClaimAdventureQuestTaskRewardCmd>(3, 0));
  server.Reply();
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Quest(0).ClaimedTasksRewards, std::vector<int32_t>{0});
  EXPECT_EQ(PocketWood(), 48);
}

TEST_F(AdventureQuestCmdsTest, ATotalClaimOfAFactionQuestCancelsItsPushOnceTheServerAgrees) {
  const auto pushes = std::make_shared<test::RecordingLocalNotificationService>();
  const core::test::ScopedService<ILocalNotificationService> slot(pushes);
  // Both tasks must be claimed first, or the total claim would be refused before anything is sent.
  Quest(0).ClaimedTasksRewards = std::vector<int32_t>{0, 1};
  {
    test::SceneCmdServer<ClaimAdventureQuestTotalRewardIn, void> server(*factory);
    Run(std::make_shared<ClaimAdventureQuestTotalRewardCmd>(3));
    // The total claim's request carries a "t" member too, with the value 0.
    EXPECT_EQ(server.SentJson(), R"({"i":3,"t":0})");
    EXPECT_TRUE(Quest(0).RewardClaimed);
    server.Reject();
    EXPECT_FALSE(Quest(0).RewardClaimed);
    EXPECT_EQ(PocketWood(), 47);
  }
  test::SceneCmdServer<ClaimAdventureQuestTotalRewardIn, void> server(*factory);
  Run(std::make_shared<ClaimAdventureQuestTotalRewardCmd>(3));
  EXPECT_EQ(server.Method(), "AdventureQuests.ClaimTotalReward");
  server.Reply();
  // The queued module events are run before the recorded calls are compared.
  moduleEvents.Drain();
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(PocketWood(), 48);
  // The recorder covers both runs, so a single cancel means the rejected claim caused none.
  EXPECT_EQ(pushes->Calls(),
            (std::vector<std::string>{
                "Cancel " + std::to_string(LocalNotificationFlags::FactionEventExpireSoon | 3)}));
}

// The Defenders' next event at the bed's now; the player holds quest 3 of giver 9.
class GiveFactionQuestTest : public AdventureQuestCmdsTest {
 protected:
  GiveFactionQuestTest() {
    data->Factions = json::FromJsonStr<std::shared_ptr<UserFactionsData>>(
        R"({"a":[{"t":1,"i":101,"r":0,"s":0,"c":0,"a":[]}]})");
    data->Factions->NextEventWillAppearAt = test::kSceneBedNow;
    Rebuild();
  }
  // Builds the server's answer: quest 8 of type 40, with giver 50 to be placed as an object of
  // type 80001. The scene id is a parameter so that a test can name a scene the player does not
  // have.
  static GiveFactionQuestOut Answer(int32_t sceneId) {
    auto out = json::FromJsonStr<GiveFactionQuestOut>(
        R"({"t":1900000000000,"q":{"i":8,"t":40,"g":{"i":50,"s":1}},"g":80001,)"
        R"("p":{"p":{"x":12.5,"y":12.5},"a":0}})");
    out->Quest->Giver->SceneId = sceneId;
    // Set in code relative to the bed's now, since the quest's JSON above carries no close time.
    out->Quest->WillBeClosedAt = test::kSceneBedNow + base::TimeSpan::FromHours(2);
    return *out;
  }
};

TEST_F(GiveFactionQuestTest, TheQuestIsAskedForOnceItsTimeHasComeAndAddedWithItsGiver) {
  {
    // One second ahead of now is enough for the local check to refuse, and nothing is sent.
    data->Factions->NextEventWillAppearAt = test::kSceneBedNow + base::TimeSpan::FromSeconds(1);
    test::SceneCmdServer<void, GiveFactionQuestOut> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<GiveFactionQuest>())
                  .rfind("0 Couldn't give new faction quest "
                         "at [ ",
                         0),
              0u);
    EXPECT_FALSE(refused.Sent());
    // Back to exactly now, the earliest moment at which the request passes.
    data->Factions->NextEventWillAppearAt = test::kSceneBedNow;
  }
  test::SceneCmdServer<void, GiveFactionQuestOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<GiveFactionQuest>()), "pending") << "due at exactly now";
  EXPECT_EQ(server.Method(), "Factions.GiveQuest");
  const auto answer = Answer(1);
  server.Reply(answer);
  EXPECT_EQ(outcome, "ok") << LastFailure();
  // The answer also moves the time of the next quest.
  EXPECT_EQ(data->Factions->NextEventWillAppearAt, answer.NextQuestTime);
  ASSERT_EQ(data->AdventureQuests->All.size(), 2u);
  EXPECT_EQ(Quest(1).Id, 8);
  EXPECT_EQ(Quest(1).WillBeClosedAt, answer.Quest->WillBeClosedAt);
  const auto giver = Sector().Object(50);
  ASSERT_NE(giver, nullptr);
  EXPECT_EQ(giver->TypeId, SceneObjectTypeId(80001));
  // Compared as JSON because the values matter here, not whether the place is the same object.
  EXPECT_EQ(json::ToJsonStr(*giver->Place), json::ToJsonStr(*answer.GiverPlace));
  EXPECT_NE(Sector().Inventory()->Storage(giver.get()), nullptr) << "the giver's storage is made";
  EXPECT_TRUE(Quests().Have(*giver));
}

TEST_F(GiveFactionQuestTest, AnAnswerWhoseGiverSceneIsGoneChangesNothingAndAsksForTheState) {
  test::SceneCmdServer<void, GiveFactionQuestOut> server(*factory);
  Run(std::make_shared<GiveFactionQuest>());
  // Taken after the request is sent, so the comparison shows the effect of the answer alone.
  const int32_t hash = data->CalcHash();
  // Scene 77 does not exist, so the giver has nowhere to go. The whole answer is dropped, the next
  // quest time included, rather than adding a quest without its giver.
  server.Reply(Answer(77));
  EXPECT_EQ(data->CalcHash(), hash);
  EXPECT_EQ(data->Factions->NextEventWillAppearAt, test::kSceneBedNow);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

}  // namespace
}  // namespace game
