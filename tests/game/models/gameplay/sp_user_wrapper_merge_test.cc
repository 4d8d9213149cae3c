// A full reply's merge is whole or nothing: a part that fails leaves the held record as it was.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_objects_undo.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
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

// The scenes' objects are put back by their own undo, not the former text: the objects the merge
// changed keep their records with their former values, the removed and the added ones go back,
// in their former order, and so do the objects of a PvE scene the merge dropped.
TEST_F(SpUserWrapperTest, AFailedMergeGivesTheScenesTheirObjectsBackAsTheyWere) {
  const auto failing = std::make_shared<FailingDailyQuestsQueue>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> failingSlot{failing};
  const auto object = [](int32_t id, int32_t type, int32_t x) {
    return R"(")" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
           std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(x) + R"(,"y":2}}})";
  };
  const auto scenes = [](const std::string& sector, const std::string& pve) {
    return json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"n":50,"so":{)" + sector + R"(}},"sp":[)" + pve +
        "]}");
  };
  held->Revision = 5;
  held->SceneData = scenes(object(7, 52, 1) + "," + object(1, 52, 2) + "," + object(2, 52, 3),
                           R"({"i":10,"t":700,"so":{)" + object(4, 52, 5) + "}}");
  const Scene& sector = *held->SceneData->SectorScene;
  const std::shared_ptr<SceneObject> changed = sector.Object(1);
  const auto changedPlace = changed->Place;
  const std::shared_ptr<SceneObject> removed = sector.Object(2);
  const std::shared_ptr<SceneObject> dropped = held->SceneData->PveScenes->Get(10)->Object(4);
  user = Build();
  const std::string before = json::ToJsonStr(*held);

  UserResponseDto<> dto;
  dto.UserRevision = 6;
  dto.UserGameData = Incoming(6);
  dto.UserGameData->SceneData =
      scenes(object(7, 52, 1) + "," + object(1, 53, 9) + "," + object(3, 52, 4),
             R"({"i":11,"t":700,"so":{)" + object(5, 52, 6) + "}}");
  dto.UserGameData->DailyQuestData = std::make_shared<UserDailyQuestData>();
  EXPECT_THROW(user->ProcessResponse(dto), std::runtime_error);

  EXPECT_EQ(json::ToJsonStr(*held), before) << "the objects in their former order, the ids too";
  const Scene& restored = *held->SceneData->SectorScene;
  EXPECT_EQ(restored.Object(1), changed);
  EXPECT_EQ(changed->Place, changedPlace) << "the same place record, its former value";
  EXPECT_EQ(changed->Place->X(), 2);
  EXPECT_EQ(static_cast<int32_t>(changed->TypeId), 52);
  EXPECT_EQ(restored.Object(2), removed);
  EXPECT_EQ(restored.Object(3), nullptr);
  ASSERT_NE(held->SceneData->PveScenes->Get(10), nullptr);
  EXPECT_EQ(held->SceneData->PveScenes->Get(10)->Object(4), dropped);
  EXPECT_EQ(held->SceneData->PveScenes->Get(11), nullptr);
  EXPECT_EQ(SceneObjectsUndo::Active(), nullptr);
}

}  // namespace
}  // namespace game
