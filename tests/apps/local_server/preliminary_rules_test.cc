#include "apps/local_server/preliminary_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "apps/local_server/faction_records.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "game/models/common/stateful_random.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kItemRulesAccount = 7;
constexpr int64_t kItemRulesSignIn = 1'800'000'000'000;
// The player's storages in its container 1, and the chest's in the sector's container 3.
constexpr int32_t kItemRulesPockets = 1;
constexpr int32_t kItemRulesEquipment = 2;
constexpr int32_t kItemRulesBag = 3;

PlayerState ItemRulesState() {
  PlayerState state = NewPlayerState(kItemRulesAccount, kItemRulesSignIn);
  AdvanceTo(state, kItemRulesAccount, kItemRulesSignIn);
  return state;
}

std::string MoveAction(int32_t fromContainer, int32_t fromStorage, int32_t fromIndex,
                       int32_t toContainer, int32_t toStorage, int32_t toIndex,
                       const std::string& count = "") {
  std::string text = R"({"i":1,"t":)" + std::to_string(kItemRulesSignIn) + R"(,"v":{"o":)" +
                     std::to_string(fromContainer) + R"(,"s":)" + std::to_string(fromStorage) +
                     R"(,"d":)" + std::to_string(fromIndex) + R"(,"k":)" +
                     std::to_string(toContainer) + R"(,"r":)" + std::to_string(toStorage) +
                     R"(,"n":)" + std::to_string(toIndex);
  if (!count.empty()) text += R"(,"c":)" + count;
  return text + "}}";
}

std::string UseAction(int32_t storage, int32_t index, int32_t count) {
  return R"({"i":1,"t":)" + std::to_string(kItemRulesSignIn) + R"(,"x":{"t":1,"s":)" +
         std::to_string(storage) + R"(,"o":)" + std::to_string(index) + R"(,"c":)" +
         std::to_string(count) + "}}";
}

ItemStorage& PlayerStorage(PlayerState& state, int32_t id) {
  return *state.Inventory.Inventory.Find(id);
}

// "type x count" of the slot, "-" for an empty one.
std::string SlotText(PlayerState& state, int32_t container, int32_t storage, int32_t index) {
  const Item* item = FindContainer(state, container)->Find(storage)->At(index);
  return item ? std::to_string(item->TypeId) + " x" + std::to_string(item->Count()) : "-";
}

int32_t ChestStorage(PlayerState& state) {
  for (const auto& [id, object] : state.Scenes.Sector.Objects) {
    if (object.Building && object.Building->Chest) return object.Storage->StorageId;
  }
  return 0;
}

TEST(PreliminaryRulesTest, MovesStackSplitAndSwapWithinTheStackLimits) {
  using namespace item_types;
  const std::string wood = std::to_string(kPineLog);
  struct Case {
    std::string name;
    std::string action;
    // The slots after the move: (container, storage, index) -> text.
    std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> slots;
  };
  const std::vector<Case> cases = {
      {"a split onto a free slot",
       MoveAction(1, kItemRulesPockets, 0, 1, kItemRulesBag, 11, "17"),
       {{1, kItemRulesPockets, 0, wood + " x18"}, {1, kItemRulesBag, 11, wood + " x17"}}},
      {"a whole stack onto a stack of its type",
       MoveAction(1, kItemRulesBag, 0, 1, kItemRulesPockets, 0),
       {{1, kItemRulesPockets, 0, wood + " x49"}, {1, kItemRulesBag, 0, "-"}}},
      {"more than the room left",
       MoveAction(1, kItemRulesPockets, 0, 1, kItemRulesBag, 0, "30"),
       {{1, kItemRulesPockets, 0, wood + " x5"}, {1, kItemRulesBag, 0, wood + " x44"}}},
      {"two types swap",
       MoveAction(1, kItemRulesBag, 0, 1, kItemRulesBag, 1),
       {{1, kItemRulesBag, 0, std::to_string(kStone) + " x5"},
        {1, kItemRulesBag, 1, wood + " x14"}}},
      {"the spare axe swaps with the one held",
       MoveAction(1, kItemRulesBag, 5, 1, kItemRulesEquipment, 6),
       {{1, kItemRulesBag, 5, std::to_string(kStoneAxe) + " x1"},
        {1, kItemRulesEquipment, 6, std::to_string(kStoneAxe) + " x1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = ItemRulesState();
    const int32_t bagNext = PlayerStorage(state, kItemRulesBag).NextItemId;
    ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{c.action}));
    for (const auto& [container, storage, index, text] : c.slots) {
      EXPECT_EQ(SlotText(state, container, storage, index), text)
          << container << "/" << storage << "/" << index;
    }
    if (c.name == "a split onto a free slot") {
      EXPECT_EQ(PlayerStorage(state, kItemRulesBag).At(11)->Id, bagNext);
    }
  }

  // The worn axe keeps its durability through the swap.
  PlayerState state = ItemRulesState();
  ApplyInventoryPreliminaryAction(
      state, kItemRulesAccount,
      RawJson{MoveAction(1, kItemRulesBag, 5, 1, kItemRulesEquipment, 6)});
  EXPECT_EQ(PlayerStorage(state, kItemRulesBag).At(5)->Equipment->Durability, 30);
  EXPECT_EQ(PlayerStorage(state, kItemRulesEquipment).At(6)->Equipment->Durability, 40);
}

TEST(PreliminaryRulesTest, AMoveTheRulesRefuseChangesNothing) {
  struct Case {
    std::string name;
    std::function<std::string(PlayerState&)> action;
    std::function<void(PlayerState&)> prepare;
    int32_t code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no units", [](PlayerState&) { return MoveAction(1, 1, 0, 1, 3, 11, "0"); }, nullptr, 106,
       "Cannot move item: count must be positive."},
      {"a dead hero", [](PlayerState&) { return MoveAction(1, 1, 0, 1, 3, 11); },
       [](PlayerState& state) { state.Hero.BattleParameters.IsDead = true; }, 351,
       "Cannot move item: hero is dead."},
      // In a scene the storages' owners are looked for first.
      {"an unknown container", [](PlayerState&) { return MoveAction(9, 1, 0, 1, 3, 11); }, nullptr,
       171, "Storage owner was not found. [ InventoryId: 9, StorageId: 1 ]"},
      {"an unknown storage", [](PlayerState&) { return MoveAction(1, 42, 0, 1, 3, 11); }, nullptr,
       0, "Storage with id '42' was not found."},
      {"an empty source", [](PlayerState&) { return MoveAction(1, 1, 11, 1, 3, 11); }, nullptr, 0,
       "Item was not found. [ InventoryId: 1, StorageId: 1, Index: 11 ]"},
      {"the same slot", [](PlayerState&) { return MoveAction(1, 1, 0, 1, 1, 0); }, nullptr, 110,
       "Cannot move to the same slot."},
      {"a slot outside every range", [](PlayerState&) { return MoveAction(1, 1, 0, 1, 1, 12); },
       nullptr, 110, "Range with index '12' was not found."},
      {"a cap into the weapon slot", [](PlayerState&) { return MoveAction(1, 3, 6, 1, 2, 6); },
       nullptr, 110, "Cannot put 150001 to slot Weapon."},
      {"a busy player", [](PlayerState&) { return MoveAction(1, 1, 0, 1, 3, 11); },
       [](PlayerState& state) {
         for (auto& [id, object] : state.Scenes.Sector.Objects) {
           if (!object.Player) continue;
           object.State.Current = ObjectState{};
           object.State.Current.Mount = MountPart{1};
         }
       },
       3, "Invalid object state: must be nothing."},
      // The chest's 53 logs do not fit a pocket's slot (50), so they cannot swap with the stone.
      {"a stack above the other storage's limit",
       [](PlayerState& state) { return MoveAction(3, ChestStorage(state), 0, 1, 1, 1); },
       [](PlayerState& state) { state.Scenes.Sector.PlayerOf(kItemRulesAccount)->At.At.X = 15; },
       110,
       "Item cannot be moved. \n From: [ Item: 3 x 53, Index: 0, Storage: 250000 ] \n To: [ Item: "
       "6 "
       "x 12, Index: 1, Storage: 1 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = ItemRulesState();
    if (c.prepare) c.prepare(state);
    const std::string before = json::ToJsonStr(state);
    try {
      ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{c.action(state)});
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

TEST(PreliminaryRulesTest, FoodRestoresTheHeroAndLeavesItsResidue) {
  PlayerState state = ItemRulesState();
  const double health = state.Hero.BattleParameters.Health;
  // Two cheeses: 8 health and 20 hunger each.
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                              RawJson{UseAction(kItemRulesPockets, 3, 2)}));
  EXPECT_DOUBLE_EQ(state.Hero.BattleParameters.Health, std::min(health + 16, 120.0));
  EXPECT_DOUBLE_EQ(state.Hero.Hunger, 100);
  EXPECT_EQ(SlotText(state, 1, kItemRulesPockets, 3), "50001 x1");

  // A full waterskin gives 25 thirst and its empty skin to the first free pocket.
  const double thirst = state.Hero.Thirst;
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                              RawJson{UseAction(kItemRulesPockets, 4, 1)}));
  EXPECT_DOUBLE_EQ(state.Hero.Thirst, std::min(thirst + 25, 100.0));
  EXPECT_EQ(SlotText(state, 1, kItemRulesPockets, 4), "50003 x1");
  EXPECT_EQ(SlotText(state, 1, kItemRulesPockets, 6), "23 x1");

  struct Refusal {
    std::string action;
    int32_t code;
    std::string message;
  };
  for (const Refusal& r : std::vector<Refusal>{
           {UseAction(kItemRulesPockets, 3, 5), 106,
            "Item cannot be applied: invalid count was specified. [ Having: 1, Requested: 5 ]"},
           {UseAction(kItemRulesPockets, 1, 1), 107,
            "Item cannot be applied: applier for '6' was not found."},
       }) {
    SCOPED_TRACE(r.message);
    try {
      ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{r.action});
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), r.code);
      EXPECT_EQ(std::string(fault.what()), r.message);
    }
  }
  // A record of another kind is not the inventory's.
  EXPECT_FALSE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                               RawJson{R"({"i":1,"t":0,"o":{}})"}));
}

// The new player's bag holds two Defenders' medals (slot 16) and two of their notes (slot 17).
TEST(PreliminaryRulesTest, FactionItemsRaiseTheirFactionAndAreUsedUp) {
  using namespace item_types;
  PlayerState state = ItemRulesState();
  ASSERT_TRUE(state.Factions && state.Random);
  const auto achievement = [&state](int32_t type) -> const FactionAchievementRecord& {
    for (const FactionAchievementRecord& held : state.Factions->All[0].Achievements) {
      if (held.TypeId == type) return held;
    }
    throw std::logic_error("no achievement " + std::to_string(type));
  };
  // Both medals at once: their points count once, the medals achievement counts two.
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                              RawJson{UseAction(kItemRulesBag, 16, 2)}));
  EXPECT_EQ(SlotText(state, 1, kItemRulesBag, 16), "-");
  const FactionRecord& defenders = state.Factions->All[0];
  EXPECT_EQ(defenders.Reputation, 40);
  EXPECT_EQ(defenders.Title, 101);
  EXPECT_EQ(defenders.Stars, 2);
  EXPECT_EQ(achievement(1002).UseMedals->Count, 2);
  EXPECT_EQ(achievement(1002).Level, 2);

  // A note: the note the client's generator draws becomes known, and the notes achievement counts.
  game::StatefulRandom client =
      *json::FromJsonStr<game::StatefulRandom>(json::ToJsonStr(*state.Random));
  const int32_t note = client.Next(0, 3);
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                              RawJson{UseAction(kItemRulesBag, 17, 1)}));
  EXPECT_EQ(SlotText(state, 1, kItemRulesBag, 17), std::to_string(kDefendersNote) + " x1");
  EXPECT_EQ(json::ToJsonStr(state.Factions->Notes),
            R"({"i":[{"t":2,"a":[)" + std::to_string(note) + "]}]}");
  EXPECT_EQ(json::ToJsonStr(*state.Random), json::ToJsonStr(client));
  EXPECT_EQ(achievement(1001).CollectNotes->Count, 1);
  EXPECT_EQ(achievement(1001).Level, 1);

  // Without the medal's faction the use is refused and the medal stays.
  state.Factions->All.erase(state.Factions->All.begin());
  state.Inventory.Inventory.Find(kItemRulesBag)
      ->Add(16, Rows().Inventory.Item(kDefendersMedal)->New(1));
  const std::string before = json::ToJsonStr(state);
  try {
    ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                    RawJson{UseAction(kItemRulesBag, 16, 1)});
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "Couldn't find [ Defenders ] faction. There are only [ Wizards, Rogues ].");
  }
  EXPECT_EQ(json::ToJsonStr(state), before);
}

TEST(PreliminaryRulesTest, MiningTakesThePowerOfTheWornestAxeAndTheEventWearsItAndTiresTheHero) {
  PlayerState state = ItemRulesState();
  const std::string mine = R"({"i":1,"t":)" + std::to_string(kItemRulesSignIn) +
                           R"(,"m":{"i":9,"p":{"p":{"x":29,"y":10},"a":0}}})";
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{mine}));
  const SceneObject& player = *state.Scenes.Sector.Find(1);
  ASSERT_TRUE(player.State.Current.Mining);
  // The equipped axe (durability 30) before the spare one in the backpack; 1 chop an axe stroke.
  EXPECT_EQ(player.State.Current.Mining->InstrumentStorageId, kItemRulesEquipment);
  EXPECT_EQ(player.State.Current.Mining->Power, 1);
  EXPECT_EQ(player.State.Next->FromTime, kItemRulesSignIn + 2000);  // level 2's collect time
  EXPECT_EQ(player.At.At.X, 29);

  const double hunger = state.Hero.Hunger;
  AdvanceTo(state, kItemRulesAccount, kItemRulesSignIn + 2000);
  EXPECT_EQ(state.Scenes.Sector.Find(9)->Resource->Mining->ChopsRemains, 4);
  EXPECT_EQ(PlayerStorage(state, kItemRulesEquipment).At(6)->Equipment->Durability, 29);
  EXPECT_DOUBLE_EQ(state.Hero.Hunger, hunger - 1);

  // Without an axe the tree cannot be mined; a busy resource or a rush neither.
  PlayerState bare = ItemRulesState();
  PlayerStorage(bare, kItemRulesEquipment).Take(6);
  PlayerStorage(bare, kItemRulesBag).Take(5);
  try {
    ApplyInventoryPreliminaryAction(bare, kItemRulesAccount, RawJson{mine});
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(fault.Code(), 159);
    EXPECT_EQ(std::string(fault.what()),
              "Player does not have instrument neither equipped nor in inventory.");
  }
  // An axe worn below 0 in the record is broken, as one of durability 0: it gives no stroke.
  PlayerState worn = ItemRulesState();
  PlayerStorage(worn, kItemRulesEquipment).At(6)->Equipment->Durability = -3;
  try {
    ApplyInventoryPreliminaryAction(worn, kItemRulesAccount, RawJson{mine});
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(fault.Code(), 3);
    EXPECT_EQ(worn.Scenes.Sector.Find(9)->Resource->Mining->ChopsRemains, 5);
  }
  const std::string rush =
      R"({"i":1,"t":)" + std::to_string(kItemRulesSignIn) + R"(,"m":{"i":10}})";
  try {
    ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{rush});
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Cannot mine: '250003' is not mine.");
  }
}

std::string CollectAction(int32_t objectId, int64_t time = kItemRulesSignIn) {
  return R"({"i":1,"t":)" + std::to_string(time) + R"(,"c":{"i":)" + std::to_string(objectId) +
         R"(,"p":{"p":{"x":31,"y":12},"a":0}}})";
}

std::string FormAction(const char* kind, int32_t typeId) {
  return R"({"i":1,"t":)" + std::to_string(kItemRulesSignIn) + R"(,")" + kind + R"(":{"t":)" +
         std::to_string(typeId) + "}}";
}

ItemStorage& SectorFurniture(PlayerState& state) {
  for (auto& [id, storage] : state.Scenes.Sector.Inventory.Storages) {
    if (storage.TypeId == storage_types::kFurniture) return storage;
  }
  throw std::logic_error("no furniture storage");
}

TEST(PreliminaryRulesTest, ACollectEndsAfterItsTimeWithTheLootOnTheBeltAndTheResourceGone) {
  PlayerState state = ItemRulesState();
  ASSERT_TRUE(
      ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{CollectAction(10)}));
  const SceneObject& player = *state.Scenes.Sector.Find(1);
  ASSERT_TRUE(player.State.Current.Collect);
  EXPECT_EQ(player.State.Current.Collect->TargetId, 10);
  EXPECT_EQ(player.State.Next->FromTime, kItemRulesSignIn + 2000);
  EXPECT_EQ(player.At.At.X, 31);
  EXPECT_EQ(SlotText(state, 1, kItemRulesPockets, 0), "3 x35") << "nothing before the end";

  const double experience = state.Hero.Experience;
  const double hunger = state.Hero.Hunger;
  AdvanceTo(state, kItemRulesAccount, kItemRulesSignIn + 2000);
  // The empty belt slot takes the wood before the pockets, as a put into slots of a type does.
  EXPECT_EQ(SlotText(state, 1, kItemRulesEquipment, 7), "3 x2");
  EXPECT_EQ(SlotText(state, 1, kItemRulesPockets, 0), "3 x35");
  EXPECT_FALSE(state.Scenes.Sector.Find(10));
  EXPECT_TRUE(state.Scenes.Sector.Find(1)->State.Current.IsNothing());
  EXPECT_DOUBLE_EQ(state.Hero.Experience, experience + 1);
  EXPECT_DOUBLE_EQ(state.Hero.Hunger, hunger - 1);

  // The campfire goes back into the sector's furniture storage as its item.
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kItemRulesAccount,
                                              RawJson{CollectAction(16, kItemRulesSignIn + 2000)}));
  AdvanceTo(state, kItemRulesAccount, kItemRulesSignIn + 4000);
  EXPECT_FALSE(state.Scenes.Sector.Find(16));
  const Item* campfire = SectorFurniture(state).At(1);
  ASSERT_TRUE(campfire);
  EXPECT_EQ(campfire->TypeId, item_types::kCampfire);
}

TEST(PreliminaryRulesTest, ACollectTheRulesRefuseChangesNothing) {
  struct Case {
    std::string name;
    std::function<void(PlayerState&)> prepare;
    int32_t objectId;
    int32_t code;
    std::string message;
  };
  const auto fillPocketsAndBag = [](PlayerState& state) {
    for (int32_t storage : {kItemRulesPockets, kItemRulesBag}) {
      ItemStorage& held = PlayerStorage(state, storage);
      for (int32_t index = 0; index < 24; ++index) {
        if (!held.At(index)) held.Add(index, Rows().Inventory.Item(item_types::kCap)->New(1));
      }
      for (auto& [id, item] : held.Items) {
        if (item.TypeId == item_types::kPineLog) item.Stack->Count = 50;
      }
    }
    // The belt slots take any item as well.
    ItemStorage& equipment = PlayerStorage(state, kItemRulesEquipment);
    for (int32_t index : {7, 8}) {
      if (!equipment.At(index))
        equipment.Add(index, Rows().Inventory.Item(item_types::kCap)->New(1));
    }
  };
  const std::vector<Case> cases = {
      {"riding", [](PlayerState& state) { state.Transports.MountedTransportId = 1; }, 10, 0,
       "Invalid transport state: must be dismounted."},
      {"busy",
       [](PlayerState& state) { state.Scenes.Sector.Find(1)->State.Next = NextObjectState{}; }, 10,
       3, "Invalid object state: must be without next."},
      {"a chest", nullptr, 3, 113, "Cannot collect: collector for '400003' was not found."},
      {"a tree to mine", nullptr, 9, 113, "Cannot collect: collector for '250001' was not found."},
      {"no such object", nullptr, 99, 171, "Object with '99' was not found."},
      {"no room for the loot", fillPocketsAndBag, 10, 109,
       "Cannot collect resources: no free space found."},
      {"no furniture slot",
       [](PlayerState& state) {
         ItemStorage& furniture = SectorFurniture(state);
         for (int32_t index = 0; index < 20; ++index) {
           if (!furniture.At(index))
             furniture.Add(index, Rows().Inventory.Item(item_types::kCampfire)->New(1));
         }
       },
       16, 109, "Cannot collect: no free slots found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = ItemRulesState();
    if (c.prepare) c.prepare(state);
    const std::string before = json::ToJsonStr(state);
    try {
      ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{CollectAction(c.objectId)});
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

TEST(PreliminaryRulesTest, AnOpenFormTakesThePlayerOutOfItsSceneUntilTheLastOneCloses) {
  PlayerState state = ItemRulesState();
  ASSERT_TRUE(state.CurrentScene(kItemRulesAccount));
  for (const char* kind : {"of", "of", "cf"}) {
    ASSERT_TRUE(
        ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{FormAction(kind, 1)}));
  }
  EXPECT_EQ(*state.OpenedForms.Forms, std::vector<int32_t>{1});
  EXPECT_FALSE(state.CurrentScene(kItemRulesAccount));
  ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{FormAction("cf", 1)});
  EXPECT_TRUE(state.CurrentScene(kItemRulesAccount));
  try {
    ApplyInventoryPreliminaryAction(state, kItemRulesAccount, RawJson{FormAction("cf", 1)});
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(fault.Code(), 0);
    EXPECT_EQ(std::string(fault.what()), "Couldn't find opened KittyPlay form.");
  }
}

}  // namespace
}  // namespace local_server
