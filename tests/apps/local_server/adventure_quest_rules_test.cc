// The local server's faction event quests and adventure quest claims: when a quest is handed out
// and what it makes, and what each claim refuses and gives.

#include "apps/local_server/adventure_quest_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/faction_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Runs the faction command that hands out event quests and the claim commands for adventure quests
// against the served rows, and checks the answers and the player state they leave. Give creates a
// quest together with its giver, an object in the sector whose storage takes the delivery. Tests
// then put items there through GiverStorage, claim with Claim, and count the pockets and backpack
// with Carried. A claim needs a quest from Give first, and the total reward waits for the tasks
// that pay something.
constexpr int32_t kPineLog = 3;
constexpr int32_t kCheese = 50001;
constexpr int32_t kSoup = 50002;

// The new player over the served rows, its next faction event due at the start.
class AdventureQuestRulesTest : public test::StandInPlayerFixture {
 protected:
  // Both times are set to kStartMs, so Give(kStartMs) is due to the millisecond and kStartMs - 1
  // is too early.
  AdventureQuestRulesTest() {
    state = Kept();
    state.NormalizationTime = kStartMs;
    state.Factions->NextEventWillAppearAt = kStartMs;
  }
  std::string Give(int64_t now) {
    return ApplyFactionCommand(state, &*Rows().Factions, "Factions.GiveQuest", RawJson{}, now)
        .output.value_or("");
  }
  // Works on the fixture's state, so an allowed claim keeps its effect for later steps. On a
  // refusal the state is compared as JSON, which catches a reward or flag written before the check
  // that failed.
  std::string Claim(std::string_view method, const std::string& input) {
    const std::string before = json::ToJsonStr(state);
    try {
      ApplyAdventureQuestCommand(state, &*Rows().AdventureQuests, method, RawJson{input});
    } catch (const RuleFault& fault) {
      EXPECT_EQ(json::ToJsonStr(state), before) << "a refusal changes nothing";
      return std::to_string(fault.Code()) + " " + fault.what();
    }
    return "allowed";
  }
  int32_t Carried(int32_t typeId) {
    return UnitsIn(PocketsWithBackpack(state), slot_types::kRegular, typeId);
  }
  // Follows the quest's giver to its scene, then to its object, then by storage id to the scene's
  // inventory. The reference is live, so adding items to it is the delivery. Call it only while
  // the giver still stands in its scene.
  ItemStorage& GiverStorage(const AdventureQuestRecord& quest) {
    Scene* scene = state.Scenes.FindScene(quest.Giver->SceneId);
    return *scene->Inventory.Find(scene->Find(quest.Giver->Id)->Storage->StorageId);
  }

  PlayerState state;
};

TEST_F(AdventureQuestRulesTest, AFactionQuestIsDueAtItsTimeAndMakesItsGiverInTheSector) {
  const std::string before = json::ToJsonStr(state);
  EXPECT_THROW(Give(kStartMs - 1), RuleFault);
  EXPECT_EQ(json::ToJsonStr(state), before);

  const size_t objects = state.Scenes.Sector.Objects.size();
  const std::string answer = Give(kStartMs);
  ASSERT_TRUE(state.AdventureQuests);
  ASSERT_EQ(state.AdventureQuests->All.size(), 1u);
  const AdventureQuestRecord& quest = state.AdventureQuests->All[0];
  EXPECT_EQ(quest.TypeId, 101) << "the initial pool's first";
  EXPECT_EQ(quest.WillBeClosedAt, kStartMs + kFactionQuestOpenMs);
  ASSERT_TRUE(quest.Giver);
  EXPECT_EQ(quest.Giver->SceneId, state.Scenes.Sector.Id);
  const SceneObject* giver = state.Scenes.Sector.Find(quest.Giver->Id);
  ASSERT_NE(giver, nullptr);
  EXPECT_EQ(giver->TypeId, 550027);
  EXPECT_TRUE(giver->Storage) << "the envoy takes deliveries";
  EXPECT_EQ(state.Scenes.Sector.Objects.size(), objects + 1);
  // Coordinates are cut to whole numbers to compare cells: X 12.2 and 12.9 both fall in 12. Two
  // objects share a cell only if both X and Y agree.
  for (const auto& [id, other] : state.Scenes.Sector.Objects) {
    if (id == giver->Id) continue;
    EXPECT_FALSE(static_cast<int32_t>(other.At.At.X) == static_cast<int32_t>(giver->At.At.X) &&
                 static_cast<int32_t>(other.At.At.Y) == static_cast<int32_t>(giver->At.At.Y))
        << "the envoy stands on a free cell, not on object " << id;
  }
  EXPECT_EQ(state.Factions->NextEventWillAppearAt,
            kStartMs + Rows().Factions->EventCooldownSeconds * 1000);
  EXPECT_NE(answer.find(R"("q":)" + json::ToJsonStr(quest)), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"("g":550027)"), std::string::npos) << answer;

  // The initial pool's second, then the predefined pool's one, again and again.
  std::vector<int32_t> types;
  // Each round uses the time that the previous Give set, so it is due at once. With 101 already
  // out, the types run 102, 103, 103.
  for (int i = 0; i < 3; ++i) {
    Give(state.Factions->NextEventWillAppearAt);
    types.push_back(state.AdventureQuests->All.back().TypeId);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{102, 103, 103}));
}

TEST_F(AdventureQuestRulesTest, ClaimsNeedTheDeliveryAndGiveTheRewardsIntoThePockets) {
  Give(kStartMs);
  const AdventureQuestRecord& quest = state.AdventureQuests->All[0];
  const std::string task = R"({"i":)" + std::to_string(quest.Id) + R"(,"t":0})";
  EXPECT_EQ(Claim("AdventureQuests.ClaimTaskReward", task),
            "0 Couldn't claim reward for [ 101 | Task: 0 ]: expected [ 2 ] of [ 3 ], but got only "
            "[ 0 ].");
  EXPECT_EQ(Claim("AdventureQuests.ClaimTotalReward", task),
            "0 Couldn't claim reward for [ 101 | Id: 1 ]: expected to complete all of [ 1 ], but "
            "got [ 0 ]:[  ].")
      << "a fresh quest has every task outstanding";
  EXPECT_EQ(Claim("AdventureQuests.ClaimTaskReward", R"({"i":9,"t":0})"),
            "0 Couldn't find [ 9 ] adventure quest. There are only [ 1 ].");

  // Exactly the 2 logs the task asks for, so the claim passes at the lower limit.
  GiverStorage(quest).Add(0, Rows().Inventory.Item(kPineLog)->New(2));
  const int32_t cheese = Carried(kCheese);
  const int32_t soup = Carried(kSoup);
  EXPECT_EQ(Claim("AdventureQuests.ClaimTaskReward", task), "allowed");
  EXPECT_EQ(Carried(kCheese), cheese + 1);
  EXPECT_EQ(Claim("AdventureQuests.ClaimTaskReward", task),
            "0 Couldn't claim reward for [ 101 | Task: 0 ]: it is already claimed.");
  EXPECT_EQ(Claim("AdventureQuests.ClaimTotalReward", task), "allowed");
  EXPECT_EQ(Carried(kSoup), soup + 1);
  EXPECT_TRUE(quest.RewardClaimed);
  EXPECT_EQ(Claim("AdventureQuests.ClaimTotalReward", task),
            "0 Couldn't claim reward for [ 101 | Id: 1 ]: it is already claimed.");
}

TEST_F(AdventureQuestRulesTest, AQuestWhoseTasksPayNothingTakesItsTotalRewardWithoutATaskClaim) {
  Give(kStartMs);
  const AdventureQuestRecord& quest = state.AdventureQuests->All[0];
  // A copy, so that dropping the task rewards leaves the rows from Rows() as they are. Claim reads
  // those rows, so the command is called directly below.
  AdventureQuestRows rows = *Rows().AdventureQuests;
  for (AdventureQuestTypeRow& type : rows.All) {
    for (AdventureTaskRow& task : type.Tasks) task.Reward.reset();
  }
  const int32_t soup = Carried(kSoup);
  // No logs were delivered. Under the served rows such a quest is refused with 0 of 1 tasks done;
  // here its one task has no reward and so doesn't hold back the total.
  ApplyAdventureQuestCommand(state, &rows, "AdventureQuests.ClaimTotalReward",
                             RawJson{R"({"i":)" + std::to_string(quest.Id) + R"(,"t":0})"});
  EXPECT_TRUE(quest.RewardClaimed);
  EXPECT_EQ(Carried(kSoup), soup + 1);
}

TEST_F(AdventureQuestRulesTest, ARewardThatDoesNotFitIsRefused) {
  Give(kStartMs);
  const AdventureQuestRecord& quest = state.AdventureQuests->All[0];
  // The delivery is made, so lack of space is the ground left for refusing.
  GiverStorage(quest).Add(0, Rows().Inventory.Item(kPineLog)->New(2));
  // Every free slot of the pockets and the backpack filled with single stones.
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(state);
  // PutOne reports false once nothing more fits. The limit of 2000 ends the loop if that doesn't
  // happen.
  while (PutOne(storages, 6)) {
    if (Carried(6) > 2000) break;
  }
  // Stacks of cheese with room left take it: fill those too.
  while (PutOne(storages, kCheese)) {
    if (Carried(kCheese) > 2000) break;
  }
  EXPECT_EQ(Claim("AdventureQuests.ClaimTaskReward", R"({"i":1,"t":0})"),
            "0 Couldn't claim reward for [ 101 | Task: 0 ]: not enough space in pockets and "
            "backpack.");
}

TEST_F(AdventureQuestRulesTest, AnAdvancePastTheCloseTimeClosesTheQuestWithItsGiver) {
  Give(kStartMs);
  Give(state.Factions->NextEventWillAppearAt);
  // Copies, because closing the first quest takes it out of the list while its giver's id is still
  // needed.
  const AdventureQuestRecord first = state.AdventureQuests->All[0];
  const AdventureQuestRecord second = state.AdventureQuests->All[1];
  AdvanceTo(state, account.Id, *first.WillBeClosedAt - 1);
  EXPECT_EQ(state.AdventureQuests->All.size(), 2u);

  // The close time itself counts as closed: one millisecond earlier both quests were still held.
  // The second was handed out one cooldown later and so stays open.
  AdvanceTo(state, account.Id, *first.WillBeClosedAt);
  ASSERT_EQ(state.AdventureQuests->All.size(), 1u);
  EXPECT_EQ(state.AdventureQuests->All[0].Id, second.Id);
  EXPECT_EQ(state.Scenes.Sector.Find(first.Giver->Id), nullptr) << "the envoy goes with it";
  EXPECT_NE(state.Scenes.Sector.Find(second.Giver->Id), nullptr);
}

TEST_F(AdventureQuestRulesTest, TheNewPlayerCarriesTwoDefendersMedalsAndTwoNotes) {
  EXPECT_EQ(Carried(item_types::kDefendersMedal), 2);
  EXPECT_EQ(Carried(item_types::kDefendersNote), 2);
  EXPECT_NE(Rows().Inventory.Item(item_types::kDefendersMedal), nullptr);
  EXPECT_NE(Rows().Inventory.Item(item_types::kDefendersNote), nullptr);
}

}  // namespace
}  // namespace local_server
