// The stand-in's rules of a move by where its ends lie: reach in the sector, backpacks, the
// bench, the treasure and the horse, over a new player's world.
#include "apps/local_server/move_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kMoveRulesAccount = 7;
constexpr int64_t kMoveRulesSignIn = 1'800'000'000'000;
// Container ids and storage ids are separate number spaces: 3 is both the bag among the player's
// storages and the sector among the containers. An address means something only as container,
// storage and slot together.
constexpr int32_t kMoveRulesPlayerContainer = 1;
constexpr int32_t kMoveRulesPockets = 1;
constexpr int32_t kMoveRulesEquipment = 2;
constexpr int32_t kMoveRulesBag = 3;
constexpr int32_t kMoveRulesSector = 3;
constexpr int32_t kMoveRulesTransports = 2;
// Object types of the sector.
constexpr int32_t kMoveRulesBench = 50001;
constexpr int32_t kMoveRulesChest = 400003;
constexpr int32_t kMoveRulesTreasure = 100006;
constexpr int32_t kMoveRulesStrongbox = 100008;  // locked: two basic keys

// Builds a fresh state at the sign-in time, which is also the default time of the moves below. The
// cases change their state freely, so a new one is built for each of them.
PlayerState MoveRulesState() {
  PlayerState state = NewPlayerState(kMoveRulesAccount, kMoveRulesSignIn);
  AdvanceTo(state, kMoveRulesAccount, kMoveRulesSignIn);
  return state;
}

// Names one slot. The tests fill it by position, so the field order container, storage, index must
// stay as it is.
struct MoveRulesAddress {
  int32_t container = 0;
  int32_t storage = 0;
  int32_t index = 0;
};

// Writes a move as the JSON text the preliminary rules read: o, s and d are the source's
// container, storage and slot, k, r and n the target's. One wood from pocket 0 to pocket 6 gives
// {"i":1,"t":1800000000000,"v":{"o":1,"s":1,"d":0,"k":1,"r":1,"n":6,"c":1}}.
std::string MoveRulesAction(const MoveRulesAddress& from, const MoveRulesAddress& to,
                            std::optional<int32_t> count = std::nullopt,
                            std::optional<Position> playerAt = std::nullopt,
                            int64_t at = kMoveRulesSignIn) {
  std::string text = R"({"i":1,"t":)" + std::to_string(at) + R"(,"v":{"o":)" +
                     std::to_string(from.container) + R"(,"s":)" + std::to_string(from.storage) +
                     R"(,"d":)" + std::to_string(from.index) + R"(,"k":)" +
                     std::to_string(to.container) + R"(,"r":)" + std::to_string(to.storage) +
                     R"(,"n":)" + std::to_string(to.index);
  // Without a count the key is left out altogether, and the whole stack moves, as the strongbox
  // case with its two keys shows.
  if (count) text += R"(,"c":)" + std::to_string(*count);
  // The place is optional too. Its text closes its own two braces, so the final pair still closes
  // the values and the action.
  if (playerAt) {
    text += R"(,"l":{"p":{"x":)" + std::to_string(playerAt->X) + R"(,"y":)" +
            std::to_string(playerAt->Y) + R"(},"a":0})";
  }
  return text + "}}";
}

// Returns the first object of the type by reference, so a change through it lands in the given
// state. A missing type throws, which ends the test with a named cause instead of a bad reference.
SceneObject& MoveRulesObject(PlayerState& state, int32_t typeId) {
  for (auto& [id, object] : state.Scenes.Sector.Objects) {
    if (object.TypeId == typeId) return object;
  }
  throw std::runtime_error("no object of type " + std::to_string(typeId));
}

// Requires that the account's player is in the sector, since the result is dereferenced unchecked.
SceneObject& MoveRulesPlayer(PlayerState& state) {
  return *state.Scenes.Sector.PlayerOf(kMoveRulesAccount);
}

// The slot of the object's storage in the sector's container.
MoveRulesAddress MoveRulesSlotOf(PlayerState& state, int32_t typeId, int32_t index) {
  // The storage id is looked up in the state and not written as a constant, so the object must
  // exist there and have a storage.
  return {kMoveRulesSector, MoveRulesObject(state, typeId).Storage->StorageId, index};
}

// Stands the player one cell left of the object.
void MoveRulesStandBeside(PlayerState& state, int32_t typeId) {
  // Writes the place straight into the state, so the move that follows can reach the object
  // without carrying a place of its own.
  const Position at = MoveRulesObject(state, typeId).At.At;
  MoveRulesPlayer(state).At.At = Position{at.X - 2, at.Y};
}

// Gives a slot as text for comparison: "3 x5" for five units of type 3, "-" for an empty slot and
// "no storage" when the container has no such storage. The container itself must exist.
std::string MoveRulesSlotText(PlayerState& state, const MoveRulesAddress& address) {
  const ItemStorage* storage = FindContainer(state, address.container)->Find(address.storage);
  if (!storage) return "no storage";
  const Item* item = storage->At(address.index);
  return item ? std::to_string(item->TypeId) + " x" + std::to_string(item->Count()) : "-";
}

// The first transport is the horse the cases use, so the state must hold at least one.
int32_t MoveRulesHorseStorage(PlayerState& state) {
  return state.Transports.Transports.front().StorageId;
}

// Each case prepares a new state, attempts one move, and expects a fault with an exact code and
// text and a state left as it was before the attempt.
TEST(MoveRulesTest, RefusedMovesChangeNothingAndSayWhy) {
  // The player's starting things that the cases rely on: wood (type 3) in pocket 0, stone (type 6)
  // in pocket 1, nothing in pocket 6, and a stack of two keys of type 400000 in the bag's slot 9.
  const MoveRulesAddress pocketsWood{kMoveRulesPlayerContainer, kMoveRulesPockets, 0};
  const MoveRulesAddress pocketsStone{kMoveRulesPlayerContainer, kMoveRulesPockets, 1};
  const MoveRulesAddress freePocket{kMoveRulesPlayerContainer, kMoveRulesPockets, 6};
  const MoveRulesAddress wornBackpack{kMoveRulesPlayerContainer, kMoveRulesEquipment, 0};
  const MoveRulesAddress key{kMoveRulesPlayerContainer, kMoveRulesBag, 9};
  // A filled backpack is refused for its contents, so the bag is emptied first to let the case
  // below meet the fault about its target. Slots and items are separate fields and both are
  // cleared.
  const auto emptyBag = [](PlayerState& state) {
    ItemStorage& bag = *state.Inventory.Inventory.Find(kMoveRulesBag);
    bag.Slots.clear();
    bag.Items = base::Dictionary<int32_t, Item>{};
  };
  // The expected text takes the name from the same lookup by type, so a renamed object does not
  // break the case.
  const std::string treasureName = ObjectTypeName(kMoveRulesTreasure);
  struct Case {
    std::string name;
    // May be null when the starting state will do; the loop checks before calling it.
    std::function<void(PlayerState&)> prepare;
    // A function and not a ready text, because storage ids are known only from the prepared state.
    std::function<std::string(PlayerState&)> action;
    int32_t code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a chest six cells away", nullptr,
       [&](PlayerState& s) {
         // The player stays where a new state puts it, which is the distance of 6 in the message.
         // The same slot accepts wood in the next test, once the move brings the player nearer.
         return MoveRulesAction(pocketsWood, MoveRulesSlotOf(s, kMoveRulesChest, 5));
       },
       150, "Object is too far. Distance: 6."},
      {"a storage of a scene the player is not in", nullptr,
       [&](PlayerState& s) {
         // The id 103 in the message is that of the first PvE scene's own container. The container
         // exists, but the player stands in the sector.
         return MoveRulesAction(pocketsWood, {s.Scenes.PveScenes.front().Inventory.Id, 1, 0});
       },
       171, "Storage owner was not found. [ InventoryId: 103, StorageId: 1 ]"},
      {"a container nobody holds", nullptr,
       [&](PlayerState&) {
         return MoveRulesAction(pocketsWood, {9, 1, 0});
       },
       171, "Storage owner was not found. [ InventoryId: 9, StorageId: 1 ]"},
      {"a backpack with its contents", nullptr,
       [&](PlayerState&) { return MoveRulesAction(wornBackpack, freePocket); }, 111,
       "Backpack is not empty."},
      {"a backpack into its own storage", emptyBag,
       [&](PlayerState&) {
         // The worn backpack's contents are storage 3, so this target lies inside the very item
         // being moved.
         return MoveRulesAction(wornBackpack, {kMoveRulesPlayerContainer, kMoveRulesBag, 0});
       },
       110, "Cannot move backpack to itself."},
      {"a bench without a recipe",
       [](PlayerState& s) {
         // The player is placed beside the bench first, or the distance could be the reason for
         // the refusal.
         MoveRulesStandBeside(s, kMoveRulesBench);
         MoveRulesObject(s, kMoveRulesBench).Building->Bench->RecipeId.reset();
       },
       [&](PlayerState& s) {
         return MoveRulesAction(pocketsWood, MoveRulesSlotOf(s, kMoveRulesBench, 1));
       },
       3, "Bench has no selected recipe."},
      {"a bench given what its recipe does not take",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesBench); },
       [&](PlayerState& s) {
         // Here the new state's recipe stays selected. It takes the wood of pocket 0, as the next
         // test shows, and not this stone.
         return MoveRulesAction(pocketsStone, MoveRulesSlotOf(s, kMoveRulesBench, 1));
       },
       110, "Only items from selected recipe's ingredients can be moved to the bench."},
      {"a bench given its ingredient in a second slot",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesBench); },
       [&](PlayerState& s) {
         // Slot 0 of the bench already holds wood, so even the right ingredient may not start a
         // second stack in slot 1.
         return MoveRulesAction(pocketsWood, MoveRulesSlotOf(s, kMoveRulesBench, 1));
       },
       110, "Only one slot can be occupied."},
      {"a bench's ingredient swapped out",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesBench); },
       [&](PlayerState& s) {
         // The target pocket holds stone, so taking the wood out to it would put the stone into
         // the bench in exchange.
         return MoveRulesAction(MoveRulesSlotOf(s, kMoveRulesBench, 0), pocketsStone);
       },
       110, "Cannot swap items."},
      {"loot taken from a closed treasure",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesTreasure); },
       [&](PlayerState& s) {
         return MoveRulesAction(MoveRulesSlotOf(s, kMoveRulesTreasure, 1), freePocket);
       },
       3, "Chest is closed."},
      {"a key the treasure does not take",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesTreasure); },
       [&](PlayerState& s) {
         // Slot 0 of the treasure is for keys, unlike slot 1 of the case above, which holds loot.
         return MoveRulesAction(key, MoveRulesSlotOf(s, kMoveRulesTreasure, 0));
       },
       110, treasureName + " doesn't need a key of type 400000."},
      {"a key into an opened treasure",
       [](PlayerState& s) {
         // The move is the same as in the case before, with a key of the wrong type. The different
         // message shows that the opened state is reported ahead of the key's type.
         MoveRulesStandBeside(s, kMoveRulesTreasure);
         MoveRulesObject(s, kMoveRulesTreasure).Treasure->IsOpened = true;
       },
       [&](PlayerState& s) {
         return MoveRulesAction(key, MoveRulesSlotOf(s, kMoveRulesTreasure, 0));
       },
       110, "Cannot move keys: treasure is already opened."},
      {"a horse standing elsewhere",
       [](PlayerState& s) { s.Transports.Transports.front().AtSceneState->SceneId = 3; },
       [&](PlayerState& s) {
         // The next test makes a like move to the horse with its scene untouched and is accepted,
         // so the changed scene is what refuses this one.
         return MoveRulesAction(pocketsWood, {kMoveRulesTransports, MoveRulesHorseStorage(s), 1});
       },
       0, "Cannot move item: transport cannot be reached."},
      // The horse's saddle and horseshoes slots take nothing yet, as the client's rules say.
      {"the bag's saddle onto the horse's saddle slot", nullptr,
       [&](PlayerState& s) {
         return MoveRulesAction({kMoveRulesPlayerContainer, kMoveRulesBag, 22},
                                {kMoveRulesTransports, MoveRulesHorseStorage(s), 12});
       },
       110, "Slot of type Saddle (201) was not processed."},
      {"the bag's saddle onto the horse's horseshoes slot", nullptr,
       [&](PlayerState& s) {
         return MoveRulesAction({kMoveRulesPlayerContainer, kMoveRulesBag, 22},
                                {kMoveRulesTransports, MoveRulesHorseStorage(s), 13});
       },
       110, "Slot of type Horseshoes (202) was not processed."},
      {"a transport storage no transport owns",
       [](PlayerState& s) { s.Transports.Inventory.NewStorage(storage_types::kHorseBag); },
       [&](PlayerState& s) {
         // A new storage takes the counter's value and the counter then grows by one, so one less
         // than the counter is the storage just added. No transport refers to it.
         return MoveRulesAction(
             pocketsWood, {kMoveRulesTransports, s.Transports.Inventory.NextStorageId - 1, 0});
       },
       0, "Cannot move item: transport was not found."},
      {"a stone into the strongbox's keyhole",
       [](PlayerState& s) { MoveRulesStandBeside(s, kMoveRulesStrongbox); },
       [&](PlayerState& s) {
         return MoveRulesAction(pocketsStone, MoveRulesSlotOf(s, kMoveRulesStrongbox, 1));
       },
       110, "Cannot put 6 to slot Keyhole."},
      {"a third key for the strongbox's two",
       [](PlayerState& s) {
         // One key is put in slot 0 directly, past the move rules, and the player then offers its
         // stack of two to slot 1. Stored 1 and supplied 2 make 3, over the expected 2, so keys
         // are counted over the storage and not by slot.
         MoveRulesStandBeside(s, kMoveRulesStrongbox);
         const MoveRulesAddress keyhole = MoveRulesSlotOf(s, kMoveRulesStrongbox, 0);
         s.Scenes.Sector.Inventory.Find(keyhole.storage)
             ->Add(0, Rows().Inventory.Item(item_types::kBasicKey)->New(1));
       },
       [&](PlayerState& s) {
         return MoveRulesAction(key, MoveRulesSlotOf(s, kMoveRulesStrongbox, 1));
       },
       106,
       "Too many keys of type 400000 were supplied for " + ObjectTypeName(kMoveRulesStrongbox) +
           ". Stored count: 1, supplied count: 2, expected count: 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = MoveRulesState();
    if (c.prepare) c.prepare(state);
    // Taken after the preparation, so the comparison at the end covers just what the refused move
    // did.
    const std::string before = json::ToJsonStr(state);
    try {
      ApplyInventoryPreliminaryAction(state, kMoveRulesAccount, RawJson{c.action(state)});
      // Reached only if the move raised no fault. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    // The whole state is compared as text, so a move that changed one end before it was refused
    // would show up here.
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

TEST(MoveRulesTest, MovesWithinReachAndByTheStoragesRulesGoThrough) {
  const MoveRulesAddress pocketsWood{kMoveRulesPlayerContainer, kMoveRulesPockets, 0};
  {
    SCOPED_TRACE("the player's place beside the chest");
    PlayerState state = MoveRulesState();
    const MoveRulesAddress chest = MoveRulesSlotOf(state, kMoveRulesChest, 5);
    // The move brings the player's new place with it, and reach is measured from there: from the
    // starting place this chest was six cells away and refused.
    const Position beside{15, 10};
    ASSERT_TRUE(ApplyInventoryPreliminaryAction(
        state, kMoveRulesAccount, RawJson{MoveRulesAction(pocketsWood, chest, 5, beside)}));
    EXPECT_EQ(MoveRulesSlotText(state, chest), "3 x5");
    EXPECT_DOUBLE_EQ(MoveRulesPlayer(state).At.At.X, 15);
  }
  {
    SCOPED_TRACE("the bench's ingredient onto its slot");
    PlayerState state = MoveRulesState();
    MoveRulesStandBeside(state, kMoveRulesBench);
    const MoveRulesAddress bench = MoveRulesSlotOf(state, kMoveRulesBench, 0);
    ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount,
                                                RawJson{MoveRulesAction(pocketsWood, bench, 5)}));
    // The slot held 10 wood and the 5 moved join that stack, which makes 15.
    EXPECT_EQ(MoveRulesSlotText(state, bench), "3 x15");
  }
  {
    SCOPED_TRACE("the horse standing at the sector");
    PlayerState state = MoveRulesState();
    const MoveRulesAddress horse{kMoveRulesTransports, MoveRulesHorseStorage(state), 1};
    ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount,
                                                RawJson{MoveRulesAction(pocketsWood, horse, 4)}));
    EXPECT_EQ(MoveRulesSlotText(state, horse), "3 x4");
  }
  {
    SCOPED_TRACE("the player's two keys into the strongbox's keyhole");
    PlayerState state = MoveRulesState();
    MoveRulesStandBeside(state, kMoveRulesStrongbox);
    const MoveRulesAddress keyhole = MoveRulesSlotOf(state, kMoveRulesStrongbox, 0);
    const MoveRulesAddress keys{kMoveRulesPlayerContainer, kMoveRulesBag, 9};
    // No count is given, so the full stack of two goes over and the bag's slot is left empty. Two
    // is exactly what the strongbox expects.
    ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount,
                                                RawJson{MoveRulesAction(keys, keyhole)}));
    EXPECT_EQ(MoveRulesSlotText(state, keyhole), "400000 x2");
    EXPECT_EQ(MoveRulesSlotText(state, keys), "-");
  }
}

// A move within the pockets with the player's place given: the place is checked against the
// scene's rectangle and against how fast the player can have walked there since its last change
// of place, a second after it unless a case says otherwise.
TEST(MoveRulesTest, AGivenPlayerPlaceMustLieInTheSceneAndBeWithinTheWalkingSpeed) {
  const MoveRulesAddress pocketsWood{kMoveRulesPlayerContainer, kMoveRulesPockets, 0};
  const MoveRulesAddress freePocket{kMoveRulesPlayerContainer, kMoveRulesPockets, 6};
  struct Case {
    std::string name;
    // Negative values put the last change after the move's own time.
    std::optional<int64_t> changedBefore;  // ms before the move; none: never changed
    bool mounted;
    // Where the player goes, from where it stands.
    std::function<Position(const PlayerState&, const Position&)> to;
    // Zero cannot stand for success, since it is a real fault code in the cases below.
    int32_t code;  // -1: accepted
    std::string message;
  };
  // The distance is captured by value because the returned function outlives this call.
  const auto right = [](double cells) {
    return [cells](const PlayerState&, const Position& at) { return Position{at.X + cells, at.Y}; };
  };
  const std::vector<Case> cases = {
      {"the walking speed exactly", 1000, false, right(5), -1, ""},
      {"faster than walking", 1000, false, right(6), 0,
       "User is too fast (maxSpeed: 5, userSpeed: 6)."},
      {"on a horse, as fast as it runs", 1000, true, right(6), -1, ""},
      {"on a horse, faster than it runs", 1000, true, right(6.5), 0,
       "User is too fast (maxSpeed: 6, userSpeed: 6.5)."},
      {"a change at the same instant, measured over one step", 0, false, right(1), 0,
       "User is too fast (maxSpeed: 5, userSpeed: 10)."},
      {"half a cell in that step", 0, false, right(0.5), -1, ""},
      {"a change after the move's time", -1000, false, right(0), 0,
       "Invalid changed at time 08:00:01 0000000 > 08:00:00 0000000"},
      {"on the scene's far edge, never moved before", std::nullopt, false,
       [](const PlayerState& s, const Position&) {
         // The far edge still belongs to the scene. With no earlier change of place there is no
         // time to measure a speed over, so the long way is accepted.
         return Position{static_cast<double>(s.Scenes.Sector.SizeX),
                         static_cast<double>(s.Scenes.Sector.SizeY)};
       },
       -1, ""},
      {"outside the scene", std::nullopt, false,
       [](const PlayerState&, const Position&) {
         return Position{-1, 10};
       },
       0, "Invalid place, outside scene X:-1,Y:10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = MoveRulesState();
    // A value of 1000 sets the last change one second before the move, and -1000 one second after
    // it. An empty value removes the time, so the state counts as never moved.
    if (c.changedBefore) {
      state.Hero.BattleParameters.LastPositionChangedAt = kMoveRulesSignIn - *c.changedBefore;
    } else {
      state.Hero.BattleParameters.LastPositionChangedAt.reset();
    }
    // Mounting raises the speed limit from 5 to 6, as the messages of the cases show.
    if (c.mounted) state.Transports.MountedTransportId = state.Transports.Transports.front().Id;
    const Position from = MoveRulesPlayer(state).At.At;
    const Position to = c.to(state, from);
    const std::string before = json::ToJsonStr(state);
    // The item move is one that needs no reach, a unit of wood between two pockets, so the outcome
    // depends on the given place alone.
    const std::string action = MoveRulesAction(pocketsWood, freePocket, 1, to);
    if (c.code < 0) {
      ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount, RawJson{action}));
      EXPECT_DOUBLE_EQ(MoveRulesPlayer(state).At.At.X, to.X);
      // The time of the move becomes the time of the last change, from which the next place would
      // be measured.
      EXPECT_EQ(state.Hero.BattleParameters.LastPositionChangedAt, kMoveRulesSignIn);
      continue;
    }
    try {
      ApplyInventoryPreliminaryAction(state, kMoveRulesAccount, RawJson{action});
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    // A refused place must leave the item, the player's place and the time of its last change as
    // they were.
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

// Products taken out of the bench's Crafting slot give their share of the recipe's experience;
// ingredients taken out of its Regular slot give none. The bench's own recipe gives no
// experience, so the bench is set to one that does (8 for its one unit an iteration); the
// experience effect is taken away, so the share is the hero's whole gain.
TEST(MoveRulesTest, ProductsTakenOutOfABenchGiveTheirShareOfTheRecipesExperience) {
  constexpr int32_t kMoveRulesExperienceRecipe = 902;
  const MoveRulesAddress freePocket{kMoveRulesPlayerContainer, kMoveRulesPockets, 6};
  PlayerState state = MoveRulesState();
  state.Effects.All.clear();
  MoveRulesStandBeside(state, kMoveRulesBench);
  SceneObject& bench = MoveRulesObject(state, kMoveRulesBench);
  bench.Building->Bench->RecipeId = kMoveRulesExperienceRecipe;
  const RecipeRow* recipe = Rows().Recipe(kMoveRulesExperienceRecipe);
  ASSERT_TRUE(recipe);
  // The expected gain rests on these table values: 8 experience for 1 unit an iteration is 8 for
  // each unit taken. If the table changes, the test stops here and not at a puzzling sum below.
  ASSERT_EQ(recipe->Count, 1);
  ASSERT_EQ(recipe->Experience, 8);
  ItemStorage& storage = *state.Scenes.Sector.Inventory.Find(bench.Storage->StorageId);
  const StorageTypeRow* type = Rows().Inventory.Storage(storage.TypeId);
  ASSERT_TRUE(type);
  // Looks for the first Crafting slot among the first eight by asking the storage type. It stays
  // -1 if there is none, and the assertion below then ends the test before the index is used.
  int32_t crafting = -1;
  for (int32_t index = 0; index < 8 && crafting < 0; ++index) {
    if (type->SlotTypeAt(index) == slot_types::kCrafting) crafting = index;
  }
  ASSERT_GE(crafting, 0);
  // Three finished units are put in directly, past the move rules and without running the bench.
  Item products;
  products.TypeId = recipe->ProductId;
  products.Stack = StackPart{3};
  storage.Add(crafting, products);

  const double before = state.Hero.Experience;
  const MoveRulesAddress craftingSlot = MoveRulesSlotOf(state, kMoveRulesBench, crafting);
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(
      state, kMoveRulesAccount, RawJson{MoveRulesAction(craftingSlot, freePocket, 1)}));
  // One of the three units is taken, so the gain is 8 and not 24, and two units stay in the slot.
  EXPECT_DOUBLE_EQ(state.Hero.Experience - before, 8);
  EXPECT_EQ(MoveRulesSlotText(state, craftingSlot), std::to_string(recipe->ProductId) + " x2");

  // A new starting value, so the second move is judged apart from the gain of the first.
  const double taken = state.Hero.Experience;
  const MoveRulesAddress ingredient = MoveRulesSlotOf(state, kMoveRulesBench, 0);
  ASSERT_NE(MoveRulesSlotText(state, ingredient), "-");
  // Pocket 7 is the target because pocket 6 now holds the product taken above.
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(
      state, kMoveRulesAccount,
      RawJson{MoveRulesAction(ingredient, {kMoveRulesPlayerContainer, kMoveRulesPockets, 7}, 1)}));
  EXPECT_DOUBLE_EQ(state.Hero.Experience, taken);
}

TEST(MoveRulesTest, ABackpackOwnsAStorageExactlyWhileItLiesInABackpackSlot) {
  PlayerState state = MoveRulesState();
  ItemContainer& container = state.Inventory.Inventory;
  // This reference is for emptying the bag only: the first move below removes the storage, so it
  // must not be used after that. The container reference stays good for the whole test.
  ItemStorage& bag = *container.Find(kMoveRulesBag);
  // Without this the first move would be refused, since a backpack with contents cannot be taken
  // off.
  bag.Slots.clear();
  bag.Items = base::Dictionary<int32_t, Item>{};
  const MoveRulesAddress worn{kMoveRulesPlayerContainer, kMoveRulesEquipment, 0};
  const MoveRulesAddress pocket{kMoveRulesPlayerContainer, kMoveRulesPockets, 6};

  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount,
                                              RawJson{MoveRulesAction(worn, pocket)}));
  // Taking the backpack off removes its storage, and the item in the pocket no longer carries the
  // part that names one.
  EXPECT_EQ(container.Find(kMoveRulesBag), nullptr);
  const Item* carried = container.Find(kMoveRulesPockets)->At(6);
  ASSERT_NE(carried, nullptr);
  EXPECT_FALSE(carried->Equipment && carried->Equipment->Backpack);

  // Read before the backpack is put on again, because that move uses up this id.
  const int32_t nextStorage = container.NextStorageId;
  ASSERT_TRUE(ApplyInventoryPreliminaryAction(state, kMoveRulesAccount,
                                              RawJson{MoveRulesAction(pocket, worn)}));
  const Item* wornAgain = container.Find(kMoveRulesEquipment)->At(0);
  ASSERT_NE(wornAgain, nullptr);
  ASSERT_TRUE(wornAgain->Equipment && wornAgain->Equipment->Backpack);
  // The backpack gets a new, empty storage under the counter's next id, so code must follow the id
  // on the item and not keep the old one. The counter grows by exactly one.
  EXPECT_EQ(wornAgain->Equipment->Backpack->StorageId, nextStorage);
  const ItemStorage* fresh = container.Find(nextStorage);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->TypeId, storage_types::kBackpackBag);
  EXPECT_TRUE(fresh->Items.empty());
  EXPECT_EQ(container.NextStorageId, nextStorage + 1);
}

}  // namespace
}  // namespace local_server
