// The challenge chest panel and its build tab over the local server's new player in its home
// sector (bench_cell_fixture.h): the build list inside and outside the sector, the tab's badge and
// advance mark, the cell's tasks for an object to build and for an upgrade, the fullest object an
// upgrade reads (none fuller when the upgrade asks for nothing), the button's two roads; the
// panel's chest, points, chosen tab and countdowns.

#include "game/view_models/modules/challenge_chest/challenge_build_view_model.h"
#include "game/view_models/modules/challenge_chest/challenges_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../crafting/bench_cell_fixture.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_tooltip_service.h"

namespace game {
namespace {

// Used in a goal, the campfire type gives the cell a build task and its second level an upgrade
// task of a standing campfire. The item id differs from the type id: the result icon and the
// crafting form go by 200001, while goals go by 50027.
constexpr int32_t kCampfire = 50027;        // furniture; item 200001, recipe of 3 pine logs
constexpr int32_t kCampfireLevel2 = 50031;  // the campfire's next level: 5 pine logs
constexpr int32_t kCampfireItem = 200001;
constexpr int32_t kStoneWallsType = 200007;  // the wooden walls' next level: 4 stones

// A build challenge of the served type 2 (10 points) for the object types.
std::string BuildChallengeJson(int32_t id, const std::vector<int32_t>& types, bool built = false,
                               bool claimed = false) {
  // The built flag goes on each object of the goal alike; a partly built challenge is made by
  // editing the parsed objects after sign-in data is filled. For id 2, one campfire and built set,
  // the result is {"i": 2, "t": 2, "b": {"g": {"o": [{"t": 50027, "b": true}]}}}, where the outer
  // b is the build part and the inner one the built flag.
  std::string objects;
  for (const int32_t type : types) {
    if (!objects.empty()) objects += ",";
    objects += R"({"t": )" + std::to_string(type) + (built ? R"(, "b": true})" : "}");
  }
  return R"({"i": )" + std::to_string(id) + R"(, "t": 2)" + (claimed ? R"(, "r": true)" : "") +
         R"(, "b": {"g": {"o": [)" + objects + "]}}}";
}

// Tests sign in with a list of challenges through SignInWith, which also leaves the player pointer
// on that world's data. Later changes go through Edit on that pointer, and a model read goes
// through a guard from Read. The cell is filled by Show at once, whereas lists and panels catch up
// on a Frame, and a command started by a button needs Frames.
class ChallengeBuildTabTest : public test::BenchCellFixture {
 protected:
  using Adjust = std::function<void(UserGameData&)>;

  // Holds the adjustments by value, so the result may outlive the caller's list. They run in list
  // order and a later one sees what an earlier one wrote. An empty std::function among them would
  // throw when called.
  static Adjust All(const std::vector<Adjust>& adjusts) {
    return [adjusts](UserGameData& game) {
      for (const auto& adjust : adjusts) adjust(game);
    };
  }

  // The world signed in, changed by `adjust` first, with a segment for the commands.
  void SignIn(const Adjust& adjust) {
    // The adjustment has to reach the world before the sign-in reads it, and the segment is
    // connected to the world that is then signed in.
    SignInWorld(adjust);
    ConnectSegment();
  }

  // Enough frames for a refresh, the command it runs and the refresh its events bring.
  void Frames() {
    for (int i = 0; i < 4; ++i) Frame();
  }

  // The home sector's furniture storage's first item; 0 without one.
  int32_t FurnitureItemId() {
    auto guard = Read();
    const auto* inventory = guard.Model()->User().Scenes()->Sector()->Inventory();
    const auto storage = inventory->Storage(StorageTypeId::Furniture);
    // The decltype branch yields an empty list of the same type, so a missing storage and an empty
    // one both end in 0.
    const auto items = storage ? storage->Items().All() : decltype(storage->Items().All()){};
    return items.empty() ? 0 : items.front()->Id;
  }

  std::optional<int32_t> TargetId() {
    auto guard = Read();
    return guard.Model()->User().Scenes()->Sector()->BuildTargetId();
  }

  // The player's challenges replaced by the list, then a sign-in of the world changed by `adjust`.
  void SignInWith(const std::vector<std::string>& challenges, const Adjust& adjust = {}) {
    // Joins the challenges into one JSON array, so no challenges give "[]" and the player has an
    // empty list, not a missing one.
    std::string list;
    for (const auto& challenge : challenges) list += (list.empty() ? "" : ",") + challenge;
    // The list is parsed before the test's own adjustment runs, so that adjustment may index into
    // the new challenges. A default, empty adjustment is swapped for one that does nothing,
    // because All calls whatever it holds.
    SignIn(All({[this, list](UserGameData& game) {
                  // A raw pointer into the world's data, taken anew on each sign-in, so after a
                  // second sign-in it refers to the newer player. It must not be used before
                  // SignInWith has run.
                  player = &game;
                  game.ChallengesData->All =
                      json::FromJsonStr<std::vector<std::shared_ptr<Challenge>>>("[" + list + "]");
                },
                adjust ? adjust : Adjust([](UserGameData&) {})}));
  }

  void Show(int32_t id) {
    // The cell is made once, enabled and given a frame, and later calls set the same cell again.
    // The upgrade test depends on this reuse to see that nothing of the earlier challenge stays
    // behind.
    if (!cell) {
      cell = std::make_shared<ChallengeBuildItemViewModel>();
      cell->Enable();
      Frame();
    }
    // Set fills the cell under the guard, so callers check its values right after Show without
    // another frame.
    auto guard = Read();
    cell->Set(guard, id);
  }

  bool RefreshProvider(BuildTabDataProvider& provider) {
    // Returns the provider's own answer on whether the tab has to be redrawn, and runs it
    // directly, without waiting for a change event.
    auto guard = Read();
    return provider.Refresh(guard);
  }

  // The player off every scene, on the map.
  void LeaveTheSector() {
    // The scene state is cleared straight in the data, so the challenges' change event is queued
    // by hand to make an enabled list refresh on the next frame.
    Edit([this](CompositeModel& model) {
      player->MapData->InSceneState = nullptr;
      model.User().Challenges()->OnChanged.Enqueue();
    });
    Frame();
  }

  // A second campfire beside the first, each holding the pine logs in its upgrade slot.
  static Adjust TwoCampfiresHolding(int32_t first, int32_t second) {
    return [=](UserGameData& game) {
      auto& sector = *game.SceneData->SectorScene;
      std::shared_ptr<SceneObject> original;
      // The campfire is found by its type, since its object id belongs to the sector. The search
      // goes through the whole map, so it expects the single campfire of the new player.
      for (const auto& [id, object] : *sector.SceneObjects) {
        if (static_cast<int32_t>(object->TypeId) == kCampfire) original = object;
      }
      // A failed assertion here returns from the lambda only; the sign-in around it goes on.
      ASSERT_NE(original, nullptr);
      // The copy takes over the original's pointers, so what must differ between the two
      // campfires, the id, the place and the storage info, is replaced in the lines below.
      auto copy = std::make_shared<SceneObject>(*original);
      copy->Id = sector.NextObjectId++;
      copy->Place = SceneObjectPlace::Create(original->Place->X() + 3, original->Place->Y());
      auto& container = *sector.Inventory;
      // The second campfire needs a storage of its own, or both would hold the same logs. The new
      // id has to agree in three places: the storage itself, the key in the container and the
      // object's storage info.
      auto storage =
          std::make_shared<InventoryStorage>(*container.Storages[original->StorageInfo->StorageId]);
      storage->Id = container.NextStorageId++;
      // The info is cloned before its storage id is written; writing through the shared pointer
      // would send the original campfire to the new storage as well.
      copy->StorageInfo = std::make_shared<StorageObjectInfo>(*original->StorageInfo);
      copy->StorageInfo->StorageId = storage->Id;
      container.Storages.Set(storage->Id, storage);
      sector.SceneObjects->Add(copy->Id, copy);
      // Empties the storage first, so that it holds exactly the given logs; zero leaves it without
      // items or slots. The slot finds its stack by item id 1, and the next item id moves to 2 to
      // stay clear of it.
      const auto fill = [](InventoryStorage& into, int32_t logs) {
        into.Slots.clear();
        into.Items.Clear();
        if (logs == 0) return;
        auto item = std::make_shared<InventoryItem>();
        item->Id = 1;
        item->TypeId = test::kPineLog;
        item->StorableInfo = std::make_shared<StorableObjectInfo>();
        item->StorableInfo->Count = logs;
        into.Items.Add(1, item);
        auto slot = std::make_shared<InventorySlot>();
        slot->Index = 4;  // the campfire's first upgrade slot
        slot->ItemId = 1;
        into.Slots.push_back(slot);
        into.NextItemId = 2;
      };
      // The first amount goes to the campfire that stood there already and the second to the copy
      // added after it.
      fill(*container.Storages[original->StorageInfo->StorageId], first);
      fill(*storage, second);
    };
  }

  std::vector<int32_t> ShownIds(const ChallengeBuildViewModel& list) {
    // Keeps the order of display, so comparing the result checks the sorting as well as the choice
    // of challenges.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.Items.Count(); ++i) ids.push_back(list.Items.At(i)->Id());
    return ids;
  }

  // As a member it is destroyed after TearDown has run, so it outlasts the cell, which is disabled
  // and released there.
  core::test::ScopedService<core::ITooltipService> tooltips{
      std::make_shared<core::test::RecordingTooltipService>()};
  std::shared_ptr<ChallengeBuildItemViewModel> cell;
  UserGameData* player = nullptr;  // the signed-in world's data

  void TearDown() override {
    // The cell is disabled and let go while the fixture's services and model still stand; the base
    // teardown comes last. The cell is null in tests that call no Show.
    if (cell) cell->Disable();
    cell.reset();
    test::BenchCellFixture::TearDown();
  }
};

TEST_F(ChallengeBuildTabTest, TheListShowsUnclaimedBuildChallengesInTheHomeSectorOnly) {
  SignInWith({BuildChallengeJson(1, {kCampfire, kCampfire, kCampfire}),
              BuildChallengeJson(2, {kCampfire}, true),
              BuildChallengeJson(3, {kCampfire}, true, true), BuildChallengeJson(4, {kCampfire}),
              R"({"i": 5, "t": 1, "c": {"g": {"i": [{"t": 3, "r": 1}]}}})"},
             [](UserGameData& game) {
               // Two of the three campfires of challenge 1 stand already.
               (*game.ChallengesData->All)[0]->Build->Goal->Objects[0]->IsBuilt = true;
               (*game.ChallengesData->All)[0]->Build->Goal->Objects[1]->IsBuilt = true;
             });
  auto list = std::make_shared<ChallengeBuildViewModel>();
  list->Enable();
  Frame();
  // Challenge 2 is at 1 of 1, challenge 1 at 2 of 3 and challenge 4 at 0 of 1. Challenge 3 is left
  // out as claimed, and challenge 5 because its goal is not a build goal.
  EXPECT_EQ(ShownIds(*list), (std::vector<int32_t>{2, 1, 4}))
      << "the completed one first, then two of three built before none of one";
  EXPECT_TRUE(list->IsOwnSector.Value());
  EXPECT_FALSE(list->ShowEmptyLabel.Value());

  // The clock moves before the player leaves, so the refresh on leaving already counts from 20
  // hours into the day: 24 - 20 = 4 hours, or 14400 seconds.
  clock->SetUtcNow(kStart + base::TimeSpan::FromHours(20));
  LeaveTheSector();
  EXPECT_EQ(list->Items.Count(), 0);
  EXPECT_FALSE(list->IsOwnSector.Value());
  EXPECT_FALSE(list->ShowEmptyLabel.Value());
  EXPECT_DOUBLE_EQ(list->NextUpdateIn.Value(), 4 * 3600);
  BuildTabDataProvider provider(nullptr, *localization);
  // Challenge 2 is still complete and unclaimed, yet away from the home sector the tab shows
  // neither badge nor mark.
  EXPECT_TRUE(RefreshProvider(provider));
  EXPECT_FALSE(provider.GetTabData().HasReward);
  EXPECT_EQ(provider.GetTabData().ForceShowMark, std::optional<bool>(false));
  list->Disable();
}

TEST_F(ChallengeBuildTabTest, TheTabBadgeWaitsForAClaimAndTheMarkForAnAdvance) {
  // The tab's name is checked before any refresh, so the header text is put in place before the
  // provider is built.
  localization->texts[std::string(BuildTabDataProvider::Header)] = "Build";
  SignInWith({});
  BuildTabDataProvider provider(nullptr, *localization);
  EXPECT_EQ(provider.Id(), ChallengeTabId::Build);
  EXPECT_EQ(provider.GetTabData().TabName, "Build");
  // One provider goes through all the steps, so their order matters: the fourth expects no redraw
  // because the third left the same challenge and badge. Redraw is more than a difference of the
  // two flags, as the last two steps both show neither and still ask for one.
  struct Step {
    std::string name;
    std::vector<std::string> challenges;
    bool redraw;
    bool badge;
    bool mark;
  };
  const std::vector<Step> steps = {
      {"the crafted campfire waits in the furniture storage",
       {BuildChallengeJson(1, {kCampfire})},
       true,
       false,
       true},
      {"two objects are not one step",
       {BuildChallengeJson(1, {kCampfire, kCampfire})},
       true,
       false,
       false},
      {"a completed challenge waits for its claim",
       {BuildChallengeJson(1, {kCampfire}, true)},
       true,
       true,
       false},
      {"the badge shown already", {BuildChallengeJson(1, {kCampfire}, true)}, false, true, false},
      {"a claimed challenge", {BuildChallengeJson(1, {kCampfire}, true, true)}, true, false, false},
      {"an upgrade goal whose own type has no upgrade price",
       {BuildChallengeJson(1, {kStoneWallsType})},
       true,
       false,
       false},
  };
  for (const Step& step : steps) {
    // Replaces the list in place under the same sign-in. No change event is queued, because the
    // provider is refreshed by hand on the next line.
    Edit([&](CompositeModel&) {
      player->ChallengesData->All = json::FromJsonStr<std::vector<std::shared_ptr<Challenge>>>(
          "[" + (step.challenges.empty() ? "" : step.challenges[0]) + "]");
    });
    EXPECT_EQ(RefreshProvider(provider), step.redraw) << step.name;
    EXPECT_EQ(provider.GetTabData().HasReward, step.badge) << step.name;
    EXPECT_EQ(provider.GetTabData().ForceShowMark, std::optional<bool>(step.mark)) << step.name;
  }
}

TEST_F(ChallengeBuildTabTest, ACraftedObjectFillsTheTasksAndItsButtonSelectsItForPlacing) {
  SignInWith({BuildChallengeJson(1, {kCampfire})});
  Show(1);
  EXPECT_TRUE(cell->IsEnabled.Value());
  EXPECT_FALSE(cell->IsUpgradeTask.Value());
  ASSERT_EQ(cell->Tasks.Count(), 1);
  EXPECT_EQ(cell->Tasks.At(0)->IconIndex.Value(), static_cast<int32_t>(test::kPineLog));
  // The campfire crafted already stands for its whole recipe, so the single task reads 3 of 3 pine
  // logs.
  EXPECT_EQ(cell->Tasks.At(0)->CurrentCount.Value(), 3);
  EXPECT_TRUE(cell->Tasks.At(0)->Completed.Value());
  EXPECT_TRUE(cell->CanBuild.Value());
  EXPECT_EQ(cell->ResultItem->IconIndex.Value(), kCampfireItem);
  EXPECT_TRUE(cell->ShowResultItem.Value());
  // Progress counts the goal's objects, not the ingredients: one campfire is asked for and none is
  // marked built, even though one lies in the storage.
  EXPECT_EQ(cell->ProgressText.Value(), "0/1");
  EXPECT_DOUBLE_EQ(cell->ProgressMax.Value(), 1);

  // The id is read before the button is pressed, because the build target is compared with this
  // very stored item. Zero would mean an empty storage and make that comparison meaningless.
  const int32_t item = FurnitureItemId();
  ASSERT_NE(item, 0);
  cell->Build();
  Frames();
  EXPECT_EQ(TargetId(), std::optional<int32_t>(item));
  // Taken after TargetId has returned and released its own guard, then held to the end of the
  // test.
  auto guard = Read();
  EXPECT_TRUE(guard.Model()->User().Scenes()->Sector()->IsItemBuildTarget());
  EXPECT_EQ(guard.Model()->User().Scenes()->Sector()->BuildMode(), std::optional<int32_t>(2));
}

TEST_F(ChallengeBuildTabTest, WithNothingCraftedTheTasksCountTheBagAndTheButtonOpensCrafting) {
  SignInWith({BuildChallengeJson(1, {kCampfire})},
             All({NothingCarried(), [](UserGameData& game) {
                    auto& furniture = game.SceneData->SectorScene->Inventory;
                    for (auto& [id, storage] : furniture->Storages) {
                      if (storage->TypeId == StorageTypeId::Furniture) {
                        // Items and slots are cleared together, since a slot refers to its item by
                        // id.
                        storage->Items.Clear();
                        storage->Slots.clear();
                      }
                    }
                  }}));
  Show(1);
  ASSERT_EQ(cell->Tasks.Count(), 1);
  EXPECT_EQ(cell->Tasks.At(0)->CurrentCount.Value(), 0);
  EXPECT_EQ(cell->Tasks.At(0)->NeedCount.Value(), 3);
  EXPECT_FALSE(cell->Tasks.At(0)->Completed.Value());
  EXPECT_FALSE(cell->CanBuild.Value()) << "the bag cannot pay the recipe";

  // The button works although CanBuild is false; with nothing to place it leads to crafting, and
  // the form appears once the main thread has been pumped.
  cell->Build();
  PumpMainThread();
  ASSERT_FALSE(forms->Chain().empty());
  const auto opened =
      std::dynamic_pointer_cast<MainActivityFormNavigation>(forms->Chain().back()->Navigation());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->TabToOpen, MainActivityFormTabs::CraftTab);
  // The form is pointed at the campfire's item id, 200001, not at the object type named in the
  // goal.
  EXPECT_EQ(opened->IndexToOpen, kCampfireItem);

  const size_t before = forms->Records().size();
  // The challenge vanishes without an event or a new Show, so the cell still holds id 1 and the
  // press itself has to notice that the challenge is gone.
  Edit([this](CompositeModel&) { player->ChallengesData->All->clear(); });
  cell->Build();
  PumpMainThread();
  EXPECT_EQ(forms->Records().size(), before) << "a gone challenge opens nothing";
}

// Logs in the upgrade slots of the two campfires; five pine logs upgrade one, so two are 40
// percent and three 60.
struct FullestCase {
  int32_t first;
  int32_t second;
  // Tells which of the two campfires, in the sector's order, the cell is expected to pick.
  bool secondChosen;
};

class ChallengeBuildUpgradeTest : public ChallengeBuildTabTest,
                                  public ::testing::WithParamInterface<FullestCase> {};

TEST_P(ChallengeBuildUpgradeTest, AnUpgradeReadsTheFullestObjectAndAReusedCellForgetsIt) {
  const FullestCase c = GetParam();
  SignInWith({BuildChallengeJson(1, {kCampfireLevel2}), BuildChallengeJson(2, {kCampfire})},
             TwoCampfiresHolding(c.first, c.second));
  Show(1);
  EXPECT_TRUE(cell->IsEnabled.Value());
  EXPECT_TRUE(cell->IsUpgradeTask.Value());
  // Collected in the order in which the sector lists its objects, the order that also settles a
  // tie. The block ends the guard before the cell is set again.
  std::vector<int32_t> campfires;
  {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (static_cast<int32_t>(object->TypeId) == kCampfire) campfires.push_back(id);
    }
  }
  ASSERT_EQ(campfires.size(), 2u);
  EXPECT_EQ(cell->UpgradeObjectId(), std::optional<int32_t>(campfires[c.secondChosen ? 1 : 0]));
  ASSERT_EQ(cell->Tasks.Count(), 1);
  // The task shows the chosen campfire's logs alone, not the sum of both: for 2 and 3 logs it
  // reads 3 of 5.
  EXPECT_EQ(cell->Tasks.At(0)->CurrentCount.Value(), std::max(c.first, c.second));
  EXPECT_EQ(cell->Tasks.At(0)->NeedCount.Value(), 5);
  EXPECT_FALSE(cell->CanBuild.Value()) << "the chosen campfire holds fewer than five logs";
  EXPECT_FALSE(cell->ShowUpgradeMessage.Value());

  // The same cell set to a challenge of something to build keeps nothing of the upgrade.
  Show(2);
  EXPECT_FALSE(cell->UpgradeObjectId().has_value());
  EXPECT_FALSE(cell->IsUpgradeTask.Value());
  EXPECT_FALSE(cell->ShowUpgradeMessage.Value());
}

// The three cases are a fuller second campfire, a tie at 60 percent and a fuller first one. The
// tie goes to the first, so another object has to be strictly fuller to replace it.
INSTANTIATE_TEST_SUITE_P(FortyAndSixtyPercent, ChallengeBuildUpgradeTest,
                         ::testing::Values(FullestCase{2, 3, true}, FullestCase{3, 3, false},
                                           FullestCase{3, 2, false}));

TEST_F(ChallengeBuildTabTest, AnUpgradeOfNoPriceFillsNothingAndReadsTheFirstObject) {
  // The same logs as in the case that picks the second campfire, so the different pick below comes
  // from the price alone.
  SignInWith({BuildChallengeJson(1, {kCampfireLevel2})}, TwoCampfiresHolding(2, 3));
  // The campfire's upgrade asks for no pine logs at all.
  auto data = std::make_shared<StaticData>(*statics->Data());
  int32_t changed = 0;
  for (auto& type : *data->UserScene->Objects) {
    // A null entry gets id 0, which matches neither campfire, so the condition below skips it
    // before looking into it.
    const int32_t id = type ? static_cast<int32_t>(type->Id) : 0;
    if ((id != kCampfire && id != kCampfireLevel2) || !type->SaleableInfo ||
        !type->SaleableInfo->UpgradeInfo || !type->SaleableInfo->UpgradeInfo->IngredientsInfo) {
      continue;
    }
    // A copied type still points at the same sale, upgrade and ingredient infos, so each level on
    // the way down gets its own copy before the counts are set.
    auto free = std::make_shared<SceneObjectType>(*type);
    free->SaleableInfo = std::make_shared<SaleableTypeInfo>(*type->SaleableInfo);
    free->SaleableInfo->UpgradeInfo =
        std::make_shared<UpgradeTypeInfo>(*type->SaleableInfo->UpgradeInfo);
    auto ingredients =
        std::make_shared<IngredientsTypeInfo>(*type->SaleableInfo->UpgradeInfo->IngredientsInfo);
    if (ingredients->Ingredients) {
      // The ingredients stay listed with a count of zero, so the upgrade remains an upgrade and
      // merely asks for nothing.
      for (auto& ingredient : *ingredients->Ingredients) ingredient.Count = 0;
    }
    free->SaleableInfo->UpgradeInfo->IngredientsInfo = ingredients;
    type = free;
    ++changed;
  }
  // The loop passes over types that lack any link to the ingredients, so without this check the
  // test could go on with the usual price.
  ASSERT_GT(changed, 0);
  // The changed data takes a round trip through JSON and is put in place after the sign-in but
  // before Show creates the cell that reads it.
  statics->Set(test::ReadStaticData(json::ToJsonStr(*data)));
  std::vector<int32_t> campfires;
  {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (static_cast<int32_t>(object->TypeId) == kCampfire) campfires.push_back(id);
    }
  }
  ASSERT_EQ(campfires.size(), 2u);

  Show(1);
  EXPECT_TRUE(cell->IsUpgradeTask.Value());
  EXPECT_EQ(cell->UpgradeObjectId(), std::optional<int32_t>(campfires[0]))
      << "both campfires fill 0 percent: the first in the sector's order, though the second "
         "holds more logs";
}

TEST_F(ChallengeBuildTabTest, AGoalWithoutObjectsDisablesTheCell) {
  // The goal is present but its object list is empty; the cell answers by turning itself off and
  // logging an error.
  SignInWith({R"({"i": 1, "t": 2, "b": {"g": {"o": []}}})"});
  Show(1);
  EXPECT_FALSE(cell->IsEnabled.Value());
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error,
                        "Can't refresh build challenge: "
                        "challenge.Build.Goal.Objects.IsNullOrEmpty()"));
}

using ChallengesPanelTest = ChallengeBuildTabTest;

// The new player's chest pools: the initial one (30 points, reward chest 1; 40 points, chest 2),
// then the regular one (50, chest 1; 60, chest 1 or 2 by tier; 70, chest 2).
std::function<void(UserGameData&)> ChestAt(bool initial, int32_t revision, int32_t points) {
  // The revision counts from zero within the pool chosen by the mode: initial with revision 1 is
  // the chest of 40 points, regular with revision 1 the one of 60.
  return [=](UserGameData& game) {
    game.ChallengesData->Points = points;
    game.ChallengesData->Chests = std::make_shared<UserChallengeChestsData>();
    game.ChallengesData->Chests->IsInitialMode = initial;
    game.ChallengesData->Chests->Revision = revision;
  };
}

TEST_F(ChallengesPanelTest, ThePanelShowsTheChestAndItsPointsCappedOnTheBar) {
  localization->texts["chest.reward_chest_1.name"] = "Small chest";
  localization->texts["chest.reward_chest_2.name"] = "Big chest";
  struct Case {
    std::string name;
    std::function<void(UserGameData&)> world;
    std::string chest;
    int32_t required;
    int32_t points;
  };
  // In the last case the name stays empty when no tier fits level 500, while the 60 points still
  // come from the chest's place in its pool.
  const std::vector<Case> cases = {
      {"points above the chest's", ChestAt(true, 1, 45), "Big chest", 40, 45},
      {"the chest of the hero's tier", ChestAt(false, 1, 12), "Small chest", 60, 12},
      {"no tier holds the hero's level",
       [](UserGameData& game) {
         ChestAt(false, 1, 12)(game);
         game.HeroData->Level = 500;
       },
       "", 60, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case signs in again and builds a fresh panel, which is disabled at the end of its turn
    // so that it does not carry over into the next world.
    SignInWith({}, c.world);
    auto panel = ChallengesViewModel::Create();
    panel->Enable();
    panel->Set(std::nullopt);
    Frame();
    EXPECT_EQ(panel->ChestName.Value(), c.chest);
    EXPECT_EQ(panel->BannerName.Value(), "challengechest_" + std::to_string(c.required));
    EXPECT_EQ(panel->CurrentChestPoints.Value(), c.required);
    EXPECT_DOUBLE_EQ(panel->NeedProgress.Value(), c.required);
    EXPECT_DOUBLE_EQ(panel->CurrentProgress.Value(), c.points);
    // Only the slider is capped: with 45 points for a chest of 40 it stands at 40, while the
    // progress value keeps 45.
    EXPECT_DOUBLE_EQ(panel->CurrentSliderProgress.Value(), std::min(c.points, c.required));
    EXPECT_EQ(panel->Tabs.Count(), 4);
    panel->Disable();
  }
  // The warning comes from the case with level 500; the log is searched once, after all the cases.
  EXPECT_TRUE(logs.Find(logging::LoggingLevel::Warn, "No challenge tier holds"));
}

TEST_F(ChallengesPanelTest, OpeningForAChallengeSelectsItsTabWithItsDescription) {
  localization->texts[std::string(CraftTabDataProvider::DescriptionKey)] = "Craft things";
  SignInWith({R"({"i": 1, "t": 1, "c": {"g": {"i": [{"t": 3, "r": 1}]}}})",
              R"({"i": 2, "t": 3, "k": {"g": {"n": [{"t": 5, "r": 2}]}}})",
              BuildChallengeJson(3, {kCampfire}), R"({"i": 4, "t": 6})"});
  auto panel = ChallengesViewModel::Create();
  panel->Enable();
  Frame();
  // Challenges 1, 2 and 3 are for crafting, killing and building and lead to tabs 1, 2 and 3. A
  // type without a tab, an unknown id and no id at all fall back to tab 0. The closing return to
  // challenge 1 leaves the craft tab selected for the description check after the loop.
  const std::vector<std::pair<std::optional<int32_t>, int32_t>> cases = {
      {1, 1}, {2, 2}, {3, 3}, {4, 0}, {99, 0}, {std::nullopt, 0}, {1, 1}};
  for (const auto& [challenge, tab] : cases) {
    panel->Set(challenge);
    Frame();
    EXPECT_EQ(panel->SelectedTabIndex.Value(), tab) << challenge.value_or(-1);
    // Checks the other tabs too, so a tab left selected by the previous challenge would show up
    // here.
    for (int32_t i = 0; i < panel->Tabs.Count(); ++i) {
      EXPECT_EQ(panel->Tabs.At(i)->TabSelected.Value(), i == tab) << i;
    }
  }
  EXPECT_EQ(panel->TabDescription.Value(), "Craft things");
  panel->Disable();
}

TEST_F(ChallengesPanelTest, TheKillTabCountsToTheNextDayOnlyWithoutAKillChallenge) {
  // The player's model was last normalized at 18:00.
  SignInWith(
      {R"({"i": 1, "t": 1, "c": {"g": {"i": [{"t": 3, "r": 1}]}}})"},
      [](UserGameData& game) { game.NormalizationTime = kStart + base::TimeSpan::FromHours(18); });
  auto panel = ChallengesViewModel::Create();
  panel->Enable();
  Frame();
  panel->Set(std::nullopt);
  Frame();
  panel->OnTabClick(panel->Tabs.At(2));
  Frame();
  // From 18:00 to midnight is 6 hours, or 21600 seconds.
  EXPECT_EQ(panel->TabTimer.Value(), "21600s");
  panel->OnTabClick(panel->Tabs.At(1));
  Frame();
  EXPECT_EQ(panel->TabTimer.Value(), "") << "the craft tab has no countdown";
  // The new challenge is for killing and still to be done. Its change event is queued by hand, and
  // tab 2 is then chosen again to read the timer in the new state.
  Edit([this](CompositeModel& model) {
    player->ChallengesData->All->push_back(json::FromJsonStr<std::shared_ptr<Challenge>>(
        R"({"i": 2, "t": 3, "k": {"g": {"n": [{"t": 5, "r": 2}]}}})"));
    model.User().Challenges()->OnChanged.Enqueue();
  });
  panel->OnTabClick(panel->Tabs.At(2));
  Frame();
  EXPECT_EQ(panel->TabTimer.Value(), "") << "a kill challenge to do";
  panel->Disable();
}

TEST_F(ChallengesPanelTest, TheDailyTabCountsToTheNextCardWhileItIsShown) {
  // Taken from the clock before the sign-in and captured by value, so the card falls due exactly
  // 90 seconds from this moment.
  const base::DateTime due = clock->UtcNow() + base::TimeSpan::FromSeconds(90);
  SignInWith({}, [due](UserGameData& game) {
    // The first card is opened already, so the countdown has to come from the second, which is
    // closed and has a time set.
    auto daily = std::make_shared<OldUserDailyChallengesData>();
    auto opened = std::make_shared<DailyChallengeCard>();
    opened->Id = 1;
    opened->IsOpened = true;
    auto next = std::make_shared<DailyChallengeCard>();
    next->Id = 2;
    next->WillBeAvailableAt = due;
    daily->Cards = {opened, next};
    game.ChallengesData->OldDaily = daily;
  });
  auto panel = ChallengesViewModel::Create();
  panel->Enable();
  panel->Set(std::nullopt);
  Frame();
  // No tab has been clicked yet: setting no challenge selects tab 0, the daily one, and that
  // starts the countdown.
  EXPECT_EQ(panel->TabTimer.Value(), "90s");

  panel->OnTabClick(panel->Tabs.At(3));
  Frame();
  EXPECT_EQ(panel->TabTimer.Value(), "") << "the build tab has no countdown";
  panel->OnTabClick(panel->Tabs.At(0));
  Frame();
  EXPECT_EQ(panel->TabTimer.Value(), "90s") << "back on the daily tab the countdown shows again";

  // The countdown follows the normalization ticks and empties once the card's time has come.
  TickAfter(30);
  EXPECT_EQ(panel->TabTimer.Value(), "60s");
  // The waits add up to 30 + 60 = 90 seconds, so this is the very moment the card is due, and the
  // text is empty instead of "0s".
  TickAfter(60);
  EXPECT_EQ(panel->TabTimer.Value(), "");
  panel->Disable();
}

}  // namespace
}  // namespace game
