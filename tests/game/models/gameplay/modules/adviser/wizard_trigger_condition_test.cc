// The adviser's condition trees over the signed-in player's world: the factory's kinds and its
// failures, And and Or with their short cuts, Not, and each kind's rule as a table of cases.

#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/adviser/condition_context.h"
#include "game/models/gameplay/modules/adviser/condition_pass.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition_factory.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/player_world.h"

namespace game {
namespace {

// Item and scene-object types of the world's static data.
constexpr int32_t kAdviserPineLog = 3;
constexpr int32_t kAdviserStone = 6;
constexpr int32_t kAdviserStoneAxe = 11;
constexpr int32_t kAdviserEmptyWaterskin = 23;  // held by no storage of the new player
constexpr int32_t kAdviserCheese = 50001;
constexpr int32_t kAdviserBackpack = 250010;  // equipped
constexpr int32_t kAdviserHog = 2;
constexpr int32_t kAdviserCampfire = 50027;  // its next level is kAdviserCampfire2
constexpr int32_t kAdviserCampfire2 = 50031;
constexpr int32_t kAdviserTreasure = 100006;
constexpr int32_t kAdviserPineTree = 250001;
constexpr int32_t kAdviserDungeonEntrance = 500002;  // not in the sector

// Wraps a tree's JSON array into a whole trigger. The id matters where counts are kept by trigger
// or an error names it; trees that test neither can share the default 1.
std::shared_ptr<const WizardTrigger> AdviserTrigger(const std::string& tree, int32_t id = 1) {
  return std::make_shared<const WizardTrigger>(
      *json::FromJsonStr<WizardTrigger>(R"({"i":)" + std::to_string(id) + R"(,"n":)" + tree + "}"));
}

class WizardTriggerConditionTest : public ::testing::Test, protected test::PlayerWorld {
 protected:
  WizardTriggerConditionTest() {
    // Exposures and completions are stored in this part, so the tests that count them need it even
    // if the world came without one.
    if (!data->WizardData) data->WizardData = std::make_shared<UserWizardData>();
  }

  WizardWrapper& Wizard() const { return *player->Wizard(); }
  // The tree's answer in the context; within a pass made now (the storages and their counts found
  // once) it must answer the same.
  bool Satisfied(const std::string& tree,
                 const ConditionContext& context = ConditionContext::Empty) const {
    // One condition object serves both evaluations, so they differ only in the context. The answer
    // without a pass is taken first; if it throws, the exception leaves before a pass is made,
    // which the tests of failing trees rely on.
    const auto condition = Wizard().Condition(AdviserTrigger(tree));
    const bool alone = condition->Satisfied(model, context);
    // The pass is made anew for each call, because the tests change storages and levels between
    // calls and a kept pass could answer from old counts.
    const ConditionPass pass(model);
    EXPECT_EQ(condition->Satisfied(model, context.Within(pass)), alone)
        << "within a pass: " << tree;
    return alone;
  }
  // Reachable asks whether the tree could still come true later, not whether it holds now: a level
  // not yet reached is reachable, one already outgrown is not.
  bool Reachable(const std::string& tree) const {
    return Wizard().Condition(AdviserTrigger(tree))->Reachable(model);
  }

  // Every item of the type out of pockets and backpack.
  void RemoveAll(int32_t type) const {
    // The equipment is left out on purpose, so a worn item of the type stays; the recipe test
    // depends on the axe staying in the hero's hand.
    for (const auto& storage : {Inventory().Pockets(), Inventory().Backpack()}) {
      for (const auto& item : storage->Items().Of(static_cast<InventoryItemTypeId>(type))) {
        storage->Remove(item->Id);
      }
    }
  }
  // The result of the put is dropped; the conditions tested afterwards show whether the items
  // arrived.
  void Put(const std::shared_ptr<InventoryStorageWrapper>& storage, int32_t type,
           int32_t count) const {
    PutResult result;
    storage->Put(static_cast<InventoryItemTypeId>(type), count, result);
  }
  // The sector's objects of one of the types, counted over the scene's record.
  int32_t SectorObjectsOf(const std::vector<int32_t>& types) const {
    // Counted from the raw record, not through the conditions, so the expected numbers do not come
    // from the code under test.
    int32_t count = 0;
    for (const auto& [id, object] : *Sector().Data()->SceneObjects) {
      for (int32_t type : types) count += static_cast<int32_t>(object->TypeId) == type ? 1 : 0;
    }
    return count;
  }
  // The object is the one in the scene's record, not a copy, so the changes a test makes to it are
  // seen by the conditions.
  std::shared_ptr<SceneObject> SectorObjectOf(int32_t type) const {
    return Sector().Object(static_cast<SceneObjectTypeId>(type));
  }
  // Takes the hero out of any current scene by clearing the in-scene state. The sector itself
  // stays in the data, so conditions that look at the sector can be told apart from those that
  // look at the current scene.
  void StandOnTheMap() const {
    data->MapData->InSceneState = nullptr;
    data->MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(
        EntityId::User(test::kPlayerWorldUserId), Sector().Id());
  }
};

// One row of a table of trees. The expected reachability defaults to true and is compared only in
// the test of combined trees; the other tables check just whether the tree holds.
struct AdviserCase {
  const char* name;
  std::string tree;
  bool satisfied;
  bool reachable = true;
};

// The local server's triggers: every tree builds, and at the start the camp's hint is the best
// reachable one that holds.
TEST_F(WizardTriggerConditionTest, EveryServedTriggerBuildsAndTheCampsHintLeadsAtTheStart) {
  // The local name hides the fixture's member of the same name, hence the explicit this.
  const auto statics = this->statics->Data();
  ASSERT_TRUE(statics && statics->Wizard && statics->Wizard->Triggers);
  std::shared_ptr<const WizardTrigger> best;
  for (const auto& trigger : *statics->Wizard->Triggers) {
    SCOPED_TRACE(static_cast<int32_t>(trigger->Id));
    const auto condition = Wizard().Condition(trigger);
    ASSERT_TRUE(condition);
    // The strict comparison keeps the first of several triggers with equal priority, so data order
    // breaks ties. Reachability is asked first, so a trigger that can never fire is not evaluated.
    if (condition->Reachable(model) && condition->Satisfied(model, ConditionContext::Empty) &&
        (!best || trigger->Priority > best->Priority)) {
      best = trigger;
    }
  }
  ASSERT_TRUE(best);
  EXPECT_EQ(best->Id, WizardTriggerId::VisitLocationHomebase);
  // Scene 500 is dangerous up to level 9 and no longer at 10, while scene 700 is not dangerous
  // even at level 1.
  EXPECT_TRUE(statics->Wizard->IsSceneDangerous(500, 9));
  EXPECT_FALSE(statics->Wizard->IsSceneDangerous(500, 10));
  EXPECT_FALSE(statics->Wizard->IsSceneDangerous(700, 1));
}

// The cases form a chain: the second record of each node is the kind that leads the next node.
// Checking neighbours this way fixes the whole order, and swapping two kinds in the factory would
// break a case.
TEST_F(WizardTriggerConditionTest, TheFirstRecordOfANodeDecidesItsKindInTheFactorysOrder) {
  struct KindCase {
    const char* node;
    // A reference is enough, because type_info objects live until the program ends.
    const std::type_info& kind;
  };
  // Each node holds the record of its kind and one of a kind tested after it.
  const KindCase kCases[] = {
      {R"({"a":{},"o":{}})", typeid(AndCondition)},
      {R"({"o":{},"u":{"s":1,"c":1}})", typeid(OrCondition)},
      {R"({"u":{"s":1,"c":1},"t":{"i":3,"c":1}})", typeid(BuildingCondition)},
      {R"({"t":{"i":3,"c":1},"r":{"o":[1],"d":1}})", typeid(ItemCondition)},
      {R"({"r":{"o":[1],"d":1},"p":{"c":1,"p":0,"v":1}})", typeid(NearbyCondition)},
      {R"({"p":{"c":1,"p":0,"v":1},"i":{"r":901}})", typeid(ParameterCondition)},
      {R"({"i":{"r":901},"s":{"e":[1]}})", typeid(RecipeCondition)},
      {R"({"s":{"e":[1]},"e":{"s":1,"p":1,"e":1,"c":1}})", typeid(SceneCondition)},
      {R"({"e":{"s":1,"p":1,"e":1,"c":1},"l":{"n":1,"x":2}})", typeid(ExposureCondition)},
      {R"({"l":{"n":1,"x":2},"g":{"d":0}})", typeid(LevelCondition)},
      {R"({"g":{"d":0},"m":{"t":1,"e":{}}})", typeid(GlobalCooldownCondition)},
      {R"({"m":{"t":1,"e":{}},"z":{"e":{"i":106}}})", typeid(TreasureLootCondition)},
      {R"({"z":{"e":{"i":106}},"k":{"t":1,"c":0}})", typeid(EquippedCondition)},
      {R"({"k":{"t":1,"c":0}})", typeid(SceneObjectsCountCondition)},
  };
  const WizardTriggerConditionFactory factory;
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(c.node);
    // The operands of And and Or: two leaves.
    const auto trigger =
        AdviserTrigger(std::string("[") + c.node + R"(,{"l":{"n":1,"x":9}},{"l":{"n":1,"x":9}}])");
    // And and Or need nodes 1 and 2 to be built at all; for the leaf kinds these two extra nodes
    // are simply not looked at.
    const auto condition = factory.Create(trigger, 0);
    // typeid gives the dynamic type only for an object of a polymorphic class, so the pointer is
    // dereferenced first; on the pointer itself it would name the pointer's type.
    const IWizardTriggerCondition& made = *condition;
    EXPECT_EQ(typeid(made), c.kind);
  }
}

TEST_F(WizardTriggerConditionTest, ATreeTheFactoryCannotBuildFailsNamingTheTrigger) {
  const WizardTriggerConditionFactory factory;
  const std::string kDeer = "Could not process trigger 'ObjectNearbyDeer' (id: 1003).";
  const struct {
    const char* name;
    const char* tree;
  } kCases[] = {
      {"a node without a record", R"([{"n":1}])"},
      {"an empty tree", "[]"},
      {"an And whose right operand the array lacks", R"([{"a":{}},{"l":{"n":1,"x":9}}])"},
      {"an Or's operand without a record", R"([{"o":{}},{"l":{"n":1,"x":9}},{}])"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The whole tree is built up front, so a bad operand fails here and not when it is first
    // tested. The And at node 0 needs nodes 1 and 2, but its array ends at node 1; the Or fails
    // although its left operand is good. All four report the same text, naming the trigger and not
    // the node.
    EXPECT_EQ(test_support::ErrorText<base::ArgumentException>(
                  [&] { factory.Create(AdviserTrigger(c.tree, 1003), 0); }),
              kDeer);
  }
  // A missing trigger has no name to report, so it fails with its own exception type.
  EXPECT_THROW(factory.Create(nullptr, 0), base::ArgumentNullException);
}

TEST_F(WizardTriggerConditionTest, AKindTestedOnANodeWithoutItsRecordNamesTheKind) {
  // Made directly, past the factory, which would have chosen the item kind for this node. The
  // constructor accepts the mismatch; it shows only when the condition is asked.
  const LevelCondition made(AdviserTrigger(R"([{"t":{"i":3,"c":1}}])"), 0);
  const IWizardTriggerCondition& level = made;
  const std::string kText = "Invalid node supplied for LevelCondition: info is null.";
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { level.Satisfied(model, ConditionContext::Empty); }),
            kText);
  EXPECT_EQ(
      test_support::ErrorText<base::InvalidOperationException>([&] { level.Reachable(model); }),
      kText);
}

TEST_F(WizardTriggerConditionTest, AndAndOrTestTheirRightOperandOnlyWhenTheLeftLeavesItOpen) {
  // The right operand throws when tested: an unknown hero parameter.
  const std::string kThrows = R"({"p":{"c":1,"p":9,"v":1}})";
  // The level ranges assume the world's hero is at least level 1 and below 90, so the first holds
  // and the second fails.
  const std::string kHolds = R"({"l":{"n":1,"x":99}})";
  const std::string kFails = R"({"l":{"n":90,"x":99}})";
  // The answer is false and nothing is thrown, which proves the right operand was not tested; the
  // Or below shows the same for a left operand that holds.
  EXPECT_FALSE(Satisfied(R"([{"a":{}},)" + kFails + "," + kThrows + "]"));
  EXPECT_TRUE(Satisfied(R"([{"o":{}},)" + kHolds + "," + kThrows + "]"));
  // Here the left operand decides nothing, so the right one is tested and its exception passes
  // through the And unchanged.
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { Satisfied(R"([{"a":{}},)" + kHolds + "," + kThrows + "]"); }),
            "Invalid HeroParameterKindId was supplied. (9)");
  EXPECT_THROW(Satisfied(R"([{"o":{}},)" + kFails + "," + kThrows + "]"),
               base::InvalidOperationException);
}

TEST_F(WizardTriggerConditionTest, TreesCombineTheirNodesWithNotAndReachability) {
  // The Part's tree: And of Level 1-5 and Not + cheese x1, for a hero without cheese.
  const std::string kNoCheese = R"([{"a":{}},{"l":{"n":1,"x":5}},{"n":1,"t":{"i":50001,"c":1}}])";
  // Without cheese the negated item node holds, so the And depends on the level alone.
  RemoveAll(kAdviserCheese);
  data->HeroData->Level = 3;
  EXPECT_TRUE(Satisfied(kNoCheese));
  // The maximum is excluded: at 5 the range 1-5 no longer holds, and since levels do not fall, the
  // And can never hold again.
  data->HeroData->Level = 5;
  EXPECT_FALSE(Satisfied(kNoCheese));
  EXPECT_FALSE(Reachable(kNoCheese)) << "the level can only grow past 5";

  // Deeper trees keep the heap layout: Or at 0, And at 2 over nodes 5 and 6.
  const AdviserCase kCases[] = {
      {"a tree of one node", R"([{"l":{"n":1,"x":9}}])", true},
      {"Not over a whole And", R"([{"n":1,"a":{}},{"l":{"n":1,"x":9}},{"l":{"n":7,"x":9}}])", true},
      {"an Or reachable through one side", R"([{"o":{}},{"l":{"n":1,"x":5}},{"l":{"n":1,"x":9}}])",
       true},
      {"an Or of two unreachable sides", R"([{"o":{}},{"l":{"n":1,"x":5}},{"l":{"n":1,"x":4}}])",
       false, false},
      {"an And over a nested And at nodes 5 and 6",
       R"([{"o":{}},{"l":{"n":1,"x":5}},{"a":{}},{},{},{"l":{"n":5,"x":9}},)"
       R"({"n":1,"t":{"i":50001,"c":1}}])",
       true},
  };
  // The hero is still level 5 without cheese, so 1-5 and 7-9 fail while 1-9 and 5-9 hold. The
  // children of node i are at 2i+1 and 2i+2: the And at 2 owns 5 and 6. Nodes 3 and 4 would belong
  // to the leaf at 1, so they stay empty and are never built.
  for (const AdviserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Satisfied(c.tree), c.satisfied);
    EXPECT_EQ(Reachable(c.tree), c.reachable);
  }
}

// A level below the range is unsatisfied but reachable; one at or above the maximum is neither.
// Not turns this round: at level 3 the negated 1-5 fails, yet growing to 5 will make it hold, so
// it is reachable.
TEST_F(WizardTriggerConditionTest, LevelHoldsFromItsMinimumUpToItsExcludedMaximum) {
  const struct {
    int32_t level;
    const char* tree;
    bool satisfied, reachable;
  } kCases[] = {
      {1, R"([{"l":{"n":1,"x":5}}])", true, true},
      {4, R"([{"l":{"n":1,"x":5}}])", true, true},
      {5, R"([{"l":{"n":1,"x":5}}])", false, false},
      {7, R"([{"l":{"n":1,"x":5}}])", false, false},
      {1, R"([{"l":{"n":2,"x":5}}])", false, true},
      {5, R"([{"n":1,"l":{"n":1,"x":5}}])", true, true},
      {3, R"([{"n":1,"l":{"n":1,"x":5}}])", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.tree);
    // The level is written straight into the record with no rebuild, so the condition must read it
    // afresh each time.
    data->HeroData->Level = c.level;
    EXPECT_EQ(Satisfied(c.tree), c.satisfied);
    EXPECT_EQ(Reachable(c.tree), c.reachable);
  }
}

TEST_F(WizardTriggerConditionTest, ParameterComparesTheLiveHerosValueByItsFlags) {
  // Comparison flags: 1 less, 2 equal (within 0.001), 4 greater; 3 less-or-equal.
  const struct {
    const char* name;
    int parameter;
    // The flags add up, so 3 means less or equal, and 0 allows no outcome and never holds.
    int comparison;
    double value;
    bool satisfied;
  } kCases[] = {
      {"less-or-equal just above", 1, 3, 20.0005, true},
      {"less-or-equal below", 1, 3, 5, true},
      {"less-or-equal above", 1, 3, 21, false},
      {"equal at 0.002 off", 1, 2, 20.002, false},
      {"greater", 1, 4, 21, true},
      {"greater at the value", 1, 4, 20, false},
      {"no flag", 1, 0, 20, false},
      {"health", 0, 2, 20, true},
      {"hunger", 2, 2, 20, true},
      {"curse", 3, 2, 20, true},
      {"energy", 4, 2, 20, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The values not under test are set to 99, far from the 20 compared with, so an equality that
    // read the wrong one would fail.
    data->HeroData->Thirst = data->HeroData->Hunger = data->HeroData->Curse =
        data->HeroData->BattleParameters->Health = data->MapData->Energy = 99;
    // The order is the parameter's number in the tree: 0 health, 1 thirst, 2 hunger, 3 curse, 4
    // energy. Energy comes from the map data, the others from the hero.
    double* values[] = {&data->HeroData->BattleParameters->Health, &data->HeroData->Thirst,
                        &data->HeroData->Hunger, &data->HeroData->Curse, &data->MapData->Energy};
    *values[c.parameter] = c.value;
    // With 20 as the fixed value, 20.0005 is 0.0005 off and counts as equal, so less-or-equal
    // holds; 20.002 is 0.002 off, beyond the tolerance of 0.001.
    EXPECT_EQ(Satisfied(R"([{"p":{"p":)" + std::to_string(c.parameter) + R"(,"c":)" +
                        std::to_string(c.comparison) + R"(,"v":20}}])"),
              c.satisfied);
  }

  const std::string kLowThirst = R"([{"p":{"p":1,"c":1,"v":50}}])";
  data->HeroData->Thirst = 5;
  EXPECT_TRUE(Satisfied(kLowThirst));
  data->HeroData->BattleParameters->IsDead = true;
  EXPECT_FALSE(Satisfied(kLowThirst)) << "a dead hero";
  // The hero is revived before leaving the scene, so that the refusal on the map has only that one
  // cause.
  data->HeroData->BattleParameters->IsDead = false;
  StandOnTheMap();
  EXPECT_FALSE(Satisfied(kLowThirst)) << "on the map outside a scene";
}

TEST_F(WizardTriggerConditionTest, ItemCountsPocketsBackpackAndEquipmentTogether) {
  const auto kNeeds = [](int32_t type, int32_t count) {
    return R"([{"t":{"i":)" + std::to_string(type) + R"(,"c":)" + std::to_string(count) + "}}]";
  };
  // The count is a minimum, so 0 holds even for an item held nowhere.
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 0)));
  EXPECT_FALSE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 1)));
  Put(Inventory().Pockets(), kAdviserEmptyWaterskin, 3);
  Put(Inventory().Backpack(), kAdviserEmptyWaterskin, 2);
  // Neither storage holds 5 alone; 3 in the pockets and 2 in the backpack make it only when added
  // up.
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 5)));
  EXPECT_FALSE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 6)));
  // The backpack lies in neither bag nor pockets, so only the equipment can supply this one.
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserBackpack, 1))) << "the equipped backpack";
  EXPECT_FALSE(Satisfied(kNeeds(kAdviserBackpack, 2)));
  // Without the backpack its bag is no storage of the hero's: the pockets' 3 remain.
  const auto equipment = Inventory().Equipment();
  equipment->Remove(equipment->Items().One(static_cast<InventoryItemTypeId>(kAdviserBackpack))->Id);
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 3)));
  EXPECT_FALSE(Satisfied(kNeeds(kAdviserEmptyWaterskin, 4)));
}

TEST_F(WizardTriggerConditionTest, RecipeHoldsWhileThePlayerCouldCraftAProductItLacks) {
  // Recipe 901 makes the stone axe at level 1 of two pine logs and a stone.
  const std::string kAxe = R"([{"i":{"r":901}}])";
  EXPECT_FALSE(Satisfied(kAxe)) << "the bag holds an axe";  // the worn one does not count
  RemoveAll(kAdviserStoneAxe);
  EXPECT_TRUE(Satisfied(kAxe));
  // An unknown recipe simply does not hold; it is not an error as an unknown hero parameter is.
  EXPECT_FALSE(Satisfied(R"([{"i":{"r":99999}}])")) << "a recipe the crafting data lacks";
  data->HeroData->Level = 0;
  EXPECT_FALSE(Satisfied(kAxe)) << "below the recipe's level";
  data->HeroData->Level = 1;
  // The stones are cleared from both storages before one is put back, so the recipe's single stone
  // can only come from the backpack.
  RemoveAll(kAdviserStone);
  Put(Inventory().Backpack(), kAdviserStone, 1);
  EXPECT_TRUE(Satisfied(kAxe)) << "the one stone in the backpack";
  RemoveAll(kAdviserPineLog);
  Put(Inventory().Pockets(), kAdviserPineLog, 1);
  EXPECT_FALSE(Satisfied(kAxe)) << "one pine log of two";
  // The logs are now split, one in the pockets and one in the backpack, and together they meet the
  // two the recipe needs.
  Put(Inventory().Backpack(), kAdviserPineLog, 1);
  EXPECT_TRUE(Satisfied(kAxe));
}

TEST_F(WizardTriggerConditionTest, BuildingCountsTheSectorsObjectsOfTheWholeUpgradeChain) {
  // Both levels are counted, because the condition counts the chain and the world may already hold
  // either.
  const int32_t held = SectorObjectsOf({kAdviserCampfire, kAdviserCampfire2});
  ASSERT_GT(held, 0) << "the world's sector has a campfire";
  const auto kNeeds = [](int32_t type, int32_t count) {
    return R"([{"u":{"s":)" + std::to_string(type) + R"(,"c":)" + std::to_string(count) + "}}]";
  };
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserCampfire, held)));
  EXPECT_FALSE(Satisfied(kNeeds(kAdviserCampfire, held + 1)));
  // A copy, so the original campfire stays and the total grows by one instead of an object
  // changing its type.
  auto upgraded = std::make_shared<SceneObject>(*SectorObjectOf(kAdviserCampfire));
  upgraded->TypeId = static_cast<SceneObjectTypeId>(kAdviserCampfire2);
  // The copied storage reference is dropped so that two objects do not claim one storage, and the
  // id is replaced because it is the key in the scene's map.
  upgraded->StorageInfo = nullptr;
  upgraded->Id = 9999;
  Sector().Data()->SceneObjects->Add(upgraded->Id, upgraded);
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserCampfire, held + 1))) << "a higher level counts";
  // The chain is followed both ways: asking for the second level also counts the campfires still
  // at the first.
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserCampfire2, held + 1))) << "a lower level counts";
  StandOnTheMap();
  EXPECT_TRUE(Satisfied(kNeeds(kAdviserCampfire, held + 1))) << "the sector, wherever the hero";
}

TEST_F(WizardTriggerConditionTest, SceneHoldsInsideAListedSceneOnceTheHeroStayedLongEnough) {
  // The stay is set to exactly 10 seconds, which is 100000000 ticks. A required stay of that
  // length holds, and one tick more does not; a tree without "f" asks for no stay.
  data->MapData->InSceneState->FromTime = data->NormalizationTime - base::TimeSpan::FromSeconds(10);
  const AdviserCase kCases[] = {
      {"the sector's type", R"([{"s":{"e":[1,700]}}])", true},
      {"a forest", R"([{"s":{"e":[1]}}])", false},
      {"no types", R"([{"s":{"e":[]}}])", false},
      {"stayed exactly long enough", R"([{"s":{"e":[700],"f":100000000}}])", true},
      {"not yet long enough", R"([{"s":{"e":[700],"f":100000001}}])", false},
  };
  for (const AdviserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Satisfied(c.tree), c.satisfied);
  }
  StandOnTheMap();
  // The type matches the sector the hero has just left and no stay is asked, so only the missing
  // current scene can refuse it.
  EXPECT_FALSE(Satisfied(R"([{"s":{"e":[700]}}])")) << "on the map";
}

TEST_F(WizardTriggerConditionTest, SceneObjectsCountWantsExactlyTheCountInTheCurrentScene) {
  // The world's own number is used as the base, so the test holds whatever number of hogs the
  // sector has.
  const int32_t hogs = SectorObjectsOf({kAdviserHog});
  const auto kCount = [](int32_t type, int32_t count) {
    return R"([{"k":{"t":)" + std::to_string(type) + R"(,"c":)" + std::to_string(count) + "}}]";
  };
  EXPECT_TRUE(Satisfied(kCount(kAdviserHog, hogs)));
  EXPECT_FALSE(Satisfied(kCount(kAdviserHog, hogs + 1)));
  EXPECT_FALSE(Satisfied(kCount(kAdviserHog, hogs - 1))) << "equality, not at least";
  // Equality makes absence testable: a type with no object in the scene satisfies a count of 0.
  EXPECT_TRUE(Satisfied(kCount(kAdviserDungeonEntrance, 0)));
  StandOnTheMap();
  // The same tree fails on the map, since having no scene is not the same as a scene with none of
  // the type.
  EXPECT_FALSE(Satisfied(kCount(kAdviserDungeonEntrance, 0))) << "no current scene";
}

TEST_F(WizardTriggerConditionTest, TreasureLootLooksAtTheFirstTreasureOfTheTypeAndItsStorage) {
  const auto treasure = SectorObjectOf(kAdviserTreasure);
  // The steps below change the treasure record and its storage, so both must exist before anything
  // else is tested.
  ASSERT_TRUE(treasure && treasure->IsTreasure() && treasure->StorageInfo);
  const auto storage = SectorStorage(treasure->StorageInfo->StorageId);
  ASSERT_TRUE(storage);
  // The storage is emptied first, so the counts below are exactly what the test puts in.
  for (const auto& item : storage->Items().All()) storage->Remove(item->Id);
  // The two checks of this kind: "e" wants an empty storage, "i" wants an exact count of one item.
  const std::string kEmpty = R"([{"m":{"t":100006,"e":{}}}])";
  const std::string kThreeCheese = R"([{"m":{"t":100006,"i":{"i":50001,"c":3}}}])";

  // The storage is already empty here, so the refusal comes from the flag alone: loot not yet made
  // must not pass for loot already taken.
  treasure->TreasureInfo->IsLootGenerated = false;
  EXPECT_FALSE(Satisfied(kEmpty)) << "no loot generated yet";
  treasure->TreasureInfo->IsLootGenerated = true;
  EXPECT_TRUE(Satisfied(kEmpty));
  EXPECT_FALSE(Satisfied(kThreeCheese));
  Put(storage, kAdviserCheese, 3);
  EXPECT_FALSE(Satisfied(kEmpty));
  EXPECT_TRUE(Satisfied(kThreeCheese));
  // Now 4 cheese lie there, and the tree asks for exactly 3.
  Put(storage, kAdviserCheese, 1);
  EXPECT_FALSE(Satisfied(kThreeCheese)) << "equality, not at least";

  EXPECT_FALSE(Satisfied(R"([{"m":{"t":100006}}])")) << "neither check";
  // With no storage at all every count is 0, so both the empty check and a wanted count of 0 hold.
  // The loot flag is still set, which these answers need.
  treasure->StorageInfo = nullptr;
  EXPECT_TRUE(Satisfied(kEmpty)) << "a treasure without a storage holds nothing";
  EXPECT_TRUE(Satisfied(R"([{"m":{"t":100006,"i":{"i":50001,"c":0}}}])"));
  EXPECT_FALSE(Satisfied(R"([{"m":{"t":2,"e":{}}}])")) << "a hog is no treasure";
  EXPECT_FALSE(Satisfied(R"([{"m":{"t":500002,"e":{}}}])")) << "none of the type";
}

TEST_F(WizardTriggerConditionTest, EquippedChecksASlotLeftEmptyOrAnItemWorn) {
  const AdviserCase kCases[] = {
      {"the head slot is empty", R"([{"z":{"e":{"i":103}}}])", true},
      {"the weapon slot holds the axe", R"([{"z":{"e":{"i":106}}}])", false},
      {"the axe is worn", R"([{"z":{"i":{"i":11}}}])", true},
      {"the cap lies in the bag", R"([{"z":{"i":{"i":150001}}}])", false},
      {"neither check", R"([{"z":{}}])", false},
  };
  // The cases rest on the new player's gear: the axe worn in the weapon slot, nothing on the head
  // and the cap only carried. Carrying an item is not wearing it, and a node with neither check
  // does not hold.
  for (const AdviserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Satisfied(c.tree), c.satisfied);
  }
}

TEST_F(WizardTriggerConditionTest, NearbyWantsAListedObjectWithinTheDistanceOfTheHerosPlace) {
  const auto tree = SectorObjectOf(kAdviserPineTree);
  ASSERT_TRUE(tree && tree->Place);
  // 3 cells across and 4 along: 5 away.
  const auto place = SceneObjectPlace::Create(tree->Place->X() - 3, tree->Place->Y() + 4);
  // The context is given raw pointers, so the object and the place must outlive it. The offsets of
  // 3 and 4 give a distance of 5, which the limit includes: 5 holds and 4.999 does not.
  const ConditionContext nearby = ConditionContext::Nearby(tree.get(), place.get());
  const AdviserCase kCases[] = {
      {"exactly at the distance", R"([{"r":{"o":[3,250001],"d":5}}])", true},
      {"just beyond it", R"([{"r":{"o":[250001],"d":4.999}}])", false},
      {"another type", R"([{"r":{"o":[3],"d":50}}])", false},
      {"no type list", R"([{"r":{"d":50}}])", false},
  };
  for (const AdviserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Satisfied(c.tree, nearby), c.satisfied);
  }
  // The type is listed and the distance generous, so the refusals below come from the context
  // alone: with no object or no place the condition answers false instead of failing.
  const std::string kNear = R"([{"r":{"o":[250001],"d":50}}])";
  EXPECT_FALSE(Satisfied(kNear)) << "the regular empty context";
  EXPECT_FALSE(Satisfied(kNear, ConditionContext::Nearby(tree.get(), nullptr)));
  EXPECT_FALSE(Satisfied(kNear, ConditionContext::Nearby(nullptr, place.get())));
}

TEST_F(WizardTriggerConditionTest, GlobalCooldownPassesTheFirstHintAndThenWaitsItsTime) {
  // 600000000 ticks are 60 seconds.
  const std::string kMinute = R"([{"g":{"d":600000000}}])";
  EXPECT_TRUE(Satisfied(kMinute)) << "before the first hint of the session";
  // Showing a hint stamps the current time as the last exposure, and the cooldown runs from there.
  // It applies across all triggers, whichever one was shown.
  Wizard().OnShown(*AdviserTrigger(kMinute));
  EXPECT_FALSE(Satisfied(kMinute));
  data->NormalizationTime += base::TimeSpan::FromSeconds(59);
  EXPECT_FALSE(Satisfied(kMinute));
  // 59 and 1 make exactly the 60 seconds, and the end of the wait is included.
  data->NormalizationTime += base::TimeSpan::FromSeconds(1);
  EXPECT_TRUE(Satisfied(kMinute));
  EXPECT_FALSE(Satisfied(R"([{"g":{"d":9223372036854775807}}])"))
      << "the largest span, which added to the time would leave the range";
}

TEST_F(WizardTriggerConditionTest, ExposureCountsPerScenePerSessionPerPlayerAndCompletions) {
  // Trigger 1: once a scene, twice a session, three times a player, until one completion.
  const std::string kTree = R"([{"e":{"e":1,"s":2,"p":3,"c":1}}])";
  // It carries the same default id as the triggers made inside the helpers, so what is shown or
  // completed here is counted for them too.
  const auto trigger = AdviserTrigger(kTree);
  EXPECT_TRUE(Satisfied(kTree));
  Wizard().OnShown(*trigger);
  EXPECT_FALSE(Satisfied(kTree)) << "shown in this scene";
  EXPECT_TRUE(Reachable(kTree)) << "the scene count is not part of reachability";
  // Only the scene's count is cleared: the session stands at 1 of 2 and the player at 1 of 3, so
  // the hint may show again.
  Wizard().ResetSceneExposures();
  EXPECT_TRUE(Satisfied(kTree)) << "a new scene";
  Wizard().OnShown(*trigger);
  // Leaving the scene takes its limit out of play, so the refusal can come only from the 2
  // exposures of the session.
  StandOnTheMap();
  EXPECT_FALSE(Satisfied(kTree)) << "twice in the session, wherever the hero";
  EXPECT_FALSE(Reachable(kTree));

  // The wrapper is made anew and its session counts start from 0, while the 2 stored exposures
  // remain in the data. One more therefore reaches the player's limit of 3.
  Rebuild();  // the next sign-in
  EXPECT_TRUE(Satisfied(kTree)) << "outside a scene the scene count is not read";
  EXPECT_TRUE(Reachable(kTree));
  Wizard().OnShown(*trigger);
  EXPECT_FALSE(Satisfied(kTree)) << "three times for the player";
  EXPECT_FALSE(Reachable(kTree));

  Rebuild();
  // The stored exposures are cleared, and the rebuild cleared the session's, so the one completion
  // alone decides the answer.
  data->WizardData->TriggerExposures.Clear();
  Wizard().OnCompleted(*trigger);
  EXPECT_FALSE(Satisfied(kTree)) << "completed once";
  EXPECT_FALSE(Reachable(kTree));
  // Used-up limits do not come back, so the plain node can never hold again, and for the same
  // reason its negation holds and stays reachable.
  EXPECT_TRUE(Reachable(R"([{"n":1,"e":{"e":1,"s":2,"p":3,"c":1}}])")) << "Not is reachable";
  EXPECT_TRUE(Satisfied(R"([{"n":1,"e":{"e":1,"s":2,"p":3,"c":1}}])"));
}

}  // namespace
}  // namespace game
