/*
 * Drives the upgrade panel for a bench, a recycler and a chest, and checks the texts, prices,
 * ingredient cells and commands it produces. A test first installs static data with UpgradeLine or
 * Upgrades, then signs the player in with a starting state, then binds a panel with Panel, since
 * each step reads what the one before left. Both data helpers start from the snapshot SetUp keeps,
 * which already has the bench's Upgrade slots. Commands are checked by name through Sent, and the
 * end of an upgrade through the completions counter after Normalized has moved the player's clock.
 */
#include "game/view_models/modules/crafting/upgrade_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_panel_fixture.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "support/view_models/loaded_store.h"

namespace game {
namespace {

using test::kBenchType;
using test::kPineLog;
using test::kStone;
using test::kStoneAxe;
using test::What;

// The bench's next level in the upgrade line; it may unlock a recipe of stone axes.
constexpr auto kNextBench = static_cast<SceneObjectTypeId>(59002);
// The bench storage's Upgrade slots added by the fixture.
constexpr int32_t kFirstUpgradeSlot = 4;

// Holds the text templates, the row editing and the clock helper that the tests below share. The
// expected strings in the tests are the templates from SetUp with their arguments filled in, so a
// change to a template changes the expectations too.
class UpgradeViewModelTest : public test::BenchPanelFixture {
 protected:
  // The base set-up has to run first, because the localization texts and the statics are used
  // right after it.
  void SetUp() override {
    BenchPanelFixture::SetUp();
    auto& texts = localization->texts;
    // Argument 0 is the object's name and argument 1 its level, so a level 1 bench reads "Bench
    // L1".
    texts[std::string(UpgradeViewModel::BenchNameFormatKey)] = "{0} L{1}";
    texts[std::string(UpgradeViewModel::FullUpdatedBoostKey)] = "boost {0}";
    texts[std::string(UpgradeViewModel::CraftingSpeedBonusKey)] = "Crafting speed";
    texts[std::string(UpgradeViewModel::RecycleSpeedBonusKey)] = "Recycling speed";
    texts[std::string(UpgradeViewModel::RecycleSlotBonusKey)] = "Offer slots";
    texts[std::string(UpgradeViewModel::ChestBoostNameKey)] = "Stack size";
    texts[std::string(UpgradeViewModel::FullBonusSceneObjectFormatKey)] = "full {0}";
    texts[std::string(UpgradeViewModel::CurrentUpdatedSceneObjectFormatKey)] = "next {0}";
    texts["object.carpenters_bench.name"] = "Bench";
    texts["item.stone_axe.name"] = "Stone axe";
    // The end of a range is exclusive: slots 0 to 2 are Regular, slot 3 is Crafting and slots 4 to
    // 8 are Upgrade. The ranges meet without a gap or an overlap.
    BenchStorageSlots({{SlotTypeId::Regular, 0, 3},
                       {SlotTypeId::Crafting, 3, 4},
                       {SlotTypeId::Upgrade, kFirstUpgradeSlot, kFirstUpgradeSlot + 5}});
    // Taken after the slots were added, so the data helpers begin from rows that already have
    // somewhere to put upgrade ingredients.
    _served = statics->Data();
  }

  // The sector's bench upgrades for 5 logs and 3 stones (40 crystals, 10 s) into a next level,
  // unless `last`; the next level unlocks the stone axe when `unlocksRecipe`. The crafting
  // accelerations of both levels as given.
  void UpgradeLine(bool last, bool unlocksRecipe, double acceleration, double nextAcceleration) {
    // The edits go into a new StaticData object, which becomes the current one at the Set call at
    // the end, once the rows are changed and cached.
    auto data = std::make_shared<StaticData>(*_served);
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    const auto withAcceleration = [](SceneObjectType& type, double value) {
      // Copying a SceneObjectType copies the shared pointer to its BuildingInfo and not the info
      // itself. The clone lets this level and the next hold different accelerations and keeps the
      // change off the row the copy came from.
      type.BuildingInfo = std::make_shared<BuildingTypeInfo>(*type.BuildingInfo);
      type.BuildingInfo->BenchInfo = std::make_shared<BenchTypeInfo>();
      type.BuildingInfo->BenchInfo->CraftingTimeAcceleration = value;
    };
    std::shared_ptr<SceneObjectType> next;
    // The loop variable is a reference to the list's pointer, so assigning to it below swaps the
    // edited copy into the list.
    for (auto& type : objects) {
      if (type->Id != kBenchType) continue;
      auto own = std::make_shared<SceneObjectType>(*type);
      withAcceleration(*own, acceleration);
      if (last) {
        own->NextTypeId.reset();  // the served bench has a next level
      } else {
        // The next level is derived from the bench's already edited row and then gets its own
        // acceleration, so the order of these two calls matters.
        next = UpgradesInto(*own, kNextBench);
        withAcceleration(*next, nextAcceleration);
      }
      type = own;
      break;
    }
    // Added after the loop, because growing the vector inside it could invalidate the iterators
    // and the reference in use. With `last` there is no next level and the list keeps its length.
    if (next) objects.push_back(next);
    scenes.Objects = objects;
    // The cache is rebuilt after the list has been assigned back, so that it covers the new level
    // as well as the changed one.
    scenes.Cache();
    if (unlocksRecipe) {
      auto& crafting = *data->Crafting;
      auto recipes = *crafting.Recipes;
      // The 59002 in the recipe is the id of kNextBench, which ties the recipe to the next level
      // and not to the bench the player has. The two numbers have to change together.
      recipes.push_back(std::make_shared<ItemRecipe>(*json::FromJsonStr<ItemRecipe>(
          R"({"d":302,"r":11,"a":1,"i":{"x":[{"i":3,"c":2}]},"b":59002,"c":90,"v":true})")));
      crafting.Recipes = recipes;
      crafting.Cache();
    }
    statics->Set(data);
  }

  // The row of `typeId` upgraded into a copy named `nextId`, both changed by `edit` (the next row
  // none for a last level), over the served data with the Upgrade slots; the storage type rows
  // changed by `storages` first.
  void Upgrades(SceneObjectTypeId typeId, std::optional<SceneObjectTypeId> nextId,
                const std::function<void(SceneObjectType&, SceneObjectType*)>& edit,
                const std::function<void(std::vector<std::shared_ptr<InventoryStorageType>>&)>&
                    storages = {}) {
    // Follows the same steps as UpgradeLine, but leaves the changes to the callbacks, so it serves
    // object types other than the bench.
    auto data = std::make_shared<StaticData>(*_served);
    // The default is an empty function, which tests false, and then the inventory rows are neither
    // changed nor cached again.
    if (storages) {
      auto& inventory = *data->Inventory;
      storages(inventory.Storages);
      inventory.Cache();
    }
    auto& scenes = *data->UserScene;
    auto objects = *scenes.Objects;
    std::shared_ptr<SceneObjectType> next;
    for (auto& type : objects) {
      if (type->Id != typeId) continue;
      auto own = std::make_shared<SceneObjectType>(*type);
      // Without a `nextId` no copy is made and `edit` receives a null pointer, so a callback for a
      // last level must not touch its second argument.
      if (nextId) next = UpgradesInto(*own, *nextId);
      // Runs after the next level has been derived, so whatever `edit` writes to either row is
      // final and is not copied from one to the other.
      edit(*own, next.get());
      type = own;
      break;
    }
    if (next) objects.push_back(next);
    scenes.Objects = objects;
    scenes.Cache();
    statics->Set(data);
  }

  // The first object of the type in the sector.
  int32_t ObjectOf(SceneObjectTypeId type) {
    // The read guard stays alive for the whole walk over the objects. When nothing matches, the
    // failure is recorded without stopping the test, which then carries on with id 0.
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (object->TypeId == type) return id;
    }
    ADD_FAILURE() << "no object of the type";
    return 0;
  }

  // Logs and stones in the bench's Upgrade slots.
  static Adjust Supplied(int32_t logs, int32_t stones) {
    // Builds the adjustment without applying it: SignIn applies it, alone or joined with others
    // through All. Logs go to slot 4 and stones to slot 5.
    return BenchHolds(
        {{kFirstUpgradeSlot, kPineLog, logs}, {kFirstUpgradeSlot + 1, kStone, stones}});
  }

  std::shared_ptr<UpgradeViewModel> Panel() { return Panel(benchId); }
  // The panel is bound before it is enabled, and the frames then let it fill its values, so a
  // caller can read them at once. The completion callback adds to the fixture's counter, which
  // adds up over the panels a test makes.
  std::shared_ptr<UpgradeViewModel> Panel(int32_t objectId) {
    auto panel = std::make_shared<UpgradeViewModel>();
    panel->Set(objectId, behaviour, [this] { ++completions; });
    panel->Enable();
    Frames();
    return panel;
  }

  // The player's state normalized `seconds` later, as the normalizer does, and a frame.
  void Normalized(double seconds) {
    // The clock is moved before the event is queued, so listeners find the new time when it
    // reaches them. The cast drops fractions: 4.9 seconds would advance the clock by 4.
    Edit([seconds](CompositeModel& model) {
      auto* normalization = model.User().Normalization();
      normalization->SetTime(normalization->Time() +
                             base::TimeSpan::FromSeconds(static_cast<int64_t>(seconds)));
      normalization->OnNormalized.Enqueue();
    });
    Frame();
  }

  // Asks the scene itself for the bench's crystal price. The tests can then compare the panel with
  // the model without spelling out a number that depends on the served prices.
  int32_t ScenePrice() {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    return static_cast<int32_t>(scene->UpgradePrice(*scene->Object(benchId)).Crystals);
  }

  int completions = 0;

 private:
  std::shared_ptr<const StaticData> _served;  // with the Upgrade slots
};

TEST_F(UpgradeViewModelTest, TheNextLevelsRecipeIsShownWithTheIngredientsAndTheMissingPartsPrice) {
  UpgradeLine(false, true, 0.25, 0.5);
  SignIn(Supplied(2, 0));
  auto panel = Panel();
  // The name and the level go through the "{0} L{1}" template.
  EXPECT_EQ(panel->BecnhName.Value(), "Bench L1");
  EXPECT_FALSE(panel->IsMaxLevel.Value());
  EXPECT_EQ(panel->NewRecipeName.Value(), "Stone axe");
  EXPECT_EQ(panel->NewRecipeItemTypeId->TypeId.Value(), static_cast<int32_t>(kStoneAxe));
  EXPECT_EQ(panel->TooltipDescription.Value().Header, "Stone axe");
  // The accelerations do differ, 0.25 against 0.5, yet both boost texts stay empty: a new recipe
  // takes their place, while the bonus name is still given.
  EXPECT_EQ(panel->CurrentBoost.Value(), "");
  EXPECT_EQ(panel->BoostAfterUpdate.Value(), "");
  EXPECT_EQ(panel->BonusName.Value(), "Crafting speed");
  // With 2 of 5 logs and 0 of 3 stones the plain upgrade is barred, and 3 logs and 3 stones are
  // left for the crystal price to cover.
  EXPECT_FALSE(panel->CanUpdate.Value());
  EXPECT_GT(panel->CrystalUpgradePrice.Value(), 0);
  EXPECT_EQ(panel->CrystalUpgradePrice.Value(), ScenePrice());

  // Two ingredients fill one row of five cells.
  ASSERT_EQ(panel->IngredientItems.Count(), 5u);
  const auto& logs = *panel->IngredientItems.At(0);
  EXPECT_EQ(logs.Count.Value(), 2) << "what lies in the Upgrade slots";
  EXPECT_EQ(logs.RequiredCount.Value(), "5");
  EXPECT_TRUE(logs.NotEnough.Value());
  // Cells 0 and 1 are the logs and the stones, and the cells after them are padding. The last one
  // is checked on behalf of the padding.
  EXPECT_TRUE(panel->IngredientItems.At(4)->IsEmpty.Value());
}

TEST_F(UpgradeViewModelTest, EverythingSuppliedStartsTheUpgradeForNoCrystals) {
  UpgradeLine(false, true, 0, 0);
  SignIn(Supplied(5, 3));
  auto panel = Panel();
  EXPECT_TRUE(panel->CanUpdate.Value());
  EXPECT_EQ(panel->CrystalUpgradePrice.Value(), 0);
  EXPECT_FALSE(panel->IngredientItems.At(1)->NotEnough.Value());

  // No frame runs between the two clicks, so the second arrives while the first request is still
  // pending. One command in Sent shows that it was dropped.
  panel->OnUpdateClick();
  panel->OnUpdateClick();  // again before the first has finished
  Frames();
  // Reported exceptions are turned into failures first, so their text appears ahead of the
  // mismatch in the sent commands that they would cause.
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Scene.UpgradeObject"});
  EXPECT_TRUE(panel->IsUpdating.Value());
  // The maximum of the progress is the upgrade's duration in seconds.
  EXPECT_DOUBLE_EQ(panel->MaxUpdateProgress.Value(), 10);
  EXPECT_EQ(completions, 0);

  // 4 of the 10 seconds have passed, so the upgrade is still running.
  Normalized(4);
  EXPECT_TRUE(panel->IsUpdating.Value());
  EXPECT_EQ(completions, 0);
  // 4 + 7 = 11 seconds, past the 10 that the upgrade takes.
  Normalized(7);
  EXPECT_FALSE(panel->IsUpdating.Value()) << "the upgrade's time has passed";
  EXPECT_EQ(completions, 1);
  // Another normalization after the end must not report the completion again.
  Normalized(5);
  EXPECT_EQ(completions, 1) << "once";
}

// The panel closed with its upgrade request still queued: nothing holds it through the command's
// callbacks, the upgrade still goes out and starts, and its end calls back no one.
TEST_F(UpgradeViewModelTest, AnUpgradeThatStartsAfterThePanelHasGoneReachesNothing) {
  UpgradeLine(false, true, 0, 0);
  SignIn(Supplied(5, 3));
  auto panel = Panel();
  panel->OnUpdateClick();
  // The weak pointer is taken while the panel lives and checked before any frame runs. It is
  // therefore still expired with the request pending, which proves that the queue holds no owning
  // pointer.
  const std::weak_ptr<UpgradeViewModel> weak = panel;
  panel->Disable();
  panel.reset();
  EXPECT_TRUE(weak.expired());
  Frames();
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Scene.UpgradeObject"});
  // 11 seconds take the clock past the upgrade's 10, the moment at which a living panel would have
  // added to the counter.
  Normalized(11);
  EXPECT_EQ(completions, 0);
}

TEST_F(UpgradeViewModelTest, ABoostWithoutANewRecipeShowsBothLevelsSigned) {
  struct Case {
    double acceleration;
    std::string description;
    std::string current;
  };
  // A fraction is shown as a percentage: 0.25 becomes "+25%" and fills "boost {0}" with 25. Zero
  // gets no plus sign and leaves the description empty instead of giving "boost 0". The next level
  // stays at 0.5, hence "+50%" in both passes.
  for (const Case& c : {Case{0.25, "boost 25", "+25%"}, Case{0, "", "0%"}}) {
    SCOPED_TRACE(c.acceleration);
    UpgradeLine(false, false, c.acceleration, 0.5);
    SignIn();
    auto panel = Panel();
    EXPECT_EQ(panel->CurrentDescriptionBoost.Value(), c.description);
    EXPECT_EQ(panel->CurrentBoost.Value(), c.current);
    EXPECT_EQ(panel->BoostAfterUpdate.Value(), "+50%");
    EXPECT_EQ(panel->NewRecipeName.Value(), "");
  }
}

TEST_F(UpgradeViewModelTest, TheLastLevelShowsItsFullBoostAndNoIngredients) {
  // With `last` set no next row is made, so the final argument has no effect here.
  UpgradeLine(true, false, 0.25, 0);
  SignIn();
  auto panel = Panel();
  EXPECT_TRUE(panel->IsMaxLevel.Value());
  EXPECT_EQ(panel->FullUpdateBoost.Value(), "boost 25");
  // The list is empty, not a padded row of five blank cells.
  EXPECT_EQ(panel->IngredientItems.Count(), 0u);
  EXPECT_FALSE(panel->CanUpdate.Value());
}

TEST_F(UpgradeViewModelTest, ARecyclerShowsTheOfferSlotsOrTheSpeedItsNextLevelBrings) {
  constexpr auto kKiln = static_cast<SceneObjectTypeId>(50003);
  struct Case {
    const char* name;
    int32_t nextOffers;
    std::string bonus;
    std::string current;
    std::string after;
  };
  // The speed rises from 0.25 to 0.5 in both cases, so the offers decide which bonus is shown.
  // Going from 2 to 3 offers shows the slots even though the speed improves as well; with 2 on
  // both levels the panel falls back to the speed.
  for (const Case& c : {Case{"one more offer", 3, "Offer slots", "+2", "+3"},
                        Case{"the same offers", 2, "Recycling speed", "+25%", "+50%"}}) {
    SCOPED_TRACE(c.name);
    Upgrades(kKiln, static_cast<SceneObjectTypeId>(59005),
             [&c](SceneObjectType& own, SceneObjectType* next) {
               // The info is cloned before it is written to, because the copied row still shares
               // it with the row it came from.
               own.BuildingInfo = std::make_shared<BuildingTypeInfo>(*own.BuildingInfo);
               own.BuildingInfo->RecyclerInfo = std::make_shared<RecyclerTypeInfo>();
               own.BuildingInfo->RecyclerInfo->OffersCount = 2;
               own.BuildingInfo->RecyclerInfo->SpeedAcceleration = 0.25;
               next->BuildingInfo = std::make_shared<BuildingTypeInfo>(*own.BuildingInfo);
               // The clone above copied the pointer to this level's RecyclerInfo. Without a new
               // one, the two lines below would overwrite the current level's 2 offers and 0.25 as
               // well.
               next->BuildingInfo->RecyclerInfo = std::make_shared<RecyclerTypeInfo>();
               next->BuildingInfo->RecyclerInfo->OffersCount = c.nextOffers;
               next->BuildingInfo->RecyclerInfo->SpeedAcceleration = 0.5;
             });
    SignIn();
    auto panel = Panel(ObjectOf(kKiln));
    EXPECT_EQ(panel->BonusName.Value(), c.bonus);
    EXPECT_EQ(panel->CurrentBoost.Value(), c.current);
    EXPECT_EQ(panel->BoostAfterUpdate.Value(), c.after);
    // The description follows the current speed in both cases, even when the bonus line is about
    // offer slots.
    EXPECT_EQ(panel->CurrentDescriptionBoost.Value(), "boost 25");
    EXPECT_EQ(panel->IngredientItems.Count(), 5u);
  }
}

TEST_F(UpgradeViewModelTest, AChestShowsTheStackSizeIncreasesOfBothLevelsWithoutASign) {
  constexpr auto kChest = static_cast<SceneObjectTypeId>(400003);
  constexpr auto kNextChestStorage = static_cast<StorageTypeId>(259000);
  // Returns an edit for the storage rows that gives the chest's row the increase `current` and
  // adds a copy with an increase of 5 for the next level. The inner lambda captures by value,
  // since it runs after this call has returned.
  const auto stacks = [](std::optional<int32_t> current) {
    return [current](std::vector<std::shared_ptr<InventoryStorageType>>& storages) {
      std::shared_ptr<InventoryStorageType> next;
      for (auto& type : storages) {
        if (static_cast<int32_t>(type->Id) != 250000) continue;
        type = std::make_shared<InventoryStorageType>(*type);
        type->StackSizeIncrease = current;
        next = std::make_shared<InventoryStorageType>(*type);
        next->Id = kNextChestStorage;
        next->StackSizeIncrease = 5;
      }
      // Added once the loop is over, because the loop holds a reference into the same vector.
      storages.push_back(next);
    };
  };
  Upgrades(
      kChest, static_cast<SceneObjectTypeId>(59006),
      [](SceneObjectType&, SceneObjectType* next) {
        // A new StorageInfo, so that pointing the next level at its own storage row leaves the
        // current chest on the old one.
        next->StorageInfo = std::make_shared<StorageTypeInfo>();
        next->StorageInfo->StorageTypeId = static_cast<int32_t>(kNextChestStorage);
      },
      stacks(2));
  SignIn();
  auto panel = Panel(ObjectOf(kChest));
  EXPECT_EQ(panel->BonusName.Value(), "Stack size");
  // The description speaks of the next level's increase, 5, while the current boost below shows
  // the chest's own 2.
  EXPECT_EQ(panel->CurrentDescriptionBoost.Value(), "next 5");
  EXPECT_EQ(panel->CurrentBoost.Value(), "2");
  EXPECT_EQ(panel->BoostAfterUpdate.Value(), "5");
  EXPECT_EQ(panel->FullUpdateBoost.Value(), "");

  // At its last level (the served chest's next level taken away), an absent increase is an
  // empty argument, not 0.
  Upgrades(
      kChest, std::nullopt, [](SceneObjectType& own, SceneObjectType*) { own.NextTypeId.reset(); },
      stacks(std::nullopt));
  // The player signs in again and a new panel is bound, so that the values below come from the
  // replaced rows.
  SignIn();
  panel = Panel(ObjectOf(kChest));
  EXPECT_TRUE(panel->IsMaxLevel.Value());
  EXPECT_EQ(panel->FullUpdateBoost.Value(), "full ");
  EXPECT_EQ(panel->CurrentDescriptionBoost.Value(), "");
}

TEST_F(UpgradeViewModelTest, ACrystalUpgradeComparesThePriceWithTheBalanceFirst) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  UpgradeLine(false, true, 0, 0);
  SignIn(All({Supplied(2, 0), Crystals(0)}));
  auto panel = Panel();
  // Kept so that the minibank's request can be compared with it below.
  const int32_t price = panel->CrystalUpgradePrice.Value();
  ASSERT_GT(price, 0);
  panel->OnCrystalUpgradeClick();
  Frames();
  EXPECT_TRUE(Sent().empty());
  ASSERT_EQ(popups->Chain().size(), 1u);
  const auto minibank =
      std::dynamic_pointer_cast<MinibankPopupNavigation>(popups->Chain()[0]->Navigation());
  ASSERT_NE(minibank, nullptr);
  // With a balance of 0 the shortage and the price are the same number.
  EXPECT_EQ(minibank->Resources.Crystals, price);
  ASSERT_TRUE(minibank->Reason.MissingResources);
  EXPECT_EQ(minibank->Reason.MissingResources->WorkbenchTypeId, kBenchType);

  // The balance has to cover the price this time, or the click would lead to the minibank again
  // and send nothing.
  SignIn(All({Supplied(2, 0), Crystals(1000)}));
  panel = Panel();
  panel->OnCrystalUpgradeClick();
  Frames();
  for (const auto& r : errors->Reports()) ADD_FAILURE() << What(r.exception);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Scene.UpgradeObjectWithCrystals"});
}

TEST_F(UpgradeViewModelTest, AnIngredientCellTakesDropsOfItsTypeOnlyWhileShort) {
  UpgradeLine(false, true, 0, 0);
  struct Case {
    const char* name;
    int32_t supplied;
    bool moves;
  };
  // Five logs are required: with 2 the cell still takes more, with 5 it refuses even its own type.
  for (const Case& c : {Case{"short", 2, true}, Case{"complete", 5, false}}) {
    SCOPED_TRACE(c.name);
    SignIn(Supplied(c.supplied, 0));
    auto panel = Panel();
    const auto& cell = panel->IngredientItems.At(0);
    // The logs' own Upgrade stack, offered to the cell.
    auto from = std::make_shared<ItemLocationParams>();
    // The storage id comes from the cell itself, so the offered stack lies in the storage the cell
    // belongs to, and slot 4 is where Supplied puts the logs.
    from->SetContainerId(test::kSectorContainer)
        .SetStorageId(cell->ItemLocation()->StorageId())
        .SetIndex(kFirstUpgradeSlot);
    EXPECT_EQ(cell->CanMoveItem(from), c.moves);
    // A copy of the location, not of the pointer, so changing the index leaves `from` on the logs.
    auto stones = std::make_shared<ItemLocationParams>(*from);
    stones->SetIndex(kFirstUpgradeSlot + 1);
    EXPECT_FALSE(cell->CanMoveItem(stones)) << "another type";
  }
}

}  // namespace
}  // namespace game
