// Upgrading an object of the current scene with items or with crystals: the checks in their
// order, the change made at once, the server's reply and the undo of a rejection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_with_crystals_cmd.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::IsEmpty;
using enum test::SceneCmdObject;

constexpr const char* kUpgradeObjectChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

// These ids are added to the sector by the fixture, which then sets NextObjectId to 12 to stay
// clear of them.
enum UpgradeCmdObject : int32_t { kCmdFloor = 10, kCmdCampfire = 11 };

// Lies five seconds before the scene's current time, so a start time shows which of the two clocks
// it was taken from.
const base::DateTime kUpgradeClock = test::kSceneCmdNow - base::TimeSpan::FromSeconds(5);

// Item 801 stacks by 10 and is worth 2 dollars as bank good 5001; pockets: five regular slots
// holding three 801; storage type 31: regular slots 0-1, upgrade slots 2-4. WoodenFloor upgrades
// in 60 s for two 801 (5 experience); SmallChest in 120 s for four 801 or crystals at the given
// price, its storage 14 holding three 801 in an upgrade slot and seven in a regular one; Campfire
// upgrades but draws its ingredients from nowhere. At least 1 crystal an upgrade.
class UpgradeCmdsTest : public test::SceneCmdFixture {
 protected:
  // The price is passed as text because it is pasted straight into the JSON tables.
  UpgradeCmdsTest() { SetUpgradeStatics("10"); }

  // Starts again from the unchanged base tables on each call, so a test may call it a second time
  // with another price. It also resets the pockets, the account and the chest's storage, and
  // rebuilds the model at the end.
  void SetUpgradeStatics(const std::string& chestCrystals) {
    std::string tables = test::kSceneCmdStatics;
    // Changes the first occurrence only. ASSERT_NE returns from this lambda, not from the fixture
    // method: a text that is not found marks the test as failed, and the remaining replacements
    // still run.
    const auto replace = [&tables](const std::string& from, const std::string& to) {
      const size_t at = tables.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      tables.replace(at, from.size(), to);
    };
    replace(R"({"client_localization":{},)",
            R"({"client_localization":{},"d":{"i":[{"i":5001,"c":2,"v":{"i":801}}]},)");
    replace(R"("i":[{"i":20,"e":150004},{"i":801}],)",
            R"("i":[{"i":20,"e":150004},{"i":801,"t":{"m":10}}],)");
    // The slot ranges are half open: "s":2 with "e":5 covers slots 2, 3 and 4, and "s":0 with
    // "e":2 covers slots 0 and 1.
    replace(R"("s":[{"i":4},)", R"("s":[{"i":4},{"i":1,"r":[{"i":0,"s":0,"e":5}]},)"
                                R"({"i":31,"r":[{"i":0,"s":0,"e":2},{"i":5,"s":2,"e":5}]},)");
    replace(R"("s":{"d":2,)", R"("s":{"u":1,"d":2,)");
    // Each level names the other, "nl" leading forward and "pl" back. Times are in ticks of 100
    // ns, so 1200000000 is 120 s.
    replace(R"({"i":400003,"a":1,"b":{"c":{}},"py":{"w":1,"h":1}},)",
            R"({"i":400003,"nl":400004,"a":1,"b":{"c":{}},"st":{"t":31},)"
            R"("sa":{"u":{"t":1200000000,"r":)" +
                chestCrystals +
                R"(,"u":{"x":[{"i":801,"c":4}]}}},"py":{"w":1,"h":1}},)"
                R"({"i":400004,"pl":400003,"a":1,"b":{"c":{}},"st":{"t":31},"py":{"w":1,"h":1}},)");
    // The floor's 600000000 ticks are 60 s. The campfire has the same time and a next level but
    // lists no ingredients and has no storage type, so its upgrade passes the first check and
    // fails at the start.
    replace(R"({"i":500002,"p":{},"py":{"w":1,"h":1}}])",
            R"({"i":500002,"p":{},"py":{"w":1,"h":1}},)"
            R"({"i":200002,"nl":200003,"a":1,"b":{"b":{"f":{}}},)"
            R"("sa":{"e":5,"u":{"t":600000000,"r":3,"u":{"x":[{"i":801,"c":2}]}}},)"
            R"("py":{"w":1,"h":1}},)"
            R"({"i":200003,"pl":200002,"a":1,"b":{"b":{"f":{}}},"py":{"w":1,"h":1}},)"
            R"({"i":50027,"nl":50028,"b":{},"sa":{"u":{"t":600000000}},"py":{"w":1,"h":1}},)"
            R"({"i":50028,"pl":50027,"b":{},"py":{"w":1,"h":1}}])");
    statics->Set(test::ReadStaticData(tables));

    // Three 801 in one pocket slot: enough for one floor upgrade at two apiece, with one left
    // over.
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":7,"n":2,"g":{"1":{"i":1,"y":1,"x":2,"t":[{"i":0,"m":1}],)"
        R"("s":{"1":{"i":1,"t":801,"s":{"c":3}}}}}}})");
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":20}})");
    // Upgrades started locally take this time as their start.
    data->NormalizationTime = kUpgradeClock;
    Scene& sector = *data->SceneData->SectorScene;
    sector.SceneObjects->Set(kCmdFloor,
                             json::FromJsonStr<std::shared_ptr<SceneObject>>(
                                 R"({"i":10,"t":200002,"p":{"p":{"x":9,"y":9},"a":0}})"));
    sector.SceneObjects->Set(kCmdCampfire,
                             json::FromJsonStr<std::shared_ptr<SceneObject>>(
                                 R"({"i":11,"t":50027,"p":{"p":{"x":8,"y":2},"a":0}})"));
    sector.NextObjectId = 12;
    // Links the chest to storage 14, which SetChestStorage then creates.
    sector.Object(kCmdChest)->StorageInfo = std::make_shared<StorageObjectInfo>();
    sector.Object(kCmdChest)->StorageInfo->StorageId = 14;
    SetChestStorage(R"("t":[{"i":2,"m":1},{"i":0,"m":2}],)"
                    R"("s":{"1":{"i":1,"t":801,"s":{"c":3}},"2":{"i":2,"t":801,"s":{"c":7}}})");
    // Has to come last, after the tables, the account and the sector objects have been replaced.
    Rebuild();
  }
  // The chest's storage 14 with the slots and items given.
  void SetChestStorage(const std::string& content) {
    // Replaces the raw storage only; callers run Rebuild afterwards.
    data->SceneData->SectorScene->Inventory->Storages.Set(
        14, json::FromJsonStr<std::shared_ptr<InventoryStorage>>(R"({"i":14,"y":31,"x":9,)" +
                                                                 content + "}"));
  }

  // Counts item 801 across the pockets, the source that pays for the floor.
  int32_t Wood() {
    return player->Inventory()->Pockets()->Items().CountOf(InventoryItemTypeId(801));
  }
  // The 801 in the chest's upgrade slots and in its regular slots.
  std::pair<int32_t, int32_t> ChestKeys() {
    // The first number is what an upgrade can use up, the second what it must leave alone: {3, 7}
    // at the start.
    const auto storage = Sector().Inventory()->Storage(14);
    return {storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Upgrade),
            storage->Items().CountOf(InventoryItemTypeId(801), SlotTypeId::Regular)};
  }
  double Crystals() { return data->AccountData->Resources->Crystals; }
  // Gives null both for an object without a saleable part and for a part without an upgrade. Tests
  // that must tell these apart look at SaleableInfo directly.
  std::shared_ptr<UpgradeObjectInfo> UpgradeOf(int32_t id) {
    const auto& saleable = SectorObject(id).SaleableInfo;
    return saleable ? saleable->UpgradeInfo : nullptr;
  }
  // Starts at the scene's current time rather than at kUpgradeClock, so the server's progress
  // differs from the local one in its start as well as its finish.
  static std::shared_ptr<UpgradeObjectInfo> ServerUpgrade(int64_t finishSeconds) {
    return UpgradeObjectInfo::Create(
        test::kSceneCmdNow, test::kSceneCmdNow + base::TimeSpan::FromSeconds(finishSeconds));
  }
  void Upgrade(int32_t id) { std::make_shared<UpgradeObjectCmd>(id)->Execute(); }
  void UpgradeWithCrystals(int32_t id) {
    std::make_shared<UpgradeObjectWithCrystalsCmd>(id)->Execute();
  }
};

TEST_F(UpgradeCmdsTest, AnUpgradeIsPaidAtOnceAndTheServersProgressReplacesTheLocalOne) {
  // Settings with default values let the floor give its experience; with no settings at all it
  // would give none.
  settings->Put(std::make_shared<SceneSettings>());
  test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
  Upgrade(kCmdFloor);
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.UpgradeObject");
  EXPECT_EQ(server.SentJson(), R"({"t":10})");
  ASSERT_NE(UpgradeOf(kCmdFloor), nullptr);
  EXPECT_EQ(UpgradeOf(kCmdFloor)->Start, kUpgradeClock) << "the normalization time, not now";
  EXPECT_EQ(UpgradeOf(kCmdFloor)->Finish, kUpgradeClock + base::TimeSpan::FromSeconds(60));
  // Two of the three 801 are gone before the reply, and the experience has risen from 10 to 15 by
  // the floor's 5.
  EXPECT_EQ(Wood(), 1);
  EXPECT_DOUBLE_EQ(HeroRecord().Experience, 15);
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kUpgradeObjectChanged));

  UpgradeObjectOut reply;
  // One second more than the local 60, counted from a later start.
  reply.Progress = ServerUpgrade(61);
  server.Reply(reply);
  // Compares pointers: the object holds the reply's own progress, not values copied into the local
  // one.
  EXPECT_EQ(UpgradeOf(kCmdFloor), reply.Progress);
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kUpgradeObjectChanged));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

// The gain needs two things: settings must be present, and FacadePartsExperienceGainFixed must be
// off. The first two rows each lack one of them and stay at 10; the last has both and reaches 15.
TEST_F(UpgradeCmdsTest, AFacadePartGivesItsExperienceOnlyWhileTheSettingsAskForIt) {
  // In this order: the settings cannot be taken away once given.
  struct Case {
    const char* name;
    std::function<void()> setUp;
    double experience;
  };
  const Case cases[] = {
      {"no scene settings", [] {}, 10},
      {"the gain fixed",
       [this] {
         auto fixed = std::make_shared<SceneSettings>();
         fixed->FacadePartsExperienceGainFixed = true;
         settings->Put(fixed);
       },
       10},
      {"the gain not fixed", [this] { settings->Put(std::make_shared<SceneSettings>()); }, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
    Upgrade(kCmdFloor);
    ASSERT_TRUE(server.Sent());
    EXPECT_DOUBLE_EQ(HeroRecord().Experience, c.experience);
    // The undo is what lets the rows share one fixture. Each upgrade takes two 801 of the three,
    // so a second one could not be paid for without it.
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
  }
}

// Runs the undo from two starting points, since giving back the former state means removing the
// saleable part in one case and putting back the running upgrade in the other.
TEST_F(UpgradeCmdsTest, ARejectionGivesBackTheIngredientsTheExperienceAndTheFormerUpgrade) {
  settings->Put(std::make_shared<SceneSettings>());
  const auto running = ServerUpgrade(30);
  struct Case {
    const char* name;
    std::shared_ptr<UpgradeObjectInfo> former;
  };
  const Case cases[] = {{"no upgrade before", nullptr}, {"an upgrade running", running}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row leaves SaleableInfo null on purpose, so that the command has to create the
    // part itself.
    if (c.former) {
      SectorObject(kCmdFloor).SaleableInfo = std::make_shared<SaleableObjectInfo>();
      SectorObject(kCmdFloor).SaleableInfo->UpgradeInfo = c.former;
    }
    test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
    Upgrade(kCmdFloor);
    ASSERT_TRUE(server.Sent());
    // An upgrade already running does not stop the command; the local one takes its place until
    // the rejection.
    EXPECT_NE(UpgradeOf(kCmdFloor), c.former);
    TakeEvents();

    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    // Checks the part and not just the upgrade: UpgradeOf would also give null for an empty part
    // left behind.
    EXPECT_EQ(SectorObject(kCmdFloor).SaleableInfo == nullptr, c.former == nullptr)
        << "a part made for the upgrade goes with it";
    // A pointer comparison, so the running upgrade must come back as the same object.
    EXPECT_EQ(UpgradeOf(kCmdFloor), c.former);
    EXPECT_EQ(Wood(), 3);
    EXPECT_DOUBLE_EQ(HeroRecord().Experience, 10);
    EXPECT_THAT(TakeEvents(), ::testing::Contains(kUpgradeObjectChanged));
  }
}

// The first three rows fail in the checks, before anything changes. The campfire gets past them
// and fails during the start, which makes it the row that tests the command's own clean-up.
TEST_F(UpgradeCmdsTest, UpgradeChecksRunInTheirOrderAndAFailedStartLeavesNothing) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int32_t id;
    const char* failure;
  };
  const Case cases[] = {
      {"no current scene", [this] { data->MapData->InSceneState = nullptr; }, kCmdFloor,
       "0 Current scene was not found."},
      {"an unknown object", [] {}, 44, "1 Object with id 44 was not found."},
      {"a type without an upgrade", [] {}, kCmdBed, "0 Object Bed (id: 2) cannot be upgraded."},
      // The check passes; the start finds no source for the ingredients and takes itself back.
      {"no upgrade source", [] {}, kCmdCampfire, "0 Unknown upgrade source for Campfire (50027)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
    Upgrade(c.id);
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), c.failure);
    // Only the first row changes shared data, so putting the scene state back is enough; the
    // sector need not be parsed again.
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kSceneCmdNow);
  }
  // Checked after the loop, so these cover the rows together: no upgrade on the campfire, all
  // three 801 still in the pockets and the experience still at 10.
  EXPECT_EQ(UpgradeOf(kCmdCampfire), nullptr);
  EXPECT_EQ(Wood(), 3);
  EXPECT_DOUBLE_EQ(HeroRecord().Experience, 10);
}

TEST_F(UpgradeCmdsTest, AReplyWithoutProgressIsUndoneAndAsksForTheWholeState) {
  test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
  Upgrade(kCmdFloor);
  // The default reply has a null Progress. The request itself succeeded, so the command must undo
  // its local change and also ask for the whole state.
  server.Reply(UpgradeObjectOut{});
  EXPECT_EQ(Failure(), "The upgrade's reply has no progress ('p').");
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_EQ(UpgradeOf(kCmdFloor), nullptr);
  // The two 801 taken at the start are back, as after a rejection.
  EXPECT_EQ(Wood(), 3);
}

TEST_F(UpgradeCmdsTest, AFullReplyKeepsTheLocalUpgrade) {
  // With this response kind the progress in the reply is not applied to the object.
  player->responseKind = ResponseKind::Full;
  test::SceneCmdServer<UpgradeObjectIn, UpgradeObjectOut> server(*factory);
  Upgrade(kCmdFloor);
  UpgradeObjectOut reply;
  reply.Progress = ServerUpgrade(61);
  server.Reply(reply);
  ASSERT_NE(UpgradeOf(kCmdFloor), nullptr);
  // The reply's progress starts five seconds later, at the scene's current time, so this start
  // proves that the local upgrade was kept.
  EXPECT_EQ(UpgradeOf(kCmdFloor)->Start, kUpgradeClock);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

// Unlike the upgrade paid with items, this one changes only the progress at once; the chest's
// ingredients and the crystals wait for the reply.
TEST_F(UpgradeCmdsTest, ACrystalUpgradeStartsAtOnceAndPaysWhatTheServerCharged) {
  test::SceneCmdServer<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> server(*factory);
  UpgradeWithCrystals(kCmdChest);
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Scene.UpgradeObjectWithCrystals");
  EXPECT_EQ(server.SentJson(), R"({"i":3})");
  ASSERT_NE(UpgradeOf(kCmdChest), nullptr);
  EXPECT_EQ(UpgradeOf(kCmdChest)->Start, kUpgradeClock);
  EXPECT_EQ(UpgradeOf(kCmdChest)->Finish, kUpgradeClock + base::TimeSpan::FromSeconds(120));
  // Three in the upgrade slots and seven in the regular ones, as the fixture laid them out.
  EXPECT_EQ(ChestKeys(), std::make_pair(3, 7)) << "nothing is taken before the reply";
  EXPECT_DOUBLE_EQ(Crystals(), 20);
  TakeEvents();

  UpgradeObjectWithCrystalsOut reply;
  reply.Progress = ServerUpgrade(121);
  // The amount charged comes from the reply: 20 held less 3 leaves 17.
  reply.Resources = Resources::OfCrystals(3);
  server.Reply(reply);
  EXPECT_THAT(errorService->Reports(), IsEmpty());
  EXPECT_EQ(UpgradeOf(kCmdChest), reply.Progress);
  // The three 801 in the upgrade slots are used up, while the seven in regular slots do not count
  // as ingredients and stay.
  EXPECT_EQ(ChestKeys(), std::make_pair(0, 7)) << "the upgrade slots are emptied";
  EXPECT_DOUBLE_EQ(Crystals(), 17);
  EXPECT_THAT(TakeEvents(), ::testing::Contains(kUpgradeObjectChanged));
}

// The price covers the missing share of the ingredients' worth. With three of four present, 2 of 8
// dollars are missing, a quarter of the 10 crystals, so 2.5 is rounded up to 3.
TEST_F(UpgradeCmdsTest, TheCrystalPriceStandsInForTheMissingIngredientsAndAtLeastTheLeast) {
  struct Case {
    const char* name;
    const char* chest;
    double crystals;
    bool enough;
  };
  // Four 801 worth 8 dollars at 10 crystals: three present leave 2.5, raised to 3; eight present,
  // more than asked, leave the least price of 1.
  const Case cases[] = {
      {"three of four present, 3 held",
       R"("t":[{"i":2,"m":1}],"s":{"1":{"i":1,"t":801,"s":{"c":3}}})", 3, true},
      {"three of four present, 2 held",
       R"("t":[{"i":2,"m":1}],"s":{"1":{"i":1,"t":801,"s":{"c":3}}})", 2, false},
      {"eight present, 1 held",
       R"("t":[{"i":2,"m":1},{"i":3,"m":2}],)"
       R"("s":{"1":{"i":1,"t":801,"s":{"c":3}},"2":{"i":2,"t":801,"s":{"c":5}}})",
       1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The chest and the balance are both replaced before Rebuild, so a row does not depend on what
    // the one before it used up.
    SetChestStorage(c.chest);
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(c.crystals));
    Rebuild();
    test::SceneCmdServer<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> server(
        *factory);
    UpgradeWithCrystals(kCmdChest);
    EXPECT_EQ(server.Sent(), c.enough);
    if (!c.enough) {
      // The required amount in the message is the rounded 3, not the 2.5 it came from.
      EXPECT_EQ(Failure(), "5 User doesn't have enough resources.Required [ " +
                               json::ToJsonStr(Resources::OfCrystals(3)) + " ] but has [ " +
                               json::ToJsonStr(Resources::OfCrystals(2)) + " ].");
      // Nothing was sent, so there is no request to answer.
      continue;
    }
    UpgradeObjectWithCrystalsOut reply;
    reply.Progress = ServerUpgrade(121);
    // Charges the whole balance of the row, which is why both paying rows end at 0 crystals.
    reply.Resources = Resources::OfCrystals(c.crystals);
    server.Reply(reply);
    // In the last row all eight 801 go, although the upgrade asks for four: the surplus in the
    // upgrade slots is not kept.
    EXPECT_EQ(ChestKeys().first, 0) << "every upgrade slot is emptied";
    EXPECT_DOUBLE_EQ(Crystals(), 0);
  }
}

// The command needs a storage before it looks at the upgrade: the bed has neither and fails on the
// storage, while the treasure has a storage and fails on the upgrade.
TEST_F(UpgradeCmdsTest, CrystalUpgradeChecksRunInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int32_t id;
    const char* failure;
  };
  const Case cases[] = {
      {"no current scene", [this] { data->MapData->InSceneState = nullptr; }, kCmdChest,
       "0 Current scene was not found."},
      {"an unknown object", [] {}, 44, "171 Object with '44' was not found."},
      {"an object without a storage", [] {}, kCmdBed, "0 Storage for object 'Bed' was not found."},
      {"a storage but no upgrade", [] {}, kCmdTreasure,
       "0 Object SmallChestLootbox (id: 4) cannot be upgraded."},
      {"no crystal price", [this] { SetUpgradeStatics("0"); }, kCmdChest,
       "0 Cannot upgrade 'SmallChest': resource upgrade is not available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row without a crystal price rebuilds the whole bed with "0" and nothing sets the price
    // back, so it has to stay last.
    c.setUp();
    test::SceneCmdServer<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> server(
        *factory);
    UpgradeWithCrystals(c.id);
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(Failure(), c.failure);
    // Looks at the chest after every row, including those that aim at another object.
    EXPECT_EQ(UpgradeOf(kCmdChest), nullptr);
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, test::kSceneCmdNow);
  }
}

TEST_F(UpgradeCmdsTest, ARejectedOrUnreadableCrystalUpgradeTakesNothing) {
  {
    // The block ends the first server before the second is made, and the rejection leaves the
    // chest ready for another try.
    test::SceneCmdServer<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> server(
        *factory);
    UpgradeWithCrystals(kCmdChest);
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    // The saleable part was made for this upgrade, so the undo removes it and does not leave it
    // empty.
    EXPECT_EQ(SectorObject(kCmdChest).SaleableInfo, nullptr);
  }
  test::SceneCmdServer<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> server(*factory);
  UpgradeWithCrystals(kCmdChest);
  UpgradeObjectWithCrystalsOut reply;
  // The reply names a charge but no progress. The checks below show that the charge is not taken:
  // 20 crystals remain, and the chest still holds its three and seven 801.
  reply.Resources = Resources::OfCrystals(3);
  server.Reply(reply);
  EXPECT_EQ(Failure(), "The upgrade's reply has no progress ('p').");
  // As with the upgrade paid with items, a reply that cannot be used leads to the undo and a
  // request for the whole state.
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_EQ(UpgradeOf(kCmdChest), nullptr);
  EXPECT_EQ(ChestKeys(), std::make_pair(3, 7));
  EXPECT_DOUBLE_EQ(Crystals(), 20);
}

}  // namespace
}  // namespace game
