/*
 * Applies the inventory commands for blueprints, treasure maps and furniture to a new player's
 * state and checks what each one changes. The helpers build the state, the command's JSON input
 * and references to the storages involved, and ItemCommand passes them to ApplyInventoryCommand.
 * An accepted command changes the state in place and may return output; a refused one throws a
 * RuleFault. For refusals the whole state is written as JSON before and after, so a partial change
 * anywhere in that JSON shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"
#include "support/stand_in_json.h"

namespace local_server {
namespace {

constexpr int64_t kItemCommandsAccount = 13;
constexpr int64_t kItemCommandsSignIn = 1'800'000'000'000;
// The backpack's bag in the player's container 1: the blueprint at 7, the treasure map at 10.
constexpr int32_t kItemCommandsBag = 3;

PlayerState ItemCommandsState() {
  PlayerState state = NewPlayerState(kItemCommandsAccount, kItemCommandsSignIn);
  // The state is advanced to the same moment that ItemCommand passes with each command, so no time
  // passes between setup and command.
  AdvanceTo(state, kItemCommandsAccount, kItemCommandsSignIn);
  return state;
}

CommandAnswer ItemCommand(PlayerState& state, std::string_view method, const std::string& input) {
  return ApplyInventoryCommand(state, kItemCommandsAccount, method, RawJson{input},
                               kItemCommandsSignIn);
}

// FromBag(7) names container 1, storage 3 and slot 7. The last part is the player's place, (11,
// 10), which the command also applies to the player.
std::string FromBag(int32_t index) {
  return R"({"i":1,"s":3,"x":)" + std::to_string(index) + R"(,"p":{"p":{"x":11,"y":10},"a":0}})";
}

// Returns the storage inside the state, so a test can put items back through it. The bag must
// exist, as it does for a new player.
ItemStorage& Bag(PlayerState& state) { return *state.Inventory.Inventory.Find(kItemCommandsBag); }

// The storage is found by its type because its id depends on how the sector was built. The throw
// ends a test whose state has no such storage.
ItemStorage& FurnitureOfSector(PlayerState& state) {
  for (auto& [id, storage] : state.Scenes.Sector.Inventory.Storages) {
    if (storage.TypeId == storage_types::kFurniture) return storage;
  }
  throw std::logic_error("no furniture storage");
}

// Takes the item in slot 0 of the furniture storage to (x, y), with the player standing at (11,
// 20). std::to_string writes 12.0 as 12.000000, which is still a valid JSON number.
std::string PlaceCampfire(PlayerState& state, double x, double y) {
  return R"({"c":3,"s":)" + std::to_string(FurnitureOfSector(state).Id) +
         R"(,"o":0,"m":{"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
         R"(},"a":0},"p":{"p":{"x":11,"y":20},"a":0}})";
}

// The scene is kept as raw text so that it can be compared character for character with the JSON
// of the scene stored in the state.
struct TreasureMapAnswer {
  RawJson Scene;
  Cell Position;
  std::vector<RawJson> Quests;
  JSON_RECORD(TreasureMapAnswer, JF(Scene, "s"), JF(Position, "p"), JF(Quests, "q"));
};

TEST(InventoryCommandsTest, ABlueprintIsLearntOnceAndACopyOfAKnownOneGivesItsExperience) {
  PlayerState state = ItemCommandsState();
  const double experience = state.Hero.Experience;
  ItemCommand(state, "Inventory.ApplyBlueprint", FromBag(7));
  EXPECT_EQ(state.Crafting.Blueprints, std::vector<int32_t>{1});
  // Learning uses the item up, which also frees slot 7 for the second copy below.
  EXPECT_FALSE(Bag(state).At(7));
  EXPECT_DOUBLE_EQ(state.Hero.Experience, experience);
  // The player has moved to the place given in the input.
  EXPECT_EQ(state.Scenes.Sector.PlayerOf(kItemCommandsAccount)->At.At.X, 11);

  // With blueprint 1 already known, the second copy leaves the list at one entry and adds 15
  // experience, where the first use added none.
  Bag(state).Add(7, Rows().Inventory.Item(item_types::kBlueprint)->New(1));
  ItemCommand(state, "Inventory.ApplyBlueprint", FromBag(7));
  EXPECT_EQ(state.Crafting.Blueprints, std::vector<int32_t>{1});
  EXPECT_DOUBLE_EQ(state.Hero.Experience, experience + 15);
}

TEST(InventoryCommandsTest, ATreasureMapGivesOneEventLocationAtTheNearestFreeEventTile) {
  PlayerState state = ItemCommandsState();
  // Both counters are read before the command, because the new location takes these values as its
  // scene and container ids and moves each counter on by one.
  const int32_t nextScene = state.Scenes.NextSceneId;
  const int32_t nextContainer = state.Inventories.NextInventoryId;
  const CommandAnswer answer = ItemCommand(state, "Inventory.ApplyTreasureMap", FromBag(10));
  const TreasureMapAnswer read = *json::FromJsonStr<TreasureMapAnswer>(*answer.output);
  // (101, 102) is the event tile two cells from the sector at (100, 100).
  EXPECT_EQ(read.Position, (Cell{101, 102}));
  EXPECT_TRUE(read.Quests.empty());
  // A new location goes to the end of the list, and the map must lead to the same scene id from
  // its cell.
  const Scene& location = state.Scenes.PveScenes.back();
  EXPECT_EQ(read.Scene.Text, test::SceneJson(location));
  EXPECT_EQ(location.Id, nextScene);
  EXPECT_EQ(location.TypeId, 901);
  EXPECT_EQ(location.Inventory.Id, nextContainer);
  EXPECT_EQ(state.Scenes.NextSceneId, nextScene + 1);
  EXPECT_EQ(state.Inventories.NextInventoryId, nextContainer + 1);
  EXPECT_EQ(state.Map.SceneAt(Cell{101, 102}), location.Id);
  EXPECT_FALSE(Bag(state).At(10));

  Bag(state).Add(10, Rows().Inventory.Item(item_types::kTreasureMap)->New(1));
  // Taken after the second map is put into the bag, so the comparison at the end also proves that
  // the refused map was not used up.
  const std::string before = json::ToJsonStr(state);
  try {
    ItemCommand(state, "Inventory.ApplyTreasureMap", FromBag(10));
    // Reached only if the command did not throw. An exception of another type passes the handler
    // and fails the test as well.
    ADD_FAILURE() << "accepted";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(fault.Code(), 504);
    EXPECT_EQ(std::string(fault.what()),
              "Scene '901' cannot be given: another event already exists.");
  }
  EXPECT_EQ(json::ToJsonStr(state), before);
}

TEST(InventoryCommandsTest, FurnitureIsPlacedIntoTheSectorAsItsSceneObject) {
  PlayerState state = ItemCommandsState();
  // The placed object takes the sector's next object id, so reading it beforehand tells where to
  // find the object.
  const int32_t nextObject = state.Scenes.Sector.NextObjectId;
  ItemCommand(state, "Inventory.PlaceItem", PlaceCampfire(state, 12, 20));
  const SceneObject* placed = state.Scenes.Sector.Find(nextObject);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->TypeId, 50027);
  EXPECT_EQ(placed->At.At.X, 12);
  EXPECT_EQ(placed->At.At.Y, 20);
  EXPECT_FALSE(FurnitureOfSector(state).At(0));
  EXPECT_EQ(state.Scenes.Sector.PlayerOf(kItemCommandsAccount)->At.At.Y, 20);
}

TEST(InventoryCommandsTest, ItemCommandsTheRulesRefuseChangeNothing) {
  // The input is a function of the state because PlaceCampfire has to look up the storage's id in
  // the state that the case has prepared.
  struct Case {
    std::string name;
    std::function<void(PlayerState&)> prepare;
    std::string method;
    std::function<std::string(PlayerState&)> input;
    int32_t code;
    std::string message;
  };
  // Wraps a fixed text as an input function; the text is copied into the inner lambda, which
  // outlives the call.
  const auto fixed = [](const std::string& text) { return [text](PlayerState&) { return text; }; };
  const auto campfireAt = [](double x, double y) {
    return [x, y](PlayerState& state) { return PlaceCampfire(state, x, y); };
  };
  // Puts the player into the last PvE scene: an object there carries the player's part, and the
  // map names that scene as the current one. The sector and its campfire stay as they were.
  const auto inForest = [](PlayerState& state) {
    Scene& forest = state.Scenes.PveScenes.back();
    SceneObject& body = AddObject(forest, *Rows().Object(1), Place{}, kItemCommandsSignIn);
    body.Player = PlayerPart{kItemCommandsAccount};
    state.Map.InScene->SceneId = forest.Id;
  };
  // The forest case aims at (12, 20), the spot accepted in the sector by the test above, so the
  // scene is what causes the refusal.
  const std::vector<Case> cases = {
      {"a blueprint from an empty slot", nullptr, "Inventory.ApplyBlueprint", fixed(FromBag(20)), 0,
       "Item at slot with index '20' was not found."},
      {"a blueprint that is wood", nullptr, "Inventory.ApplyBlueprint", fixed(FromBag(0)), 0,
       "Item '3' cannot be applied: must be blueprint."},
      {"a treasure map that is a key", nullptr, "Inventory.ApplyTreasureMap", fixed(FromBag(9)), 0,
       "Item '400000' cannot be applied: must be treasure map."},
      {"wood placed", nullptr, "Inventory.PlaceItem",
       fixed(R"({"c":1,"s":1,"o":0,"m":{"p":{"x":12,"y":20},"a":0}})"), 100,
       "Item \"3\" cannot be placed."},
      {"onto the chest", nullptr, "Inventory.PlaceItem", campfireAt(17, 10), 152,
       "Specified place is already taken."},
      {"onto the closed border", nullptr, "Inventory.PlaceItem", campfireAt(1, 20), 152,
       "Specified place is already taken."},
      {"in a forest", inForest, "Inventory.PlaceItem", campfireAt(12, 20), 161,
       "Can place furniture only in sector or wizard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = ItemCommandsState();
    // A case with nullptr holds an empty function, which must not be called.
    if (c.prepare) c.prepare(state);
    const std::string input = c.input(state);
    // Taken after prepare has run, so the case's own setup does not count as a change.
    const std::string before = json::ToJsonStr(state);
    try {
      ItemCommand(state, c.method, input);
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

}  // namespace
}  // namespace local_server
