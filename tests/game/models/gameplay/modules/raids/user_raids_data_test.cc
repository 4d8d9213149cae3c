// The player's raid part: its wire form, the merge that takes the server's copy (but the
// targets) and the hash that leaves the targets out.
#include "game/models/gameplay/modules/raids/user_raids_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// Every member of the part, each with a value other than its default.
constexpr const char* kWholeRaidPart =
    R"({"a":4,"n":6,"l":{"n":3,"i":[{"i":1,"t":100,"c":3,"e":1000,"d":0.5},)"
    R"({"i":2,"t":101,"c":1,"e":2000}]},"u":{"i":[{"c":0,"i":[9001,9002]},{"c":2,"i":[9003]}],)"
    R"("r":5000},"p":[{"i":5,"a":70,"r":100,"c":200,"s":{"c":1,"s":2,"i":0},"t":{"c":1,"s":2}}],)"
    R"("c":{"9001":7000},"f":1,"r":2,"i":{"i":8,"a":3000000000,"d":{"1":2.5},"p":12.5},)"
    R"("o":{"i":3,"a":9002,"d":{},"p":40},"b":{"i":3000000001,"s":[{"i":100,"c":2}],)"
    R"("d":[{"i":50030,"c":1}],"w":[{"i":50031,"d":1}]},"k":3000000000,"d":8000,)"
    R"("t":9000,"v":10000,"e":11000})";

TEST(UserRaidsDataTest, EveryMemberReadsAndWritesItsKeyAndUserIdsKeepSixtyFourBits) {
  // The JSON lists its keys in the order in which they are written, so the comparison at the end
  // can be made on the whole string.
  const auto raids = json::FromJsonStr<UserRaidsData>(kWholeRaidPart);
  EXPECT_EQ(raids->NextRaidId, 4);
  EXPECT_EQ(raids->NextOrderId, 6);
  ASSERT_TRUE(raids->Report && raids->Income);
  EXPECT_EQ(raids->Report->AttackerId, 3000000001) << "an attacker id above 2^31";
  // The same width matters here: 3000000000 does not fit a signed 32-bit integer either.
  EXPECT_EQ(raids->Income->AttackerId, 3000000000);
  ASSERT_TRUE(raids->Orders && raids->Orders->size() == 1u);
  EXPECT_EQ(raids->Orders->front()->TargetStorageRoute.StorageId, 2);
  EXPECT_EQ((*raids->CooldownsByUserId)[9001], base::DateTime::FromUnixTimeMilliseconds(7000));
  // Writing back must give the identical text. That catches a key that is read but not written, a
  // changed order, and PvP written as anything but 1.
  EXPECT_EQ(json::ToJsonStr(*raids), kWholeRaidPart);
}

TEST(UserRaidsDataTest, AMergeTakesTheServersMembersKeepsTheTargetsAndMergesStolenItemsInPlace) {
  test::FakeGameplayModel model;
  auto held = json::FromJsonStr<UserRaidsData>(kWholeRaidPart);
  // These pointers are taken before the merge, so that afterwards object identity can be checked
  // and not just equal content.
  const auto targets = held->Targets;
  // Index 1 holds the stolen item with id 2, the only one that the server's copy also has.
  const auto kept = held->StolenItems->All->at(1);
  const auto stolen = held->StolenItems;
  // The server's list drops item 1, changes item 2 and adds item 3. Its targets differ from the
  // held ones, and several records, such as the raids and the cooldowns, are absent.
  auto incoming = json::FromJsonStr<UserRaidsData>(
      R"({"a":5,"n":7,"l":{"n":4,"i":[{"i":2,"t":101,"c":0,"e":2500},{"i":3,"t":102,"c":9,"e":3000}]},)"
      R"("u":{"i":[{"c":1,"i":[1]}],"r":99000},"r":1,"f":false,"t":12000})");
  held->Update(model.user, *incoming);

  EXPECT_EQ(held->NextRaidId, 5);
  EXPECT_EQ(held->NextOrderId, 7);
  EXPECT_EQ(held->AttacksLeft, 1);
  EXPECT_FALSE(held->Enabled);
  // Absence in the server's copy means "no longer there", not "unchanged", so the held record has
  // to go.
  EXPECT_EQ(held->Income, nullptr) << "an absent record is taken too";
  EXPECT_FALSE(held->Orders.has_value());
  EXPECT_FALSE(held->CooldownsByUserId.has_value());
  EXPECT_FALSE(held->LastAttackerId.has_value());
  EXPECT_EQ(held->CanBeAttackedAt, base::DateTime::FromUnixTimeMilliseconds(12000));
  EXPECT_EQ(held->Targets, targets) << "the held targets stay";
  // The pointer alone would not reveal targets that were overwritten in place, so their content is
  // compared too.
  EXPECT_EQ(json::ToJsonStr(*held->Targets),
            R"({"i":[{"c":0,"i":[9001,9002]},{"c":2,"i":[9003]}],"r":5000})");

  ASSERT_EQ(held->StolenItems, stolen) << "merged in place";
  EXPECT_EQ(stolen->NextId, 4);
  ASSERT_EQ(stolen->All->size(), 2u);
  // Item 1 is gone, so the kept item moves from index 1 to index 0. Code that holds a pointer to
  // it keeps seeing current values.
  EXPECT_EQ(stolen->All->at(0), kept) << "the entry of a kept id is the same object";
  // A count of 0 is taken over like any other value; it does not remove the entry.
  EXPECT_EQ(kept->Count, 0);
  EXPECT_EQ(kept->WillBeExpiredAt, base::DateTime::FromUnixTimeMilliseconds(2500));
  EXPECT_EQ(stolen->All->at(1)->Id, 3);
}

TEST(UserRaidsDataTest, TheHashFollowsEveryMemberButTheTargets) {
  const auto base = json::FromJsonStr<UserRaidsData>(kWholeRaidPart);
  const int32_t hash = base->CalcHash();
  // Several changes reach into nested records, such as an order's table or a spawner's flag, so
  // the hash has to follow the content and not just whether a record is present. A new hashed
  // member needs a line here.
  const std::pair<const char*, std::function<void(UserRaidsData&)>> changes[] = {
      {"NextRaidId", [](UserRaidsData& r) { ++r.NextRaidId; }},
      {"NextOrderId", [](UserRaidsData& r) { ++r.NextOrderId; }},
      {"Orders", [](UserRaidsData& r) { r.Orders->front()->TableId = 71; }},
      {"CooldownsByUserId", [](UserRaidsData& r) { r.CooldownsByUserId->Remove(9001); }},
      {"StolenItems", [](UserRaidsData& r) { r.StolenItems->All->front()->Count = 4; }},
      {"Enabled", [](UserRaidsData& r) { r.Enabled = false; }},
      {"Income", [](UserRaidsData& r) { r.Income->StolenItemsPrice.reset(); }},
      {"Outcome", [](UserRaidsData& r) { r.Outcome->StolenItemsPrice = 41; }},
      {"Report", [](UserRaidsData& r) { r.Report->DamagedSpawners->front().Destroyed = false; }},
      {"LastAttackerId", [](UserRaidsData& r) { r.LastAttackerId.reset(); }},
      {"CanBeAttackedAt", [](UserRaidsData& r) { r.CanBeAttackedAt.reset(); }},
      {"CanBeDisabledAt", [](UserRaidsData& r) { r.CanBeDisabledAt.reset(); }},
      {"AttacksLeft", [](UserRaidsData& r) { r.AttacksLeft = 0; }},
      {"AttacksLeftWillBeRestoredAt",
       [](UserRaidsData& r) { r.AttacksLeftWillBeRestoredAt.reset(); }},
      {"RaidWillBeFinishedAt", [](UserRaidsData& r) { r.RaidWillBeFinishedAt.reset(); }},
  };
  for (const auto& [name, change] : changes) {
    // Each change is made to a fresh copy, so a difference can come only from the member named.
    auto changed = json::FromJsonStr<UserRaidsData>(kWholeRaidPart);
    change(*changed);
    EXPECT_NE(changed->CalcHash(), hash) << name;
  }
  auto retargeted = json::FromJsonStr<UserRaidsData>(kWholeRaidPart);
  // Even removing the targets altogether must not change the hash, which matches the merge keeping
  // the held ones.
  retargeted->Targets = nullptr;
  EXPECT_EQ(retargeted->CalcHash(), hash) << "the targets are not hashed";
}

TEST(UserRaidsDataTest, TheOwnRaidAndTheReportFollowTheServerThroughTheWrapper) {
  test::FakeGameplayModel model;
  auto record = std::make_shared<UserGameData>();
  record->RaidsData =
      json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"o":{"i":4,"a":77},"b":{"i":31}})");
  // The wrapper is built once and reads through the record, so both the merge and the removal of
  // the part below must show without building it again.
  const SpRaidsWrapper raids(model, 7, record);
  ASSERT_NE(raids.Outcome(), nullptr);
  EXPECT_EQ(raids.Outcome()->DefenderId, 77);
  EXPECT_EQ(raids.Report()->AttackerId, 31);
  // An empty copy from the server stands for a raid that is over and a report that is gone; the
  // merge must clear both.
  auto none = json::FromJsonStr<UserRaidsData>("{}");
  record->RaidsData->Update(model.user, *none);
  EXPECT_EQ(raids.Outcome(), nullptr);
  EXPECT_EQ(raids.Report(), nullptr);
  // The part itself may be missing as well, and the read then answers null.
  record->RaidsData = nullptr;
  EXPECT_EQ(raids.Report(), nullptr);
}

}  // namespace
}  // namespace game
