// The hero's revival: its checks in order, the free revival that leaves the inventory at the
// corpse and goes home, the paid one that costs crystals, and a rejection taking all of it back.

#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "json/json_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_settings.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "support/scene_action_fixture.h"

namespace game {
namespace {

using ::testing::IsEmpty;
using ::testing::StartsWith;
using enum test::SceneActionObject;

constexpr int32_t kReviveCorpse = 8;

class ReviveHeroCmdTest : public test::SceneActionFixture {
 protected:
  ReviveHeroCmdTest() { SetDeadHero(/*crystals=*/30); }

  // The hero dead beside its corpse 8 (storage 30, empty) in the sector, with the crystals.
  void SetDeadHero(double crystals, bool withCorpse = true) {
    const std::string corpse = Object(kReviveCorpse, 25001, 4, 4, R"(,"st":{"i":30},"c":{})");
    SetSector(corpse, "", "", R"({"i":3,"g":{"30":{"i":30,"y":40,"x":1}}})");
    if (withCorpse) {
      data->SceneData->CorpseLocation = json::FromJsonStr<std::shared_ptr<UserCorpseLocation>>(
          R"({"o":{"i":7,"t":0},"i":1,"s":8})");
    }
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(
        R"({"r":{"g":)" + std::to_string(crystals) + "}}");
    Hero().BattleParameters->Health = 0;
    Hero().BattleParameters->IsDead = true;
    Hero().IsDying = true;
    Hero().Hunger = 0;
    Rebuild();
  }
  InventoryStorage& CorpseStorage() { return *Sector().Data()->Inventory->Storages[30]; }
  std::string Revive(bool paid) {
    std::make_shared<ReviveHeroCmd>(paid)->Execute();
    return Failure();
  }
};

TEST_F(ReviveHeroCmdTest, TheChecksRunInOrderAndRefuseBeforeAnythingChanges) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    bool paid;
    const char* failure;
  };
  const Row rows[] = {
      {"alive", [&] { Hero().BattleParameters->IsDead = false; }, false,
       "354 Cannot revive: hero is not dead."},
      {"still dying",
       [&] { Me().StateInfo->CurrentState = SceneObjectState::CreateDying(nullptr); }, true,
       "354 Cannot revive: hero is still dying."},
      {"no price without a corpse", [&] { SetDeadHero(30, /*withCorpse=*/false); }, true,
       "0 Cannot revive: paid revival is not available."},
      {"too few crystals", [&] { SetDeadHero(9); }, true, "5 User doesn't have enough resources."},
      {"no corpse", [&] { SetDeadHero(30, /*withCorpse=*/false); }, false,
       "354 Cannot revive: corpse was not found."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetDeadHero(30);
    row.arrange();
    test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
    EXPECT_THAT(Revive(row.paid), StartsWith(row.failure));
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Hero().Hunger, 0);
    EXPECT_TRUE(data->MapData->InSceneState);
  }
}

TEST_F(ReviveHeroCmdTest, AFreeRevivalLeavesTheInventoryAtTheCorpseAndGoesHome) {
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(false), "failures: 0");
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Hero.Revive");
  EXPECT_EQ(server.SentJson(), R"({"p":0})");

  EXPECT_EQ(Hero().BattleParameters->Health, 100);
  EXPECT_FALSE(Hero().BattleParameters->IsDead);
  EXPECT_FALSE(Hero().IsDying);
  EXPECT_EQ(Hero().Hunger, 100);
  EXPECT_EQ(Hero().Thirst, 100);
  EXPECT_EQ(Hero().Curse, 0);
  // The wood of the pockets and the three worn items, in Regular slots.
  EXPECT_THAT(PlayerStorage(1).Items, IsEmpty());
  EXPECT_THAT(PlayerStorage(2).Items, IsEmpty());
  EXPECT_EQ(CorpseStorage().Items.size(), 4u);
  EXPECT_EQ(data->MapData->InSceneState, nullptr);
  ASSERT_NE(data->MapData->OutSceneState, nullptr);
  EXPECT_EQ(data->MapData->OutSceneState->SceneId, 1);

  ReviveHeroOut reply;
  reply.Now = test::kSceneCmdNow;
  server.Reply(reply);
  EXPECT_EQ(Hero().PaidRevivalsCount, 0);
  EXPECT_NE(Sector().Object(kReviveCorpse), nullptr) << "a corpse with items stays";
  EXPECT_EQ(Failure(), "failures: 0");
}

TEST_F(ReviveHeroCmdTest, ARejectedRevivalGivesBackTheHeroTheItemsAndThePlace) {
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(false), "failures: 0");
  server.Reject();
  EXPECT_TRUE(Hero().BattleParameters->IsDead);
  EXPECT_TRUE(Hero().IsDying);
  EXPECT_EQ(Hero().Hunger, 0);
  EXPECT_EQ(PlayerStorage(1).Items.size(), 1u);
  EXPECT_EQ(PlayerStorage(2).Items.size(), 3u);
  EXPECT_THAT(CorpseStorage().Items, IsEmpty());
  EXPECT_NE(data->MapData->InSceneState, nullptr);
  EXPECT_EQ(data->MapData->OutSceneState, nullptr);
  EXPECT_EQ(Failure(), "40 Rejected");
}

TEST_F(ReviveHeroCmdTest, APaidRevivalCostsCrystalsKeepsTheInventoryAndRemovesTheCorpse) {
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(true), "failures: 0");
  EXPECT_EQ(data->AccountData->Resources->Crystals, 20);
  EXPECT_EQ(PlayerStorage(1).Items.size(), 1u);
  EXPECT_EQ(Hero().BattleParameters->Health, 100);
  ASSERT_NE(data->MapData->OutSceneState, nullptr) << "out at the entrance, the sector itself";
  EXPECT_EQ(data->MapData->OutSceneState->SceneId, 1);

  ReviveHeroOut reply;
  reply.RefreshTime = test::kSceneCmdNow + base::TimeSpan::FromHours(1);
  reply.Now = test::kSceneCmdNow;
  server.Reply(reply);
  EXPECT_EQ(Hero().PaidRevivalsCount, 1);
  EXPECT_EQ(Hero().PaidRevivalsRefreshTime, reply.RefreshTime);
  EXPECT_EQ(Sector().Object(kReviveCorpse), nullptr);
  EXPECT_EQ(data->SceneData->CorpseLocation, nullptr);
}

TEST_F(ReviveHeroCmdTest, ARejectedPaidRevivalGivesTheCrystalsBack) {
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(true), "failures: 0");
  server.Reject();
  EXPECT_EQ(data->AccountData->Resources->Crystals, 30);
  EXPECT_TRUE(Hero().BattleParameters->IsDead);
  EXPECT_NE(Sector().Object(kReviveCorpse), nullptr);
}

// The equipment with a bag of `bagType` (durability 30) in its Backpack slot, which links storage
// 3; and that storage, holding stone.
std::string EquipmentWithBag(int32_t bagType) {
  return R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3},{"i":3,"m":4}],"s":{"1":{"i":1,"t":8,"e":{"s":12}},)"
         R"("2":{"i":2,"t":9,"e":{"s":5}},"3":{"i":3,"t":10,"e":{"s":5}},)"
         R"("4":{"i":4,"t":)" +
         std::to_string(bagType) + R"(,"e":{"s":30,"b":{"s":3}}}})";
}
constexpr const char* kBagStorage =
    R"("3":{"i":3,"y":41,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":6,"s":{"c":4}}}})";

TEST_F(ReviveHeroCmdTest, TheBagIsWornWhenBackpacksWearElseItGoesWithItsStorage) {
  const std::string equipment = EquipmentWithBag(11);
  for (const bool wears : {false, true}) {
    SCOPED_TRACE(wears);
    SetDeadHero(30);
    SetInventory(kSceneActionPockets, equipment, kBagStorage);
    auto inventorySettings = std::make_shared<InventorySettings>();
    inventorySettings->BackpackDurabilityEnabled = wears;
    settings->Put(inventorySettings);
    test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
    EXPECT_EQ(Revive(false), "failures: 0");

    // The wood, the stone, the three worn items and, when it wears, the bag itself.
    EXPECT_EQ(CorpseStorage().Items.size(), wears ? 6u : 5u);
    // A bag that does not wear goes with its storage; a worn one takes its storage along.
    EXPECT_FALSE(data->InventoryData->Inventory->Storages.ContainsKey(3));
    bool bagAtCorpse = false;
    for (const auto& [id, item] : CorpseStorage().Items) {
      if (item->TypeId != InventoryItemTypeId{11}) continue;
      bagAtCorpse = true;
      EXPECT_EQ(*item->EquipmentInfo->Durability, 25);
    }
    EXPECT_EQ(bagAtCorpse, wears);

    server.Reject();
    EXPECT_EQ(PlayerStorage(2).Items.size(), 4u) << "the bag back in its slot";
    EXPECT_EQ(PlayerStorage(3).Items.size(), 1u);
    EXPECT_THAT(CorpseStorage().Items, IsEmpty());
    EXPECT_EQ(Failure(), "40 Rejected");
  }
}

// A step failing after the hero was restored and the pockets and the bag's storage went to the
// corpse: the worn bag's type has no row. Every step made is taken back and nothing is sent.
TEST_F(ReviveHeroCmdTest, AFailureLateInTheRevivalTakesBackTheStepsBeforeIt) {
  const std::string equipment = EquipmentWithBag(99);
  SetInventory(kSceneActionPockets, equipment, kBagStorage);
  auto inventorySettings = std::make_shared<InventorySettings>();
  inventorySettings->BackpackDurabilityEnabled = true;  // without wear the revival goes through
  settings->Put(inventorySettings);
  const int32_t hash = data->CalcHash();
  const std::string inventory = json::ToJsonStr(*data->InventoryData->Inventory);
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_THAT(Revive(false), StartsWith("0 Item type '99' was not found."));
  EXPECT_FALSE(server.Sent());
  EXPECT_TRUE(Hero().BattleParameters->IsDead);
  EXPECT_EQ(Hero().Hunger, 0);
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData->Inventory), inventory);
  EXPECT_THAT(CorpseStorage().Items, IsEmpty());
  EXPECT_NE(data->MapData->InSceneState, nullptr);
  EXPECT_EQ(data->MapData->OutSceneState, nullptr);
  EXPECT_EQ(data->CalcHash(), hash);
}

TEST_F(ReviveHeroCmdTest, AFreeRevivalInARaidLosesTheInventoryAndTheReplyClearsTheRaidedScene) {
  // The hero died in the raided scene 9, its corpse 8 beside it.
  const std::string raided =
      R"({"i":9,"t":700,"sx":12,"sy":12,"n":10,"ic":{"i":5,"g":{"30":{"i":30,"y":40,"x":1}}},)"
      R"("so":{)" +
      Object(kActPlayer, 1, 5, 5, R"(,"x":{"i":7})") + "," +
      Object(kReviveCorpse, 25001, 4, 4, R"(,"st":{"i":30},"c":{})") + "}}";
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(raided);
  data->SceneData->CorpseLocation =
      json::FromJsonStr<std::shared_ptr<UserCorpseLocation>>(R"({"o":{"i":7,"t":0},"i":9,"s":8})");
  data->MapData->InSceneState->SceneId = 9;
  Rebuild();
  ASSERT_NE(Scenes().PvpScene(), nullptr);
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(false), "failures: 0");

  EXPECT_FALSE(Hero().BattleParameters->IsDead);
  EXPECT_THAT(PlayerStorage(1).Items, IsEmpty());
  EXPECT_THAT(PlayerStorage(2).Items, IsEmpty());
  EXPECT_THAT(Scenes().PvpScene()->Data()->Inventory->Storages[30]->Items, IsEmpty())
      << "to the stolen items, not the corpse";
  ASSERT_NE(data->MapData->OutSceneState, nullptr);
  EXPECT_EQ(data->MapData->OutSceneState->SceneId, 1) << "home";

  ReviveHeroOut reply;
  reply.Now = test::kSceneCmdNow;
  server.Reply(reply);
  EXPECT_EQ(Scenes().PvpScene(), nullptr);
  EXPECT_EQ(Failure(), "failures: 0");
}

TEST_F(ReviveHeroCmdTest, APaidRevivalInARaidWhoseAnswerHasNoTimeChangesNothing) {
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(
      R"({"i":9,"t":700,"sx":12,"sy":12,"n":10,"ic":{"i":5,"g":{"30":{"i":30,"y":40,"x":1}}},)"
      R"("so":{)" +
      Object(kActPlayer, 1, 5, 5, R"(,"x":{"i":7})") + "," +
      Object(kReviveCorpse, 25001, 4, 4, R"(,"st":{"i":30},"c":{})") + "}}");
  data->MapData->InSceneState->SceneId = 9;
  Rebuild();
  const int32_t before = data->CalcHash();
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(true), "failures: 0");
  ASSERT_FALSE(Hero().BattleParameters->IsDead);

  ReviveHeroOut reply;  // the raid would end at the zero date
  reply.RefreshTime = test::kSceneCmdNow + base::TimeSpan::FromHours(1);
  server.Reply(reply);
  EXPECT_EQ(Failure(), "The answer of the revival has no time ('n').");
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_EQ(data->CalcHash(), before);
  EXPECT_TRUE(Hero().BattleParameters->IsDead);
  EXPECT_NE(Scenes().PvpScene(), nullptr);
}

TEST_F(ReviveHeroCmdTest, ARejectedRevivalInARaidGivesTheInventoryBack) {
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(
      R"({"i":9,"t":700,"sx":12,"sy":12,"n":10,"ic":{"i":5,"g":{"30":{"i":30,"y":40,"x":1}}},)"
      R"("so":{)" +
      Object(kActPlayer, 1, 5, 5, R"(,"x":{"i":7})") + "," +
      Object(kReviveCorpse, 25001, 4, 4, R"(,"st":{"i":30},"c":{})") + "}}");
  data->SceneData->CorpseLocation =
      json::FromJsonStr<std::shared_ptr<UserCorpseLocation>>(R"({"o":{"i":7,"t":0},"i":9,"s":8})");
  data->MapData->InSceneState->SceneId = 9;
  Rebuild();
  test::SceneCmdServer<ReviveHeroIn, ReviveHeroOut> server(*factory);
  EXPECT_EQ(Revive(false), "failures: 0");
  server.Reject();
  EXPECT_EQ(PlayerStorage(1).Items.size(), 1u);
  EXPECT_EQ(PlayerStorage(2).Items.size(), 3u);
  EXPECT_NE(Scenes().PvpScene(), nullptr);
  EXPECT_EQ(data->MapData->InSceneState->SceneId, 9);
}

}  // namespace
}  // namespace game
