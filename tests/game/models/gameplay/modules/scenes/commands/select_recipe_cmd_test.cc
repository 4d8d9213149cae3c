// Choosing a bench's recipe: the checks in their order, the level fit, the bench's storage, and
// the choice made at once and given back on a rejection.

#include "game/models/gameplay/modules/scenes/commands/select_recipe_cmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A bench line of three levels, 50001 → 50002 → 50011; a chest 400003. Recipes: 1 makes wood 3
// on the level-1 bench, 2 makes stone 6 on any bench, 3 makes wood on the level-3 bench. Bench
// storage type 40: Regular 0-1, Crafting 2-3.
constexpr const char* kRecipeStatics =
    R"({"client_localization":{},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}}],)"
    R"("s":[{"i":40,"r":[{"i":0,"s":0,"e":2},{"i":1,"s":2,"e":4}]}]},)"
    R"("cr":{"r":[{"d":1,"r":3,"b":50001},{"d":2,"r":6},{"d":3,"r":3,"b":50011}]},)"
    R"("s":{"d":2,"s":[{"i":1,"x":{}},{"i":50001,"nl":50002,"b":{"e":{}},"st":{"t":40}},)"
    R"({"i":50002,"pl":50001,"nl":50011,"b":{"e":{}},"st":{"t":40}},)"
    R"({"i":50011,"pl":50002,"b":{"e":{}},"st":{"t":40}},{"i":400003,"b":{"c":{}}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

enum RecipeCmdObject : int32_t {
  kRecipePlayer = 1,
  kLevelOneBench = 2,
  kLevelThreeBench = 3,
  kRecipeChest = 4,
  kBusyBench = 5,
};

constexpr const char* kBenchChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";

class SelectRecipeCmdTest : public test::SceneCmdFixture {
 protected:
  SelectRecipeCmdTest() {
    statics->Set(test::ReadStaticData(kRecipeStatics));
    SetBenchStorage("[]");
  }

  // The level-1 bench (recipe 1 selected) with its storage 21 holding the slots and items given
  // (items: wood 1, stone 2); the level-3 bench with the empty storage 22; a chest; a level-1
  // bench with an order and no storage.
  void SetBenchStorage(const std::string& slots) {
    const std::string storages =
        R"("21":{"i":21,"y":40,"x":3,"t":)" + slots +
        R"(,"s":{"1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}}}},)"
        R"("22":{"i":22,"y":40,"x":1})";
    const std::string objects =
        Object(kRecipePlayer, 1, 5, 5, R"(,"x":{"i":7})") + "," +
        Object(kLevelOneBench, 50001, 3, 3, R"(,"st":{"i":21},"b":{"b":{"r":1}})") + "," +
        Object(kLevelThreeBench, 50011, 7, 3, R"(,"st":{"i":22},"b":{"b":{}})") + "," +
        Object(kRecipeChest, 400003, 3, 7, R"(,"b":{"c":{}})") + "," +
        Object(kBusyBench, 50001, 7, 7, R"(,"b":{"b":{"o":9}})");
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"n":10,"ic":{"i":3,"g":{)" + storages +
        R"(}},"so":{)" + objects + "}}}");
    Rebuild();
  }

  std::string Select(int32_t benchId, int32_t recipeId) {
    auto cmd = std::make_shared<SelectRecipeCmd>(benchId, ItemRecipeId{recipeId});
    cmd->Execute();
    return Failure();
  }
  std::optional<ItemRecipeId> RecipeOf(int32_t benchId) {
    return SectorObject(benchId).BuildingInfo->BenchInfo->RecipeId;
  }
};

TEST_F(SelectRecipeCmdTest, TheChecksRunInTheirOrderAndRefuseBeforeAnythingChanges) {
  struct Row {
    const char* slots;
    int32_t bench;
    int32_t recipe;
    const char* failure;
  };
  const Row rows[] = {
      // The recipe is looked up before the object.
      {"[]", kRecipeChest, 99, "1 Recipe with id 99 was not found!"},
      {"[]", 77, 1, "171 "},
      {"[]", kRecipeChest, 1, "2 Specified object is not a bench!"},
      // A level-3 recipe on the level-1 bench.
      {"[]", kLevelOneBench, 3, "102 Recipe with id 3 is not supported for specified bench."},
      // The order, even with nothing stored.
      {"[]", kBusyBench, 2, "3 Cannot switch recipe since bench has an order."},
      {R"([{"i":0,"m":2}])", kLevelOneBench, 2, "111 The bench contains items."},
      // The crafting slot holds stone, not the recipe's wood.
      {R"([{"i":2,"m":2}])", kLevelOneBench, 1, "111 The bench contains items."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failure);
    SetBenchStorage(row.slots);
    TakeEvents();
    test::SceneCmdServer<SelectRecipeIn> server(*factory);
    EXPECT_THAT(Select(row.bench, row.recipe), StartsWith(row.failure));
    EXPECT_FALSE(server.Sent());
    EXPECT_EQ(RecipeOf(kLevelOneBench), ItemRecipeId{1});
    EXPECT_THAT(TakeEvents(), IsEmpty());
  }
}

TEST_F(SelectRecipeCmdTest, ARecipeFitsItsBenchItsHigherLevelsAndAnyBenchWhenItNamesNone) {
  struct Row {
    const char* slots;
    int32_t bench;
    int32_t recipe;
  };
  const Row rows[] = {
      {"[]", kLevelOneBench, 2},
      {"[]", kLevelThreeBench, 1},
      {"[]", kLevelThreeBench, 3},
      // The crafting slot holds the recipe's product.
      {R"([{"i":3,"m":1}])", kLevelOneBench, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bench * 10 + row.recipe);
    SetBenchStorage(row.slots);
    test::SceneCmdServer<SelectRecipeIn> server(*factory);
    EXPECT_EQ(Select(row.bench, row.recipe), "failures: 0");
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(RecipeOf(row.bench), ItemRecipeId{row.recipe});
    server.Reply();
  }
}

TEST_F(SelectRecipeCmdTest, TheChoiceIsMadeAtOnceAndARejectionGivesTheFormerOneBack) {
  test::SceneCmdServer<SelectRecipeIn> server(*factory);
  EXPECT_EQ(Select(kLevelOneBench, 2), "failures: 0");
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Crafting.SelectRecipe");
  EXPECT_EQ(server.SentJson(), R"({"i":2,"r":2})");
  EXPECT_EQ(RecipeOf(kLevelOneBench), ItemRecipeId{2});
  EXPECT_THAT(TakeEvents(), ElementsAre(kBenchChanged));

  server.Reject();
  EXPECT_EQ(RecipeOf(kLevelOneBench), ItemRecipeId{1});
  EXPECT_THAT(TakeEvents(), ElementsAre(kBenchChanged));
  EXPECT_EQ(Failure(), "40 Rejected");

  // A bench without a recipe gets none back.
  test::SceneCmdServer<SelectRecipeIn> second(*factory);
  EXPECT_EQ(Select(kLevelThreeBench, 1), "failures: 0");
  second.Reject();
  EXPECT_EQ(RecipeOf(kLevelThreeBench), std::nullopt);
}

}  // namespace
}  // namespace game
