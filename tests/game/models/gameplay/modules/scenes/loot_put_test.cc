// Loot put into a storage with its modifications, and the loot of a mined resource.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/generated_loot.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/mine_loot.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/inventory_bed.h"
#include "support/log_capture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

constexpr auto kLootChest = static_cast<StorageTypeId>(250000);
constexpr int32_t kLootAxe = 8;      // a weapon of durability 40
constexpr int32_t kLootWood = 3;     // no equipment part
constexpr int32_t kLootArmour = 13;  // armour of durability 50
// The id must match the entry that LootStatics adds; the tests look the mine up by it.
constexpr auto kLootMine = static_cast<SceneObjectTypeId>(60003);
// A mine whose table has no coefficient for the axe and a stone count of 0.
constexpr auto kLootFaultyMine = static_cast<SceneObjectTypeId>(60004);

// The bed's statics with an armour piece and a mine whose loot is wood 5, stone 0 and an unknown
// item type; its instrument coefficient is 2 for the axe over 10 chops. A second mine has no
// coefficients.
std::string LootStatics() {
  // Both edits search for an exact piece of the bed's JSON. If that piece is no longer there, find
  // gives npos and replace throws std::out_of_range, so a change to the bed's text stops the tests
  // at once instead of running them on the wrong tables.
  std::string text = test::kInventoryBedStatics;
  const std::string key = R"({"i":10,"t":{"m":1},"k":{}})";
  // The replacement begins with the key itself, so item 10 stays and the armour follows it as its
  // neighbour in the same list.
  text.replace(text.find(key), key.size(),
               key + R"(,{"i":13,"t":{"m":1},"q":{"p":[101],"m":50,"d":5,"b":{"r":3}}})");
  // The same way of inserting: mine 60002 is kept, without a resource part, and serves later as
  // the object that is no resource.
  const std::string mine = R"({"i":60002})";
  text.replace(text.find(mine), mine.size(),
               mine + R"(,{"i":60003,"r":{"m":{"c":{"8":1},"m":{"8":2.0},"e":10},)"
                      R"("p":{"3":{"c":5},"6":{"c":0},"99":{"c":2}}}},)"
                      R"({"i":60004,"r":{"m":{"c":{"8":1},"m":{},"e":10},)"
                      R"("p":{"3":{"c":5},"6":{"c":0}}}})");
  return text;
}

// Each test gets a bed whose statics know the armour and the two mines. PutIntoChest parses a
// loot, puts it into a chest of its own and reads the result back through Durabilities, so a table
// row is just a JSON text and the expected pairs.
class LootPutTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  LootPutTest() {
    // The statics are replaced first, so that Rebuild works with the extended tables.
    statics->Set(test::ReadStaticData(LootStatics()));
    Rebuild();
  }

  // A new empty chest with the loot put into it; the durabilities of its items by slot order.
  std::vector<std::pair<int32_t, int32_t>> PutIntoChest(const std::string& loot) {
    // A chest of its own for each call keeps the rows of a table apart; the member then points at
    // the newest one, which Durabilities reads.
    chest = &Inventory().NewStorage(kLootChest);
    json::FromJsonStr<GeneratedLoot>(loot)->PutTo(*chest);
    return Durabilities();
  }
  // Gives one pair for each slot, not for each unit: 4 logs in one stack are a single (3, -1).
  // Stack counts are therefore not compared by the tests that use it.
  std::vector<std::pair<int32_t, int32_t>> Durabilities() const {
    std::vector<std::pair<int32_t, int32_t>> found;  // (type, durability or -1)
    for (const auto& slot : chest->Data().Slots) {
      const auto item = chest->Items().OneAt(slot.get());
      // Both the equipment part and its durability may be absent. Either gives -1, which stays
      // distinct from an item worn down to 0.
      const bool worn = item->EquipmentInfo && item->EquipmentInfo->Durability;
      found.emplace_back(static_cast<int32_t>(item->TypeId),
                         worn ? *item->EquipmentInfo->Durability : -1);
    }
    return found;
  }

  // Null until a test makes a chest; Durabilities dereferences it unchecked, so the chest has to
  // come first.
  InventoryStorageWrapper* chest = nullptr;
};

using Found = std::vector<std::pair<int32_t, int32_t>>;

// The expected durabilities come from the item's full value: an axe of 40 with 0.55 ends at 22,
// and two tokens of 0.5 in one modification act one after the other, 40 to 20 to 10. Armour of 50
// with 0.99 gives 49.5, cut to 49, and the empty token after it leaves that as it is.
TEST_F(LootPutTest, ItemsArePutAndEachEntryPairsItsTouchedItemsWithTheModificationsAnew) {
  struct Case {
    const char* name;
    const char* loot;
    Found found;
  };
  const Case cases[] = {
      {"three axes, two modifications: the third keeps its durability",
       R"({"i":{"8":3},"m":[{"w":{"t":[{"d":0.55}]}},{"w":{"t":[{"d":0.5},{"d":0.5}]}}]})",
       {{kLootAxe, 22}, {kLootAxe, 10}, {kLootAxe, 40}}},
      {"an armour modification on a weapon changes nothing, the next pair goes on",
       R"({"i":{"8":2},"m":[{"a":{"t":[{"d":0.5}]}},{"w":{"t":[{"d":0.5}]}}]})",
       {{kLootAxe, 40}, {kLootAxe, 20}}},
      {"the pairing starts again for every entry",
       R"({"i":{"8":1,"13":1,"3":4},"m":[{"w":{"t":[{"d":0.55}]}, "a":{"t":[{"d":0.1}]}}]})",
       {{kLootAxe, 22}, {kLootArmour, 50}, {kLootWood, -1}}},
      {"armour takes the armour modification",
       R"({"i":{"13":1},"m":[{"a":{"t":[{"d":0.99},{}]}}]})",
       {{kLootArmour, 49}}},
      {"generated items set their durabilities; an item without equipment ignores it",
       R"({"g":[{"i":8,"c":1,"o":[{"d":{"v":33}}]},{"i":3,"c":4,"o":[{"d":{"v":5}}]}]})",
       {{kLootAxe, 33}, {kLootWood, -1}}},
      {"with both lists only the items are put",
       R"({"i":{"3":2},"g":[{"i":8,"c":1}]})",
       {{kLootWood, -1}}},
      {"a loot of neither puts nothing", "{}", {}},
      {"two logs make one stack: the pairing never meets the null modification after the first",
       R"({"i":{"3":2},"m":[{},null]})",
       {{kLootWood, -1}}},
      {"a generated axe touches one item: a null beyond it is never met",
       R"({"g":[{"i":8,"c":1,"o":[{"d":{"v":33}},null]}]})",
       {{kLootAxe, 33}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PutIntoChest(c.loot), c.found);
  }
}

TEST_F(LootPutTest, ATokenTruncatesTheProductAndNeverLeavesANegativeDurability) {
  // One axe serves all the rows, as its durability is set anew before each token is applied.
  const auto axe = RequiredType(static_cast<InventoryItemTypeId>(kLootAxe), *statics)->New(1);
  // 99 x 0.55 is 54.45 and ends at 54, so the product is cut and not rounded up. 40 x -1 would be
  // -40 and stops at 0. A product far beyond the int32 range also ends at 0, not at the largest
  // durability.
  for (const auto& [durability, coefficient, result] :
       {std::tuple{100, 0.55, 55}, std::tuple{99, 0.55, 54}, std::tuple{40, -1.0, 0},
        std::tuple{40, 1e300, 0}}) {
    axe->EquipmentInfo->Durability = durability;
    ModificationToken{.DurabilityCoef = coefficient}.Apply(*axe);
    EXPECT_EQ(axe->EquipmentInfo->Durability, result) << durability << " x " << coefficient;
  }
  axe->EquipmentInfo->Durability.reset();  // no durability: nothing to scale
  ModificationToken{.DurabilityCoef = 0.5}.Apply(*axe);
  EXPECT_FALSE(axe->EquipmentInfo->Durability);
}

// In the first two loots a valid item stands before the unknown type 99, and in the last two a
// null modification is reached by the second axe. A PutTo that checked while putting would leave
// the earlier items behind, so the empty chest shows that the check covers the whole loot before
// the first put.
TEST_F(LootPutTest, AMalformedLootPutsNothing) {
  for (const char* loot :
       {R"({"i":{"3":2,"99":1}})", R"({"g":[{"i":3,"c":1},{"i":99,"c":1}]})",
        R"({"i":{"8":2},"m":[{},null]})", R"({"g":[{"i":3,"c":1},{"i":8,"c":2,"o":[{},null]}]})"}) {
    chest = &Inventory().NewStorage(kLootChest);
    const auto record = json::FromJsonStr<GeneratedLoot>(loot);
    // ErrorText hands back the message of the exception, or "<no failure>" when nothing was
    // thrown.
    const std::string failure =
        test_support::ErrorText<core::LogicException>([&] { record->PutTo(*chest); });
    EXPECT_NE(failure, "<no failure>") << loot;
    // Two kinds of failure are accepted: a text that names the unknown type, or exactly the null
    // modification's text.
    EXPECT_EQ(failure.find("99") != std::string::npos || failure == "Modification is null.", true)
        << failure;
    EXPECT_TRUE(chest->Data().Slots.empty()) << loot << ": " << failure;
  }
}

// A mine of the type with 10 chops of the axe.
SceneObject MinedByTheAxe(SceneObjectTypeId typeId) {
  SceneObject mine;
  mine.TypeId = typeId;
  mine.ResourceInfo = std::make_shared<ResourceObjectInfo>();
  mine.ResourceInfo->MiningInfo = std::make_shared<MiningObjectInfo>();
  // The counts by tool are optional, so the dictionary has to be made before Add can reach it.
  mine.ResourceInfo->MiningInfo->ChopsCountByTool.emplace();
  mine.ResourceInfo->MiningInfo->ChopsCountByTool->Add(kLootAxe, 10);
  return mine;
}

TEST_F(LootPutTest, MineLootScalesTheStaticCountsAndLeavesOutWhatCannotBePut) {
  // The coefficient is 2, so 5 wood become 10 when the setting is on.
  const SceneObject mine = MinedByTheAxe(kLootMine);  // k = 2 / 10 * 10
  LootSettings on;
  on.CoefficientForMinesEnabled = true;
  const LootSettings off;
  struct Case {
    const LootSettings* settings;
    int32_t woodCount;
  };
  // Settings switched off and no settings at all behave alike: the static count of 5 is used
  // unscaled.
  for (const Case& c : {Case{&on, 10}, Case{&off, 5}, Case{nullptr, 5}}) {
    const MineLoot loot = MineLoot::Of(mine, *statics, c.settings);
    ASSERT_EQ(loot.Items().size(), 1u);  // stone 0 and the unknown type are left out
    EXPECT_EQ(static_cast<int32_t>(loot.Items()[0].Type()->Id), kLootWood);
    EXPECT_EQ(loot.Items()[0].Count(), c.woodCount);
  }
  // The type 60002 has no resource table, so the loot is empty even with the coefficient switched
  // on.
  SceneObject notAResource;
  notAResource.TypeId = static_cast<SceneObjectTypeId>(60002);
  EXPECT_TRUE(MineLoot::Of(notAResource, *statics, &on).Items().empty());
}

// A faulty table is reported once per mine type and entry, not at every stroke that asks for the
// loot; another instrument without a coefficient is a new entry.
TEST_F(LootPutTest, MineLootWarnsOfAFaultyTableOncePerTypeAndEntry) {
  // This mine type is used by no other test here, so nothing about it has been reported before the
  // first stroke.
  SceneObject mine = MinedByTheAxe(kLootFaultyMine);
  LootSettings on;
  on.CoefficientForMinesEnabled = true;
  test_support::LogCapture logs;
  for (int stroke = 0; stroke < 3; ++stroke) {
    const MineLoot loot = MineLoot::Of(mine, *statics, &on);
    // The missing coefficient does not stop the loot: the factor falls back to 1 and wood keeps
    // its 5.
    ASSERT_EQ(loot.Items().size(), 1u);
    EXPECT_EQ(loot.Items()[0].Count(), 5);
  }
  // Three strokes meet the same two faults; without the memory of what was reported there would be
  // 6 warnings.
  EXPECT_EQ(logs.CountStartingWith("Mine loot of "), 2u) << "the axe's coefficient, the stone";
  // The armour as an instrument has no coefficient either. It is a new entry, so it adds one
  // warning, and the second call below adds none, which makes 3.
  mine.ResourceInfo->MiningInfo->ChopsCountByTool->Add(kLootArmour, 1);
  (void)MineLoot::Of(mine, *statics, &on);
  (void)MineLoot::Of(mine, *statics, &on);
  EXPECT_EQ(logs.CountStartingWith("Mine loot of "), 3u);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "has no coefficient for instrument " + std::to_string(kLootArmour)));
}

}  // namespace
}  // namespace game
