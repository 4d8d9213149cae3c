// The raids part's own running raid and unread report: their wire form, the merge that takes the
// server's and the wrapper that reads them.
#include "game/models/gameplay/modules/raids/user_raids_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

TEST(UserRaidsDataTest, TheOwnRaidFollowsTheServerAndNamesItsDefender) {
  test::FakeGameplayModel model;
  auto record = std::make_shared<UserGameData>();
  record->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"o":{"i":4,"a":77}})");
  const SpRaidsWrapper raids(model, 7, record);
  ASSERT_NE(raids.Outcome(), nullptr);
  EXPECT_EQ(raids.Outcome()->DefenderId, 77);
  const int32_t raiding = record->RaidsData->CalcHash();

  // A server copy of another raid, then one without a raid: the held part takes each.
  auto other = json::FromJsonStr<UserRaidsData>(R"({"o":{"i":5,"a":78}})");
  record->RaidsData->Update(model.user, *other);
  EXPECT_EQ(raids.Outcome()->DefenderId, 78);
  EXPECT_NE(record->RaidsData->CalcHash(), raiding);
  auto none = json::FromJsonStr<UserRaidsData>("{}");
  record->RaidsData->Update(model.user, *none);
  EXPECT_EQ(raids.Outcome(), nullptr);
  EXPECT_EQ(record->RaidsData->CalcHash(), 0);
  EXPECT_EQ(json::ToJsonStr(*record->RaidsData), "{}");
}

TEST(UserRaidsDataTest, TheUnreadReportFollowsTheServer) {
  test::FakeGameplayModel model;
  auto record = std::make_shared<UserGameData>();
  record->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"b":{"i":31}})");
  const SpRaidsWrapper raids(model, 7, record);
  ASSERT_NE(raids.Report(), nullptr);
  EXPECT_EQ(raids.Report()->AttackerId, 31);
  auto read = json::FromJsonStr<UserRaidsData>("{}");
  record->RaidsData->Update(model.user, *read);
  EXPECT_EQ(raids.Report(), nullptr);
  record->RaidsData = nullptr;
  EXPECT_EQ(raids.Report(), nullptr);
}

}  // namespace
}  // namespace game
