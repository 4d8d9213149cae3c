// PvP chests and the thief's table: chests onto the table's store and open slots from the hero's
// own container only, the laid-out goods rearranged within the opened chest's size and taken only
// into the pockets without a swap, expired chests, forbidden transport slots and the carried-chest
// limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"
#include "support/served_static_data.h"

namespace game {
namespace {

const base::DateTime kChestNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Item types: stone 6, wood 3 and the PvP chest 20 (placed as 50100, whose ordinary form 50101
// keeps a storage of type 250020 with Regular 0-7). The thief's table 50030 keeps 250030:
// Regular 0-9, PvpChestStore 10-11, PvpChestOpen 12, Upgrade 13. The horse's 100000: Regular
// 0-3, TransportBackpack 4, HorsePvpChest 5-6. The raids allow 2 carried chests.
constexpr const char* kChestStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000}]},"ra":{"c":2},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}},)"
    R"({"i":20,"t":{"m":1},"v":{"e":60,"o":5},"e":50100}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":5}]},{"i":2,"r":[{"i":100,"s":0,"e":1}]},)"
    R"({"i":250020,"r":[{"i":0,"s":0,"e":8}]},)"
    R"({"i":250030,"r":[{"i":0,"s":0,"e":10},{"i":8,"s":10,"e":12},{"i":9,"s":12,"e":13},)"
    R"({"i":5,"s":13,"e":14}]},)"
    R"({"i":100000,"r":[{"i":0,"s":0,"e":4},{"i":200,"s":4,"e":5},{"i":205,"s":5,"e":7}]}]},)"
    R"("s":{"d":3,"s":[{"i":1,"x":{}},{"i":50100,"b":{"v":{"r":50101}}},)"
    R"({"i":50101,"st":{"t":250020}},{"i":50030,"st":{"t":250030},"b":{}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

std::string ChestItem(int32_t id) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) +
         R"(,"t":20,"s":{"c":1},"v":{"u":5,"w":)" +
         std::to_string(kChestNow.ToUnixTimeMilliseconds() + 3600000) + "}}";
}

// The table's storage 20: stone 5 at 0, a chest at 10 and, when `opened`, one at 12. The table
// is of type `table`.
std::string ChestScene(bool opened, int32_t table = 50030) {
  std::string slots = R"([{"i":0,"m":1},{"i":10,"m":2})";
  std::string items = R"("1":{"i":1,"t":6,"s":{"c":5}},)" + ChestItem(2);
  if (opened) {
    slots += R"(,{"i":12,"m":3})";
    items += "," + ChestItem(3);
  }
  return R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":50,"ic":{"i":3,"n":21,"g":{)"
         R"("20":{"i":20,"y":250030,"x":4,"t":)" +
         slots + R"(],"s":{)" + items +
         R"(}}}},"so":{"1":{"i":1,"t":1,"p":{"p":{"x":5.5,"y":5.5},"a":0},"x":{"i":7}},)"
         R"("2":{"i":2,"t":)" +
         std::to_string(table) + R"(,"p":{"p":{"x":6.5,"y":5.5},"a":0},"st":{"i":20},"b":{}}}}})";
}

// Pockets: chests at 0 and 1, stone 12 at 2; the horse's storage 1: wood 3 at 0, a chest at 5.
constexpr const char* kChestContainer =
    R"({"i":1,"n":3,"g":{"1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
    R"("s":{CHESTS,"3":{"i":3,"t":6,"s":{"c":12}}}},"2":{"i":2,"y":2,"x":1,"t":[],"s":{}}}})";

class PvpChestReactorsTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  PvpChestReactorsTest() {
    statics->Set(test::ReadStaticData(kChestStatics));
    Build(true);
  }

  void Build(bool opened, int32_t table = 50030) {
    data->HeroData =
        json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"xp":10,"b":{"hp":10}})");
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(ChestScene(opened, table));
    data->MapData = std::make_shared<UserMapData>();
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kChestNow);
    data->TransportData = json::FromJsonStr<std::shared_ptr<UserTransportData>>(
        R"({"t":[{"i":1,"t":1,"s":1,"o":{"f":{"i":7,"t":0},"h":1}}],"i":{"i":5,"n":2,"g":{)"
        R"("1":{"i":1,"y":100000,"x":3,"t":[{"i":0,"m":1},{"i":5,"m":2}],)"
        R"("s":{"1":{"i":1,"t":3,"s":{"c":3}},)" +
        ChestItem(2) + "}}}}}");
    data->NormalizationTime = kChestNow;
    std::string container = kChestContainer;
    container.replace(container.find("CHESTS"), 6, ChestItem(1) + "," + ChestItem(2));
    SetContainer(container);
  }

  std::string Outcome(const MoveRoute& route, std::optional<int32_t> count = std::nullopt) {
    try {
      ItemMover(route, count, nullptr)
          .Validate(static_cast<const ISharedModelReadonly&>(model), kChestNow);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
    return "ok";
  }

  const std::string chest = ToString(static_cast<InventoryItemTypeId>(20));
};

TEST_F(PvpChestReactorsTest, ChestsComeOntoTheTableFromTheHerosOwnContainerOneAtATime) {
  EXPECT_EQ(Outcome({1, 1, 0, 3, 20, 11}), "ok");
  EXPECT_EQ(Outcome({5, 1, 5, 3, 20, 11}),
            "115 Couldn't move to thief's table from [ 5 ] container and [ HorsePvpChest ] slot: "
            "expected [ 1 ] user's inventory.");
  EXPECT_EQ(Outcome({1, 1, 2, 3, 20, 11}, 2),
            "115 Couldn't move [ 2 ] items to thief's table: expected 1.");
  EXPECT_EQ(Outcome({1, 1, 2, 3, 20, 11}, 1),
            "115 Couldn't move [ Stone ] to thief's table: it is not a pvp chest.");
  EXPECT_EQ(Outcome({3, 20, 10, 3, 20, 12}),
            "115 Couldn't move to thief's table: target slot [ PvpChestOpen ] contains [ " + chest +
                " ], but should be empty.");
  EXPECT_EQ(Outcome({1, 1, 2, 3, 20, 13}, 1), "110 Cannot put the item to workstation.")
      << "the table's upgrade slots follow the bench's rule";

  Build(false);
  EXPECT_EQ(Outcome({3, 20, 10, 3, 20, 12}), "ok") << "from the store onto the free open slot";
  EXPECT_EQ(Outcome({5, 1, 5, 3, 20, 12}),
            "115 Couldn't move to thief's table from [ 5 ] container and [ HorsePvpChest ] slot: "
            "expected either [ 1 ] user's inventory or [ PvpChestStore ] slot.");
}

// The table's next level is a table while the static data links the two levels: each new static
// data decides again, an answer of the one before is not given for it.
TEST_F(PvpChestReactorsTest, ATablesNextLevelIsATableWhileTheStaticDataLinksThem) {
  const auto levels = [](bool linked) {
    std::string text = kChestStatics;
    const std::string table = R"({"i":50030,"st":{"t":250030},"b":{}})";
    text.replace(text.find(table), table.size(),
                 linked ? R"({"i":50030,"st":{"t":250030},"b":{},"nl":50031},)"
                          R"({"i":50031,"st":{"t":250030},"b":{},"pl":50030})"
                        : R"({"i":50030,"st":{"t":250030},"b":{}},)"
                          R"({"i":50031,"st":{"t":250030},"b":{}})");
    return test::ReadStaticData(text);
  };
  Build(true, 50031);
  // Stone out of the pockets into a free Regular slot of the object's storage.
  const MoveRoute stone{1, 1, 2, 3, 20, 1};
  const std::string refused =
      "0 Couldn't move items in thief's table: expected movement within same storage, but got: "
      "[ 1 | 1 ] → [ 3 | 20 ].";
  const auto linked = levels(true);
  statics->Set(linked);
  EXPECT_EQ(Outcome(stone, 1), refused);
  // The linked data still lives, yet the service gives another.
  statics->Set(levels(false));
  EXPECT_EQ(Outcome(stone, 1), "ok");
  EXPECT_EQ(Outcome(stone, 1), "ok");
  statics->Set(linked);
  EXPECT_EQ(Outcome(stone, 1), refused);
  statics->Set(levels(false));
  EXPECT_EQ(Outcome(stone, 1), "ok");
}

TEST_F(PvpChestReactorsTest, TheOpenedChestsGoodsStayWithinItsSizeAndLeaveOnlyForThePockets) {
  EXPECT_EQ(Outcome({3, 20, 0, 3, 20, 7}), "ok");
  EXPECT_EQ(Outcome({3, 20, 0, 3, 20, 8}),
            "0 Couldn't move items in thief's table: expected index in range [ 0 - 8 ], but got: "
            "[ 8 ].");
  EXPECT_EQ(Outcome({1, 1, 2, 3, 20, 3}, 1),
            "0 Couldn't move items in thief's table: expected movement within same storage, but "
            "got: [ 1 | 1 ] → [ 3 | 20 ].");
  EXPECT_EQ(Outcome({3, 20, 0, 1, 1, 3}), "ok");
  EXPECT_EQ(Outcome({3, 20, 0, 5, 1, 1}),
            "0 Couldn't move from thief's table: only movement to player's inventory Regular "
            "slots is available.");
  EXPECT_EQ(Outcome({3, 20, 0, 1, 1, 0}),
            "0 Couldn't move from thief's table: expected movement without swap, but got: [ Stone "
            "| 5 ] → [ " +
                chest + " | 1 ].");
  EXPECT_EQ(Outcome({3, 20, 12, 1, 1, 3}),
            "115 Couldn't move PvP-chest from thief's table to player's inventory.");

  Build(false);
  EXPECT_EQ(Outcome({3, 20, 0, 3, 20, 7}),
            "0 Couldn't move items in thief's table: expected that there will be opened chest in "
            "PvpChestOpen slot.");
}

TEST_F(PvpChestReactorsTest, ChestsOnTheHorseLieInItsChestSlotsAndComeOffUpToTheLimit) {
  EXPECT_EQ(Outcome({1, 1, 0, 5, 1, 1}), "115 Couldn't move pvp chest [ " + chest +
                                             " ] to not HorsePvpChest slot in transport.");
  EXPECT_EQ(Outcome({5, 1, 5, 1, 1, 3}),
            "116 Couldn't move [ " + chest + " ]: hero already has [ 2 ].");
  EXPECT_EQ(Outcome({5, 1, 5, 5, 1, 6}), "ok");
  // One chest off the hero leaves room for the horse's.
  Container().Storages[1]->Items[1]->PvpChest.reset();
  EXPECT_EQ(Outcome({5, 1, 5, 1, 1, 3}), "ok");
}

TEST_F(PvpChestReactorsTest, AnExpiredChestMovesNowhere) {
  Container().Storages[1]->Items[1]->PvpChest->WillExpireAt =
      kChestNow - base::TimeSpan::FromMilliseconds(1);
  EXPECT_EQ(Outcome({1, 1, 0, 1, 1, 3}),
            "117 Couldn't move pvp chest [ " + chest + " ]: it is expired.");
  Container().Storages[1]->Items[1]->PvpChest->WillExpireAt =
      kChestNow + base::TimeSpan::FromMilliseconds(1);
  EXPECT_EQ(Outcome({1, 1, 0, 1, 1, 3}), "ok");
}

// Each link from the opened chest to the Regular range of its ordinary form's storage: a missing
// link refuses a move within the table rather than guessing the chest's size.
TEST_F(PvpChestReactorsTest, ABrokenLinkToTheOpenedChestsSizeRefusesMovesWithinTheTable) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"no PvP form", R"({"i":50100,"b":{"v":{"r":50101}}})", R"({"i":50100,"b":{}})"},
      {"no ordinary form", R"({"i":50100,"b":{"v":{"r":50101}}})",
       R"({"i":50100,"b":{"v":{"r":50199}}})"},
      {"no storage", R"({"i":50101,"st":{"t":250020}})", R"({"i":50101})"},
      {"no storage type", R"({"i":50101,"st":{"t":250020}})", R"({"i":50101,"st":{"t":250099}})"},
      {"no Regular range", R"({"i":250020,"r":[{"i":0,"s":0,"e":8}]})",
       R"({"i":250020,"r":[{"i":100,"s":0,"e":8}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = kChestStatics;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    statics->Set(test::ReadStaticData(text));
    EXPECT_EQ(Outcome({3, 20, 0, 3, 20, 7}),
              "0 Couldn't move items in thief's table: the opened chest's storage type was not "
              "found.");
  }
  statics->Set(test::ReadStaticData(kChestStatics));
  EXPECT_EQ(Outcome({3, 20, 0, 3, 20, 7}), "ok");
}

}  // namespace
}  // namespace game
