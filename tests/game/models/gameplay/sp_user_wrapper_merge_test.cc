// A full reply's merge is whole or nothing: a part that fails leaves the held record as it was.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "json/json_main.h"
#include "sp_user_wrapper_fixture.h"

namespace game {
namespace {

using test::SpUserWrapperTest;

// Records as its base does, and fails the first raising of the daily quests' changed event: the
// daily quests' part comes in late in a merge, after the account, the hero and the scenes.
class FailingDailyQuestsQueue final
    : public core::test::RecordingEventQueue<IGameplayModelReadonly> {
 protected:
  void EnqueueItem(core::detail::EventRaising<IGameplayModelReadonly>& raising) override {
    RecordingEventQueue::EnqueueItem(raising);
    if (_armed && Recorded().back().starts_with("DailyQuestsWrapper.OnChanged")) {
      _armed = false;
      throw std::runtime_error("the daily quests cannot take the part");
    }
  }

 private:
  bool _armed = true;
};

TEST_F(SpUserWrapperTest, AMergeWhosePartFailsLeavesTheHeldRecordAsItWas) {
  const auto failing = std::make_shared<FailingDailyQuestsQueue>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> failingSlot{failing};
  held->Revision = 5;
  held->AccountData = std::make_shared<UserAccountData>();
  held->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(3));
  held->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
  const auto account = held->AccountData;
  const auto hero = held->HeroData;
  user = Build();
  const std::string before = json::ToJsonStr(*held);

  UserResponseDto<> dto;
  dto.UserRevision = 6;
  dto.UserGameData = Incoming(6);
  dto.UserGameData->AccountData = std::make_shared<UserAccountData>();
  dto.UserGameData->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(40));
  dto.UserGameData->HeroData =
      json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":4}})");
  dto.UserGameData->DailyQuestData = std::make_shared<UserDailyQuestData>();
  EXPECT_THROW(user->ProcessResponse(dto), std::runtime_error);

  EXPECT_EQ(json::ToJsonStr(*held), before);
  EXPECT_EQ(held->Revision, 5);
  EXPECT_EQ(held->AccountData, account) << "the same records, put back";
  EXPECT_EQ(held->HeroData, hero);
  EXPECT_EQ(user->Account()->Resources().Crystals, 3);
  EXPECT_EQ(held->DailyQuestData, nullptr);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
}

}  // namespace
}  // namespace game
