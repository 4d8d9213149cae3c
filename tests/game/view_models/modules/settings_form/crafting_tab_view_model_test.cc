/*
 * Checks the crafting tab over a sector with two benches of one type: the order of the bench rows,
 * their statuses, the crafting time, the texts shown without benches or outside the sector, and
 * the bonus lists. The fixture signs in to a prepared world, empties both benches and enables one
 * tab, which the tests then drive. Edits change the model inside Edit and usually enqueue a change
 * event; a Frame lets the tab catch up. Row statuses are read after ShownBenches has enabled the
 * rows, as a view would.
 */
#include "game/view_models/modules/settings_form/crafting_tab_view_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/analytics/firebase_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "logging/log.h"
#include "support/player_world.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/status_offer.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// The id tells the added bench from the original in the fixture's lookups, so no object of the
// served world may already use it.
constexpr int32_t kTwinId = 900;

// The new player's world with a second bench of the first one's type, with a storage of its own.
std::shared_ptr<UserGameData> WorldWithTwoBenches() {
  // The twin is a copy of a bench found in the sector, so both share a type and one recipe fits
  // either. Without a bench to copy the world is returned unchanged, and the fixture's check for
  // both benches stops the test.
  auto data = test::NewPlayerWorldData();
  Scene& sector = *data->SceneData->SectorScene;
  std::shared_ptr<SceneObject> bench;
  for (const auto& [id, object] : *sector.SceneObjects) {
    if (object && object->IsBench()) bench = object;
  }
  if (!bench) return data;
  auto twin = std::make_shared<SceneObject>(*bench);
  twin->Id = kTwinId;
  // Copying the object copies only its shared pointers. The twin needs its own building, bench and
  // storage info, or an order or a result put on one bench would appear on the other.
  twin->BuildingInfo = std::make_shared<BuildingObjectInfo>(*bench->BuildingInfo);
  twin->BuildingInfo->BenchInfo = std::make_shared<BenchObjectInfo>();
  twin->StorageInfo = std::make_shared<StorageObjectInfo>();
  const auto storageType = sector.Inventory->Storages[bench->StorageInfo->StorageId]->TypeId;
  // The new storage has the type of the original's storage but an id of its own, so results are
  // counted per bench.
  twin->StorageInfo->StorageId = sector.Inventory->NewStorage(storageType)->Id;
  sector.SceneObjects->Set(kTwinId, twin);
  return data;
}

// The crafting sub-tab over the new player's sector with two benches of one type, `first` and
// `second`, idle and empty.
class CraftingTabViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    localization->texts[std::string(CraftingTabViewModel::NoBenchesKey)] = "No benches";
    localization->texts[std::string(CraftingTabViewModel::ReturnToSectorKey)] = "Go home";
    localization->texts[std::string(CraftingTabViewModel::PremiumBonusesKey)] = "Premium";
    localization->texts[std::string(CraftingTabViewModel::UltraBonusesKey)] = "Ultra";
    SignIn(WorldWithTwoBenches());
    Frame();
    first = SectorObject([](const SceneObject& o) { return o.IsBench() && o.Id != kTwinId; });
    second = SectorObject([](const SceneObject& o) { return o.Id == kTwinId; });
    ASSERT_TRUE(first && second);
    for (const auto& row : *statics->Data()->Crafting->Recipes) {
      // The first recipe made on this bench type is kept, and its product serves as the result
      // item in every test.
      if (!recipe && row && row->Bench && *row->Bench == static_cast<int32_t>(first->TypeId)) {
        recipe = row;
      }
    }
    ASSERT_TRUE(recipe) << "a recipe of the bench";
    const std::vector<std::shared_ptr<SceneObject>> benches = {first, second};
    // The served world may come with orders or items on the benches. Clearing both makes each test
    // start from two idle rows whose place depends only on what the test adds.
    Edit([&](CompositeModel& model) {
      for (const auto& bench : benches) {
        bench->BuildingInfo->BenchInfo->OrderId.reset();
        const auto storage = Storage(model, bench);
        for (const auto& item : storage->Items().All()) {
          (void)storage->Subtract(item->Id, item->Count());
        }
      }
    });
    // The tab is built last, so that its first refresh already sees the texts, the signed-in world
    // and the emptied benches.
    tab = std::make_shared<CraftingTabViewModel>();
    tab->Enable();
    Frame();
  }
  // ShownBenches enables rows by hand, so they are disabled by hand here, before the tab and the
  // world beneath them go.
  void TearDown() override {
    for (int32_t i = 0; i < tab->BenchesInSector.Count(); ++i) {
      if (!tab->BenchesInSector.At(i)->HasEmptyMembers()) tab->BenchesInSector.At(i)->Disable();
    }
    tab->Disable();
    SectorViewModelFixture::TearDown();
  }

  static std::shared_ptr<InventoryStorageWrapper> Storage(
      CompositeModel& model, const std::shared_ptr<SceneObject>& bench) {
    // The storage is looked up through the model given to the edit, by the bench's own storage id,
    // which is why the twin's separate storage matters.
    return model.User().Scenes()->Sector()->Inventory()->Storage(bench.get());
  }
  // Puts finished products straight into the crafting slot, with no order involved. The sector's
  // change event is what tells the tab to sort again; the caller still needs a Frame to see it.
  void PutResults(const std::shared_ptr<SceneObject>& bench, int32_t count) {
    Edit([&](CompositeModel& model) {
      PutResult put;
      (void)Storage(model, bench)
          ->Put(static_cast<InventoryItemTypeId>(recipe->ProductId), count, SlotTypeId::Crafting,
                put);
      model.User().Scenes()->Sector()->OnChanged().Enqueue();
    });
  }
  // Starts an order on the first bench. A given recipe id goes into the order alone: the bench
  // keeps the known recipe, so a test can make just the order's recipe unknown.
  void StartOrder(OrderState state, std::optional<ItemRecipeId> recipeId = std::nullopt) {
    Edit([&](CompositeModel& model) {
      auto order = std::make_shared<CraftingOrder>(recipeId.value_or(recipe->Id), std::nullopt);
      order->State = state;
      order->OnBench(first->Id);
      (void)model.User().Crafting()->Add(order);
      first->BuildingInfo->BenchInfo->RecipeId = recipe->Id;
      // The order and the bench must name each other: the order gets the bench's id above, and the
      // bench gets the order's id here.
      first->BuildingInfo->BenchInfo->OrderId = order->Id;
      model.User().Crafting()->OnChanged.Enqueue();
    });
  }
  // The rows' bench ids in display order, each row enabled as its view enables it.
  std::vector<int32_t> ShownBenches() {
    Frame();
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < tab->BenchesInSector.Count(); ++i) {
      tab->BenchesInSector.At(i)->Enable();
      ids.push_back(tab->BenchesInSector.At(i)->BenchId());
    }
    Frame();
    return ids;
  }
  // A missing row records a failure and returns -1, so the test goes on and reports the missing
  // bench by its id.
  int32_t StatusOf(const std::shared_ptr<SceneObject>& bench) const {
    for (int32_t i = 0; i < tab->BenchesInSector.Count(); ++i) {
      const auto row = tab->BenchesInSector.At(i);
      if (row->BenchId() == bench->Id) return row->CraftingStatus.Value();
    }
    ADD_FAILURE() << "no row for bench " << bench->Id;
    return -1;
  }
  // Without a time span the effect has no finish time, which the bonus tests use to keep the
  // countdown off. The frame is included, so callers can read the tab at once.
  void AddEffect(EffectTypeId type, std::optional<base::TimeSpan> left) {
    Edit([&](CompositeModel& model) {
      auto effect = std::make_shared<Effect>();
      effect->TypeId = type;
      if (left) effect->FinishTime = clock->UtcNow() + *left;
      model.User().Effects()->Add(effect);
    });
    Frame();
  }

  // The result cells pull them.
  core::test::ScopedService<ISoundService> soundSlot{
      std::make_shared<test::RecordingSoundService>()};
  core::test::ScopedService<core::IFirebaseService> analyticsSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
  std::shared_ptr<SceneObject> first;
  std::shared_ptr<SceneObject> second;
  std::shared_ptr<const ItemRecipe> recipe;
  std::shared_ptr<CraftingTabViewModel> tab;
};

TEST_F(CraftingTabViewModelTest, BenchesWithResultsComeFirstThenCraftingOnesThenIdleOnes) {
  EXPECT_TRUE(tab->ShowBenchStatus.Value());
  EXPECT_FALSE(tab->ShowCraftButton.Value());
  EXPECT_EQ(tab->BenchStatusEmpty.Value(), "");

  // Idle with an empty result slot sorts last.
  PutResults(second, 2);
  // Second holds 2 results and first none, so second leads although it was added to the sector
  // later.
  EXPECT_EQ(ShownBenches(), (std::vector<int32_t>{second->Id, first->Id}));
  EXPECT_EQ(StatusOf(second), BenchesInfoViewModel::Crafted);
  EXPECT_EQ(StatusOf(first), BenchesInfoViewModel::Other);

  // More results first.
  PutResults(first, 3);
  // Both now have results, and 3 on first outrank 2 on second.
  EXPECT_EQ(ShownBenches(), (std::vector<int32_t>{first->Id, second->Id}));
  EXPECT_EQ(StatusOf(first), BenchesInfoViewModel::Crafted);

  // A crafting bench counts 0 results: after one with results, before an empty idle one.
  StartOrder(OrderState::Active);
  // First still has its 3 products in storage, but its active order makes it count as 0, so second
  // with 2 leads again.
  EXPECT_EQ(ShownBenches(), (std::vector<int32_t>{second->Id, first->Id}));
  EXPECT_EQ(StatusOf(first), BenchesInfoViewModel::Crafting);
  // With second emptied, both benches count 0 results, and the crafting one goes ahead of the idle
  // one.
  Edit([&](CompositeModel& model) {
    const auto storage = Storage(model, second);
    for (const auto& item : storage->Items().All())
      (void)storage->Subtract(item->Id, item->Count());
    model.User().Scenes()->Sector()->OnChanged().Enqueue();
  });
  EXPECT_EQ(ShownBenches(), (std::vector<int32_t>{first->Id, second->Id}));
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Refresh error"));
}

TEST_F(CraftingTabViewModelTest, ACraftingRowShowsItsStatusAgainOnceItsOrderIsGone) {
  StartOrder(OrderState::Active);
  ShownBenches();
  ASSERT_EQ(StatusOf(first), BenchesInfoViewModel::Crafting);
  PutResults(first, 2);
  // Only the bench's link to the order is cleared, and this edit enqueues no event. The tick and
  // the frame after it bring the row up to date, and the status is read without enabling the row
  // again.
  Edit([&](CompositeModel&) { first->BuildingInfo->BenchInfo->OrderId.reset(); });
  NormalizationTick();
  Frame();
  EXPECT_EQ(StatusOf(first), BenchesInfoViewModel::Crafted);
}

TEST_F(CraftingTabViewModelTest, AnOrderOfAnUnknownRecipeSortsWithNoTimeLeftAndWarnsOnce) {
  // The order's recipe is not in the static data, so no crafting time can be computed for it. The
  // row still sorts as a crafting one, ahead of the idle bench, and the refresh still completes.
  StartOrder(OrderState::Active, static_cast<ItemRecipeId>(987654));
  Frame();
  EXPECT_TRUE(tab->ShowBenchStatus.Value()) << "the refresh went through";
  EXPECT_EQ(ShownBenches(), (std::vector<int32_t>{first->Id, second->Id}));
  // The tab refreshes over several frames here, yet the warning is logged a single time.
  EXPECT_EQ(logs.CountStartingWith("Crafting time of the order on bench"), 1u);
}

TEST_F(CraftingTabViewModelTest, AnOrderOfMoreIterationsThanAnIntHoldsCountsItsWholeTime) {
  const auto guard = Read();
  const auto& model = *guard.Model();
  CraftingOrder order(recipe->Id, std::nullopt);
  order.OnBench(first->Id);
  // An order with nothing crafted yet counts one iteration, so this is the time of a single one on
  // this bench.
  const double one = CraftingTabViewModel::GetTotalCraftingTime(model, first->Id, order);
  ASSERT_GT(one, 0.0);
  // The crafted count at its largest: one more iteration than 32 bits hold, no wrap.
  order.CraftedCount = std::numeric_limits<int32_t>::max();
  EXPECT_DOUBLE_EQ(CraftingTabViewModel::GetTotalCraftingTime(model, first->Id, order),
                   one * (static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0));
}

TEST_F(CraftingTabViewModelTest, AWaitingOrderShowsTheOtherStatusEvenWithResults) {
  PutResults(first, 2);
  // The same 2 results would give the Crafted status on a bench without an order; a waiting order
  // takes precedence over them.
  StartOrder(OrderState::Waiting);
  ShownBenches();
  EXPECT_EQ(StatusOf(first), BenchesInfoViewModel::Other);
}

TEST_F(CraftingTabViewModelTest, OutsideTheSectorItAsksToReturnAndWithoutBenchesToCraft) {
  // Without bench info the objects no longer count as benches, so the list is empty while the
  // player is still in the sector. That is the case where the craft button is offered.
  Edit([&](CompositeModel& model) {
    first->BuildingInfo->BenchInfo.reset();
    second->BuildingInfo->BenchInfo.reset();
    model.User().Scenes()->Sector()->OnChanged().Enqueue();
  });
  Frame();
  EXPECT_FALSE(tab->ShowBenchStatus.Value());
  EXPECT_TRUE(tab->ShowCraftButton.Value());
  EXPECT_EQ(tab->BenchStatusEmpty.Value(), "No benches");

  // The tab is taken off the old world before another is signed in, and enabled again to read the
  // new scene.
  tab->Disable();
  SignInInPveScene();
  tab->Enable();
  Frame();
  EXPECT_FALSE(tab->ShowBenchStatus.Value());
  EXPECT_FALSE(tab->ShowCraftButton.Value());
  // Outside the sector the text asks to return, and the craft button stays hidden, unlike in the
  // case without benches above.
  EXPECT_EQ(tab->BenchStatusEmpty.Value(), "Go home");
}

TEST_F(CraftingTabViewModelTest, ABoughtUltraOfferShowsItsBonusesButNotTheFreeChest) {
  auto data = test::ServedStaticData();
  const auto ultra = test::AddStatusOfferType(*data, OfferTypeId::Ultra30D);
  ultra->RewardInfo->Status->Effects.emplace();
  // The offer grants two effects and the tab lists one: the free chest is left out, so the
  // experience bonus is at index 0.
  for (const EffectTypeId type :
       {EffectTypeId::FreeSessionChest, EffectTypeId::ExperienceIncrease}) {
    auto effect = std::make_shared<StatusPrize::Effect>();
    effect->TypeId = type;
    effect->Power = 0.2;
    ultra->RewardInfo->Status->Effects->push_back(effect);
  }
  statics->Set(data);
  Edit([](CompositeModel& model) { test::PutBoughtStatusOffer(model, OfferTypeId::Ultra30D); });
  // The offer supplies the list of bonuses; this held effect, with 5 hours left, supplies the
  // finish time for the countdown.
  AddEffect(EffectTypeId::ExperienceIncrease, base::TimeSpan::FromHours(5));
  EXPECT_TRUE(tab->HasPremiumEffects.Value());
  // The ultra offer gives id 2, while the rewarded video bonuses in the next test give id 1; the
  // title follows the same choice.
  EXPECT_EQ(tab->PremiumId.Value(), 2);
  EXPECT_EQ(tab->PremiumEffectsTitle.Value(), "Ultra");
  ASSERT_EQ(tab->PremiumEffects.Count(), 1);
  EXPECT_EQ(tab->PremiumEffects.At(0)->Id.Value(),
            static_cast<int32_t>(EffectTypeId::ExperienceIncrease));
  Frame();
  EXPECT_TRUE(tab->PremiumDuration->IsEnabled.Value()) << "towards the effect's finish";
}

TEST_F(CraftingTabViewModelTest, WithoutAnOfferTheRewardedVideoBonusesOfTheHeldEffectsShow) {
  auto data = test::ServedStaticData();
  if (!data->Ads) data->Ads.emplace();
  data->Ads->Effects = std::make_shared<AdsEffects>();
  data->Ads->Effects->All.emplace();
  for (const EffectTypeId type :
       {EffectTypeId::EnergyConsumptionReduce, EffectTypeId::ExperienceIncrease}) {
    auto effect = std::make_shared<AdsEffects::Effect>();
    effect->TypeId = type;
    effect->Power = 0.1;
    data->Ads->Effects->All->push_back(effect);
  }
  statics->Set(data);
  EXPECT_FALSE(tab->HasPremiumEffects.Value()) << "the new player holds no effect";

  // An effect without a finish time shows its bonus; the countdown does not start.
  AddEffect(EffectTypeId::ExperienceIncrease, std::nullopt);
  EXPECT_TRUE(tab->HasPremiumEffects.Value());
  EXPECT_EQ(tab->PremiumId.Value(), 1);
  EXPECT_EQ(tab->PremiumEffectsTitle.Value(), "Premium");
  ASSERT_EQ(tab->PremiumEffects.Count(), 1);
  EXPECT_EQ(tab->PremiumEffects.At(0)->Id.Value(),
            static_cast<int32_t>(EffectTypeId::ExperienceIncrease));
  Frame();
  EXPECT_FALSE(tab->PremiumDuration->IsEnabled.Value());

  // Added second but listed first, the energy effect takes index 0. It is also the only held
  // effect with a finish time, which is enough to start the countdown.
  AddEffect(EffectTypeId::EnergyConsumptionReduce, base::TimeSpan::FromHours(2));
  ASSERT_EQ(tab->PremiumEffects.Count(), 2) << "in the static list's order";
  EXPECT_EQ(tab->PremiumEffects.At(0)->Id.Value(),
            static_cast<int32_t>(EffectTypeId::EnergyConsumptionReduce));
  Frame();
  EXPECT_TRUE(tab->PremiumDuration->IsEnabled.Value());
}

TEST_F(CraftingTabViewModelTest, TheLocationsOwnLeadingEffectsAreNoBonus) {
  // The sector's type applies ExperienceIncrease; the rewarded videos give both types.
  auto data = test::ServedStaticData();
  SceneTypeId sectorType{};
  {
    // The read ends with this block, before the static data and the world are replaced below.
    const auto guard = Read();
    sectorType = guard.Model()->User().Scenes()->Sector()->TypeId();
  }
  for (const auto& type : *data->UserScene->Scenes) {
    if (type && type->Id == sectorType) {
      type->Effects = std::make_shared<SceneTypeEffects>();
      type->Effects->All.push_back({static_cast<int32_t>(EffectTypeId::ExperienceIncrease), 0.1});
    }
  }
  if (!data->Ads) data->Ads.emplace();
  data->Ads->Effects = std::make_shared<AdsEffects>();
  data->Ads->Effects->All.emplace();
  for (const EffectTypeId type :
       {EffectTypeId::ExperienceIncrease, EffectTypeId::EnergyConsumptionReduce}) {
    auto effect = std::make_shared<AdsEffects::Effect>();
    effect->TypeId = type;
    data->Ads->Effects->All->push_back(effect);
  }
  statics->Set(data);
  // The tab is disabled while the world is replaced, then enabled so that it reads the scene made
  // with the new static effects.
  tab->Disable();
  SignIn(test::NewPlayerWorldData());  // the scene takes its type at its making
  tab->Enable();
  Frame();
  EXPECT_TRUE(tab->HasLocationEffects.Value());
  ASSERT_EQ(tab->LocationEffects.Count(), 1);
  EXPECT_EQ(tab->LocationEffects.At(0)->Id.Value(),
            static_cast<int32_t>(EffectTypeId::ExperienceIncrease));

  // The player's effects are now experience alone. It matches the location's own type at the head
  // of the list and is skipped, so no bonus is left.
  AddEffect(EffectTypeId::ExperienceIncrease, std::nullopt);
  EXPECT_FALSE(tab->HasPremiumEffects.Value()) << "only the location's own effect";

  // After an effect of another type, the location's type counts again.
  AddEffect(EffectTypeId::EnergyConsumptionReduce, std::nullopt);
  AddEffect(EffectTypeId::ExperienceIncrease, std::nullopt);
  EXPECT_TRUE(tab->HasPremiumEffects.Value());
  EXPECT_EQ(tab->PremiumEffects.Count(), 2);
}

TEST_F(CraftingTabViewModelTest, TheCraftButtonRunsTheHostsActionWhenSet) {
  // The action is optional, so a click before the host sets it must pass quietly; the counter
  // below then sees just the second click.
  tab->OnCraftClick();  // nothing set: nothing happens
  int clicks = 0;
  tab->OnCraftMenuClick = [&clicks] { ++clicks; };
  tab->OnCraftClick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game
