// The daily quests of the local server's world as the client reads them: the served rows cache,
// and the new player's set judges its progress against them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "support/player_world.h"

namespace game {
namespace {

class ServedDailyQuestsTest : public ::testing::Test, protected test::PlayerWorld {
 protected:
  const DailyQuestsWrapper& Quests() const { return *player->DailyQuests(); }
};

TEST_F(ServedDailyQuestsTest, TheNewPlayersBronzeSetIsOpenAndEachQuestCompletesOnItsRow) {
  const auto table = Quests().StaticSection();
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->FindQuestType(15)) << "the 10 s online quest a reroll hands out";
  EXPECT_FALSE(table->FindQuestType(16)) << "the first day's tier stays out of the index";
  EXPECT_EQ(table->GetTier(DailyQuestTierTypeId::Day0).Quests.size(), 1u);

  EXPECT_EQ(Quests().Rank(), DailyQuestRankTypeId::Bronze);
  EXPECT_EQ(Quests().Tier(), DailyQuestTierTypeId::I);
  EXPECT_EQ(Quests().GetUncompletedQuestsCount(), 4);
  EXPECT_FALSE(Quests().HasAnyReward());
  std::vector<int32_t> types;
  for (const auto& quest : Quests().Get()) {
    types.push_back(quest->TypeId);
    EXPECT_FALSE(Quests().IsCompleted(*quest)) << quest->TypeId;
  }
  EXPECT_EQ(types, (std::vector<int32_t>{11, 12, 13, 14}));

  // Each progress at its row's requirement completes its quest, and the set's reward follows.
  const auto quests = Quests().Get();
  quests[0]->CraftInfo->CraftedItems.at(0)->Count = 1;
  quests[1]->BuildFurnitureInfo->Buildings.at(0)->Count = 1;
  quests[2]->BeOnlineInfo->Seconds = 30;
  quests[3]->KillInfo->KilledCreatures.at(0)->Count = 1;
  for (const auto& quest : quests) {
    EXPECT_TRUE(Quests().IsCompleted(*quest)) << quest->TypeId;
    EXPECT_TRUE(Quests().CanGetReward(quest->Id)) << quest->TypeId;
  }
  EXPECT_TRUE(Quests().CanGetTotalCompletionReward());
}

}  // namespace
}  // namespace game
