// The crafting wrapper over the crafting bed: the open and upgrade rules, iteration times and
// boost prices, the bench's pending iterations, and the item moves of starting, finishing and
// removing orders with their undo.
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_objects_revision.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "json/json_main.h"
#include "support/crafting_bed.h"
#include "support/error_text.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using test_support::ErrorText;

class CraftingWrapperTest : public ::testing::Test, protected test::CraftingBed {
 protected:
  CraftingWrapper& Crafting() const { return *player->Crafting(); }
  std::shared_ptr<const ItemRecipe> Recipe(int32_t id) const {
    return statics->Data()->Crafting->Recipe(ItemRecipeId{id});
  }
  std::shared_ptr<SceneObject> Bench() const { return SectorObject(7); }
  // A Waiting order of the recipe on the bench 7, from and into its storage 12.
  std::shared_ptr<CraftingOrder> BenchOrder() const {
    auto order = std::make_shared<CraftingOrder>(ItemRecipeId{5}, std::nullopt);
    const CraftingOrder::StorageList storages{SectorStorage(12)};
    order->OnBench(7).Slots(SlotTypeId::Crafting);
    order->Source(*Sector().Inventory(), storages).Target(*Sector().Inventory(), storages);
    return order;
  }
  // A Waiting hero order of the recipe, from and into the pockets and the backpack.
  std::shared_ptr<CraftingOrder> HeroOrder(int32_t recipe) const {
    auto order = std::make_shared<CraftingOrder>(ItemRecipeId{recipe}, 1);
    const CraftingOrder::StorageList storages{Inventory().Pockets(), Inventory().Backpack()};
    order->Source(Inventory(), storages).Target(Inventory(), storages).Slots(SlotTypeId::Regular);
    return order;
  }
  // The storage's slots as "index:type xcount" with "+reserved" when reserved.
  static std::string Slots(const InventoryStorageWrapper& storage) {
    std::string text;
    for (const auto& item : storage.Items().All()) {
      if (!text.empty()) text += ", ";
      text += std::to_string(storage.Items().IndexOf(*item)) + ":" +
              std::to_string(static_cast<int32_t>(item->TypeId)) + " x" +
              std::to_string(item->Count());
      if (item->ReservedCount() > 0) text += "+" + std::to_string(item->ReservedCount());
    }
    return text;
  }
  // The player's data, with what the JSON leaves out: the marks of freshly crafted stacks.
  std::string State() const {
    std::string marks;
    for (const auto& storage : {SectorStorage(12), Inventory().Pockets()}) {
      for (const auto& item : storage->Items().All()) marks += item->IsFreshlyCrafted ? "1" : "0";
    }
    return json::ToJsonStr(*data) + marks;
  }
  std::string Failure(const CraftingOrder& order) const {
    const auto failure = Crafting().TryProcessItems(order, nullptr);
    return failure ? std::to_string(failure->Code()) + " " + failure->what() : "none";
  }
};

TEST_F(CraftingWrapperTest, ARecipeOpensByLevelAndTheLaterOnesOfAChainByUpgrade) {
  EXPECT_TRUE(Crafting().IsOpen(ItemRecipeId{6}));
  EXPECT_FALSE(Crafting().IsOpen(ItemRecipeId{9})) << "not opened by an upgrade";
  EXPECT_FALSE(Crafting().IsOpen(ItemRecipeId{11})) << "no required level";
  EXPECT_FALSE(Crafting().IsOpen(ItemRecipeId{999})) << "no row";
  data->CraftingData->Recipes = {9, 11};
  EXPECT_TRUE(Crafting().IsOpen(ItemRecipeId{9}));
  EXPECT_FALSE(Crafting().IsOpen(ItemRecipeId{11})) << "a recipe without a level never opens";
  data->HeroData->Level = 0;
  EXPECT_FALSE(Crafting().IsOpen(ItemRecipeId{6})) << "below the required level";
}

TEST_F(CraftingWrapperTest, TheUpgradeChecksRunInOrderAndNeedEveryBlueprint) {
  auto reason = [&](int32_t id) {
    const auto failure = Crafting().ValidateUpgrade(*Recipe(id));
    return failure ? std::to_string(failure->Code()) + " " + failure->what() : "none";
  };
  EXPECT_EQ(reason(11), "0 Cannot upgrade: 'StuddedTrousers' is not open.");
  EXPECT_EQ(reason(5), "0 Cannot upgrade: 'FeltCap' doesn't have next recipe.");
  EXPECT_EQ(reason(6), "0 Cannot upgrade: not enough blueprints for 'LeatherJerkin'.");
  EXPECT_EQ(Crafting().LearntBlueprintsCount(*Recipe(6)), 0);
  (void)Crafting().Learn(BlueprintId{1});
  EXPECT_EQ(Crafting().LearntBlueprintsCount(*Recipe(6)), 1);
  EXPECT_FALSE(Crafting().CanUpgrade(ItemRecipeId{6}));
  (void)Crafting().Learn(BlueprintId{2});
  EXPECT_TRUE(Crafting().CanUpgrade(ItemRecipeId{6}));
  EXPECT_EQ(Crafting().LearntBlueprintsCount(*Recipe(5)), std::nullopt);

  auto undo = Crafting().Open(ItemRecipeId{9});
  EXPECT_EQ(reason(6), "0 Cannot upgrade: 'StuddedHelm' is already open.");
  undo->Undo(model);
  EXPECT_TRUE(Crafting().Recipes().empty());
  EXPECT_TRUE(Crafting().CanUpgrade(ItemRecipeId{6}));
}

TEST_F(CraftingWrapperTest, LearningIsOnceAndItsUndoForgets) {
  auto learnt = Crafting().Learn(BlueprintId{1});
  const size_t queued = events->Recorded().size();
  auto again = Crafting().Learn(BlueprintId{1});
  EXPECT_EQ(events->Recorded().size(), queued) << "a learnt blueprint changes nothing";
  again->Undo(model);
  EXPECT_TRUE(Crafting().IsLearnt(BlueprintId{1}));
  learnt->Undo(model);
  EXPECT_FALSE(Crafting().IsLearnt(BlueprintId{1}));
}

TEST_F(CraftingWrapperTest, ABenchRecipeIsAcceleratedByTheBenchTypeAndPricedPerSecond) {
  const auto bench = BenchOrder();
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench), 40);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*HeroOrder(6)), 2);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*Recipe(5), std::nullopt), 60) << "no bench";
  bench->BenchId = 99;
  EXPECT_THROW((void)Crafting().CraftingSeconds(*bench), core::LogicException) << "no object";

  const struct {
    double seconds;
    double crystals;
  } prices[] = {{5, 1}, {11, 2}, {0, 1}, {10.01, 2}};
  for (const auto& c : prices) {
    EXPECT_EQ(Crafting().BoostPrice(c.seconds).Crystals, c.crystals) << c.seconds;
    EXPECT_EQ(Crafting().BoostPrice(c.seconds).SoftCurrency, 0);
  }
  auto order = BenchOrder();
  order->ProcessedSeconds = 30;
  EXPECT_EQ(Crafting().BoostPrice(*order, 2).Crystals, 9) << "10 s left and two of 40 s";

  statics->Set(test::ReadStaticData(R"({"client_localization":{}})"));
  EXPECT_EQ(ErrorText<core::LogicException>([&] { (void)Crafting().BoostPrice(5); }),
            "Static data section 'cr' is not available.");
}

TEST_F(CraftingWrapperTest, OneSecondsContextAnswersEveryOrderAsItsOwnLookupDoes) {
  // The bench 6 is of the bench type too; 99 is no object of the sector.
  auto otherBench = BenchOrder();
  otherBench->OnBench(6);
  auto missing = BenchOrder();
  missing->OnBench(99);
  auto unknown = HeroOrder(6);
  unknown->RecipeId = ItemRecipeId{4242};
  const struct {
    const char* what;
    std::shared_ptr<CraftingOrder> order;
    double seconds;  // < 0: a failure
  } cases[] = {
      {"the bench 7", BenchOrder(), 40},  {"the bench 6", otherBench, 40},
      {"a hero recipe", HeroOrder(6), 2}, {"a missing bench", missing, -1},
      {"an unknown recipe", unknown, -1}, {"the bench 7 after them", BenchOrder(), 40},
  };
  const auto context = Crafting().CraftingSecondsContext();
  const auto failure = [](const std::function<double()>& seconds) {
    try {
      (void)seconds();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  {
    // With a bench type kept per order, as a normalization pass's steps keep them: twice over,
    // so the second round meets the seconds the context answered last.
    const NormalizationPassScope pass;
    std::vector<CraftingWrapper::KeptBenchType> kept(std::size(cases));
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.what) + (round == 0 ? "" : ", again"));
        const auto alone = [&] { return Crafting().CraftingSeconds(*c.order); };
        const auto shared = [&] { return Crafting().CraftingSeconds(*c.order, context); };
        const auto keeping = [&] { return Crafting().CraftingSeconds(*c.order, context, kept[i]); };
        if (c.seconds >= 0) {
          EXPECT_DOUBLE_EQ(alone(), c.seconds);
          EXPECT_DOUBLE_EQ(shared(), c.seconds);
          EXPECT_DOUBLE_EQ(keeping(), c.seconds);
          continue;
        }
        const std::string aloneText = failure(alone);
        EXPECT_FALSE(aloneText.empty());
        EXPECT_EQ(failure(shared), aloneText);
        EXPECT_EQ(failure(keeping), aloneText);
      }
    }
    // A bench recipe crafted without a bench takes the recipe's whole time, after the bench's
    // seconds and before them again.
    auto benchless = BenchOrder();
    benchless->BenchId.reset();
    CraftingWrapper::KeptBenchType unused;
    EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*benchless, context, unused), 60);
    EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*BenchOrder(), context, kept[0]), 40);
    EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*benchless, context, unused), 60);
  }
  // The bench type found before answers its own type only: the bench 6 made a chair has no bench
  // part and takes the recipe's whole time, and the bench 7 still its accelerated one.
  SectorObject(6)->TypeId = SceneObjectTypeId{70001};
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*otherBench), 60);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*otherBench, context), 60);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*BenchOrder(), context), 40);
  // A context made while the player is on the map finds the benches in the home sector.
  data->MapData->InSceneState.reset();
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*BenchOrder(), Crafting().CraftingSecondsContext()),
                   40);
}

class KeptBenchTypeTest;

// A bench type kept by one order's seconds, then an edit, then the seconds again with what was
// kept: they must answer what the order's own lookup answers after the edit.
struct KeptBenchTypeCase {
  const char* what;
  bool inPass;  // the first seconds run inside a normalization pass
  // The edit; it may end the pass and start another.
  std::function<void(KeptBenchTypeTest& test, std::optional<NormalizationPassScope>& pass)> edit;
  std::string after;  // the seconds after the edit, or the failure's text
};

class KeptBenchTypeTest : public CraftingWrapperTest,
                          public ::testing::WithParamInterface<KeptBenchTypeCase> {
 public:
  using CraftingWrapperTest::BenchOrder;
  using CraftingWrapperTest::Crafting;
  using CraftingWrapperTest::model;
  using CraftingWrapperTest::player;
  using CraftingWrapperTest::Sector;
  using CraftingWrapperTest::SectorObject;

  // The bench 7's record as a chair's, the same id and place.
  std::shared_ptr<SceneObject> Chair() const {
    auto chair = json::FromJsonStr<std::shared_ptr<SceneObject>>(json::ToJsonStr(*Bench()));
    chair->TypeId = SceneObjectTypeId{70001};
    return chair;
  }
  // A record of the sector as the server would send it, read anew.
  std::shared_ptr<Scene> SectorCopy() const {
    return json::FromJsonStr<std::shared_ptr<Scene>>(json::ToJsonStr(*Sector().Data()));
  }
  CraftingWrapper::KeptBenchType kept;

  std::string Outcome(const std::function<double()>& seconds) const {
    try {
      return std::to_string(seconds());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

TEST_P(KeptBenchTypeTest, AKeptBenchTypeAnswersAsTheOrdersOwnLookupAfterTheEdit) {
  const KeptBenchTypeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  std::optional<NormalizationPassScope> pass;
  if (c.inPass) pass.emplace();
  const auto order = BenchOrder();
  // A context made before the edit, as a normalization step's lasts over its turnovers; it has
  // answered the order once before.
  const auto before = Crafting().CraftingSecondsContext();
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*order, before, kept), 40);
  CraftingWrapper::KeptBenchType keptBefore = kept;
  c.edit(*this, pass);
  const std::string own = Outcome([&] { return Crafting().CraftingSeconds(*order); });
  EXPECT_EQ(own, c.after);
  EXPECT_EQ(Outcome([&] {
              return Crafting().CraftingSeconds(*order, Crafting().CraftingSecondsContext(), kept);
            }),
            own);
  EXPECT_EQ(Outcome([&] { return Crafting().CraftingSeconds(*order, before, keptBefore); }), own)
      << "the context made before the edit";
}

const std::string kAccelerated = std::to_string(40.0);
const std::string kWhole = std::to_string(60.0);
const std::string kNoBench = "Object with '7' was not found.";

INSTANTIATE_TEST_SUITE_P(
    , KeptBenchTypeTest,
    ::testing::Values(
        KeptBenchTypeCase{"nothing changed", true, [](auto&, auto&) {}, kAccelerated},
        KeptBenchTypeCase{"the bench removed", true,
                          [](KeptBenchTypeTest& t, auto&) { (void)t.Sector().RemoveObject(7); },
                          kNoBench},
        KeptBenchTypeCase{"the bench replaced under its id by a chair", true,
                          [](KeptBenchTypeTest& t, auto&) {
                            const auto chair = t.Chair();
                            (void)t.Sector().RemoveObject(7);
                            (void)t.Sector().AddObject(chair, 7);
                          },
                          kWhole},
        KeptBenchTypeCase{
            "a chair put in its place, then both edits undone", true,
            [](KeptBenchTypeTest& t, auto&) {
              const auto chair = t.Chair();
              auto removed = t.Sector().RemoveObject(7);
              auto added = t.Sector().AddObject(chair, 7);
              const auto context = t.Crafting().CraftingSecondsContext();
              EXPECT_DOUBLE_EQ(t.Crafting().CraftingSeconds(*t.BenchOrder(), context, t.kept), 60)
                  << "the chair's type kept";
              added->Undo(t.model);
              removed->Undo(t.model);
            },
            kAccelerated},
        KeptBenchTypeCase{
            "the bench retyped by its merge", true,
            [](KeptBenchTypeTest& t, auto&) { t.SectorObject(7)->Update(*t.player, *t.Chair()); },
            kWhole},
        KeptBenchTypeCase{"the sector's record merged without the bench", true,
                          [](KeptBenchTypeTest& t, auto&) {
                            auto other = t.SectorCopy();
                            other->SceneObjects->Remove(7);
                            t.Sector().Data()->Update(*t.player, *other);
                          },
                          kNoBench},
        KeptBenchTypeCase{"the sector given a record whose bench is a chair", true,
                          [](KeptBenchTypeTest& t, auto&) {
                            auto other = t.SectorCopy();
                            other->SceneObjects->Set(7, t.Chair());
                            t.Sector().SetData(other);
                          },
                          kWhole},
        KeptBenchTypeCase{"written directly between two passes", true,
                          [](KeptBenchTypeTest& t, std::optional<NormalizationPassScope>& pass) {
                            pass.reset();
                            t.SectorObject(7)->TypeId = SceneObjectTypeId{70001};
                            pass.emplace();
                          },
                          kWhole},
        KeptBenchTypeCase{"written directly inside a pass nested in the first", true,
                          [](KeptBenchTypeTest& t, auto&) {
                            const NormalizationPassScope inner;
                            t.SectorObject(7)->TypeId = SceneObjectTypeId{70001};
                          },
                          kWhole},
        KeptBenchTypeCase{"written directly, no pass at all", false,
                          [](KeptBenchTypeTest& t, auto&) {
                            t.SectorObject(7)->TypeId = SceneObjectTypeId{70001};
                          },
                          kWhole}),
    [](const ::testing::TestParamInfo<KeptBenchTypeCase>& info) {
      // The case's words run together: "the bench removed" is TheBenchRemoved.
      std::string name;
      bool upper = true;
      for (const char* at = info.param.what; *at; ++at) {
        if (!std::isalnum(static_cast<unsigned char>(*at))) {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*at))) : *at;
        upper = false;
      }
      return name;
    });

TEST_F(CraftingWrapperTest, KeptSecondsAnswerOnlyTheirOrderUnderTheStampsOfTheirContext) {
  const auto slower = test::ReadStaticData(
      test::CraftingBedReplaced(test::CraftingBedStatics(), R"("b":50001,"l":1,"v":true,"c":60)",
                                R"("b":50001,"l":1,"v":true,"c":90)"));
  const auto answered = [](const CraftingWrapper::SecondsContext& context,
                           const CraftingOrder& order, const CraftingWrapper::KeptBenchType& kept) {
    double seconds = 0;
    return context.Answered(order, kept, seconds) ? seconds : -1;
  };
  const NormalizationPassScope pass;
  const auto bench = BenchOrder();
  const auto hero = HeroOrder(6);
  const auto faster = Crafting().CraftingSecondsContext();
  CraftingWrapper::KeptBenchType keptBench;
  CraftingWrapper::KeptBenchType keptHero;
  EXPECT_EQ(answered(faster, *bench, keptBench), -1) << "nothing kept yet";
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench, faster, keptBench), 40);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*hero, faster, keptHero), 2);
  EXPECT_DOUBLE_EQ(answered(faster, *bench, keptBench), 40);
  EXPECT_DOUBLE_EQ(answered(faster, *hero, keptHero), 2);
  EXPECT_EQ(answered(faster, *hero, keptBench), -1) << "kept for another recipe and bench";

  // Another context of other static data in the same pass: its own seconds, each context's kept
  // seconds answered by that context only.
  statics->Set(slower);
  const auto slow = Crafting().CraftingSecondsContext();
  EXPECT_EQ(answered(slow, *bench, keptBench), -1);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench, slow, keptBench), 60);
  EXPECT_EQ(answered(faster, *bench, keptBench), -1);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench, faster, keptBench), 40);

  // The order's own recipe and bench are compared.
  const auto moved = BenchOrder();
  moved->OnBench(6);
  EXPECT_EQ(answered(faster, *moved, keptBench), -1);
  moved->BenchId.reset();
  EXPECT_EQ(answered(faster, *moved, keptBench), -1);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*moved, faster, keptBench), 60) << "no bench";
  EXPECT_DOUBLE_EQ(answered(faster, *moved, keptBench), 60);
  moved->OnBench(7);
  EXPECT_EQ(answered(faster, *moved, keptBench), -1) << "found without a bench";
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench, faster, keptBench), 40);
  // Seconds found without a bench are the recipe's time whatever bench a hero order names.
  hero->OnBench(6);
  EXPECT_EQ(answered(faster, *hero, keptHero), -1);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*hero, faster, keptHero), 2);
  hero->OnBench(7);
  EXPECT_DOUBLE_EQ(answered(faster, *hero, keptHero), Crafting().CraftingSeconds(*hero));

  // A change of the scenes' object lists ends every stamp.
  RaiseSceneObjectsRevision();
  EXPECT_EQ(answered(faster, *hero, keptHero), -1);
  EXPECT_EQ(answered(faster, *bench, keptBench), -1);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*bench, faster, keptBench), 40);
  EXPECT_DOUBLE_EQ(answered(faster, *bench, keptBench), 40);
}

// The kept seconds' one-compare test against the full one, bit for bit, over sums at and around
// its bound, at the ends of the seconds' and the steps' ranges, and at values no order should
// hold (negative, infinite, NaN).
TEST(CraftingKeptSecondsTest, TheOneCompareEndsInsideAsTheFullTestDoes) {
  using Kept = CraftingWrapper::KeptBenchType;
  constexpr double kSpan = Kept::kInsideSpan;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto check = [](const Kept& kept, double processed, double passed) {
    double fast = processed;
    double full = processed;
    const bool inside = kept.EndsInside(fast, passed);
    ASSERT_EQ(inside, Kept::EndsInside(full, kept.Seconds, passed))
        << kept.Seconds << " s, " << processed << " processed, " << passed << " passed";
    ASSERT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(full))
        << kept.Seconds << " s, " << processed << " processed, " << passed << " passed";
  };
  const auto kept = [](double seconds) {
    Kept entry;
    entry.Seconds = seconds;
    entry.InsideBelow = Kept::InsideBelowOf(seconds);
    return entry;
  };
  const double allSeconds[] = {0,       0.001, 0.002,       0.0025, 0.5,       2,    5,     40,
                               3600.25, 86400, kSpan - 0.5, kSpan,  kSpan + 1, 1e12, 1e300, kInf};
  const double allPassed[] = {0.0011, 0.5, 1.4985, 1.5, 40, 1000.125, kSpan - 1, kSpan};
  for (const double seconds : allSeconds) {
    const Kept entry = kept(seconds);
    for (const double passed : allPassed) {
      std::vector<double> processed = {0,     -0.0,   -passed,  -passed - 1e-9, seconds,
                                       -1e30, 1e30,   kInf,     -kInf,          nan,
                                       -nan,  -kSpan, 2 * kSpan};
      // Sums around the bound, the tolerance and the end.
      for (const double near : {seconds - 0.002, seconds - 0.001, seconds, seconds + 0.001}) {
        double below = near - passed;
        double above = below;
        for (int ulps = 0; ulps < 8; ++ulps) {
          processed.push_back(below);
          processed.push_back(above);
          below = std::nextafter(below, -kInf);
          above = std::nextafter(above, kInf);
        }
      }
      for (const double p : processed) check(entry, p, passed);
    }
  }
  // Random sums near the end of random iterations.
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> secondsOf(0, kSpan * 1.01);
  std::uniform_real_distribution<double> passedOf(0.0011, kSpan);
  std::uniform_real_distribution<double> offsetOf(-0.004, 0.004);
  for (int i = 0; i < 20000; ++i) {
    const double seconds = i % 2 == 0 ? secondsOf(random) : std::ldexp(secondsOf(random), -20);
    const double passed = i % 3 == 0 ? passedOf(random) : std::ldexp(passedOf(random), -18);
    check(kept(seconds), seconds - passed + offsetOf(random), passed);
  }
  // The compare answers the sums well inside an iteration alone.
  EXPECT_LT(std::bit_cast<uint64_t>(39.9979), kept(40).InsideBelow);
  EXPECT_EQ(kept(kSpan + 1).InsideBelow, 0u);
}

TEST_F(CraftingWrapperTest, AStepsKeptBenchSecondsWaitForTheStepToFindItsScene) {
  // With a wizard scene (not the current one) each step finds the benches' scene afresh. The
  // seconds that need no scene answer at the next step at once; those found on a bench once the
  // step has found the scene the benches are in (at its first bench order's full road).
  auto wizard = json::FromJsonStr<std::shared_ptr<Scene>>(json::ToJsonStr(*Sector().Data()));
  wizard->Id += 1000;
  data->SceneData->WizardScene = wizard;
  Rebuild();
  ASSERT_NE(Scenes().Wizard(), nullptr);
  const NormalizationPassScope pass;
  const auto first = BenchOrder();
  const auto second = BenchOrder();
  second->OnBench(6);
  const auto hero = HeroOrder(6);
  CraftingWrapper::KeptBenchType kept[3];
  const CraftingWrapper::SecondsContext* context = &Crafting().StepSecondsContext();
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*first, *context, kept[0]), 40);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*second, *context, kept[1]), 40);
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*hero, *context, kept[2]), 2);

  context = &Crafting().StepSecondsContext();
  double seconds = 0;
  EXPECT_TRUE(context->Answered(*hero, kept[2], seconds));
  EXPECT_DOUBLE_EQ(seconds, 2);
  EXPECT_FALSE(context->Answered(*first, kept[0], seconds)) << "the step's scene not found yet";
  EXPECT_FALSE(context->Answered(*second, kept[1], seconds));
  // Seconds asked without a kept entry find the scene too.
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*first, *context), 40);
  EXPECT_TRUE(context->Answered(*second, kept[1], seconds));
  EXPECT_DOUBLE_EQ(seconds, 40);

  context = &Crafting().StepSecondsContext();
  EXPECT_FALSE(context->Answered(*second, kept[1], seconds)) << "the next step's scene not found";
  EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*first, *context, kept[0]), 40);
  EXPECT_TRUE(context->Answered(*second, kept[1], seconds));
  EXPECT_DOUBLE_EQ(seconds, 40);
}

TEST_F(CraftingWrapperTest, AStepKeepsTheBenchesSceneOnlyWhileThereIsNoWizardScene) {
  // Without a wizard scene the benches are in the home sector: the next step's kept seconds
  // answer at once. A wizard scene made between steps, entered and left: each step then finds
  // the scene afresh, the wizard's while the player is in it (it has no bench 7).
  const NormalizationPassScope pass;
  const auto order = BenchOrder();
  CraftingWrapper::KeptBenchType kept;
  const auto step = [&] {
    const CraftingWrapper::SecondsContext& context = Crafting().StepSecondsContext();
    double seconds = 0;
    const bool answered = context.Answered(*order, kept, seconds);
    std::string outcome;
    try {
      outcome = std::to_string(Crafting().CraftingSeconds(*order, context, kept));
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    return std::make_tuple(answered, outcome);
  };
  const std::string accelerated = std::to_string(40.0);
  EXPECT_EQ(step(), std::make_tuple(false, accelerated));
  EXPECT_EQ(step(), std::make_tuple(true, accelerated)) << "the scene kept";

  auto wizard = json::FromJsonStr<std::shared_ptr<Scene>>(json::ToJsonStr(*Sector().Data()));
  wizard->Id += 1000;
  wizard->SceneObjects->Remove(7);
  data->SceneData->WizardScene = wizard;
  Rebuild();
  ASSERT_NE(Scenes().Wizard(), nullptr);
  EXPECT_EQ(step(), std::make_tuple(false, accelerated)) << "a wizard scene, not current";
  EXPECT_EQ(step(), std::make_tuple(false, accelerated)) << "found afresh again";
  const int32_t sectorId = data->MapData->InSceneState->SceneId;
  data->MapData->InSceneState->SceneId = wizard->Id;
  ASSERT_TRUE(Scenes().IsWizardCurrent());
  EXPECT_EQ(step(), std::make_tuple(false, std::string("Object with '7' was not found.")));
  data->MapData->InSceneState->SceneId = sectorId;
  EXPECT_EQ(step(), std::make_tuple(false, accelerated)) << "the wizard scene left";
}

TEST_F(CraftingWrapperTest, RemoveWhereAsksTheUsualRoadFirstAndCompactsAfterARemoval) {
  // Each order is offered to the usual road, then to the predicate when the usual road leaves
  // it, with its place; the orders either keeps stay in order around the removed ones, those
  // after a removal too. A listed null is asked nothing and kept.
  for (int k = 0; k < 7; ++k) (void)Crafting().Add(HeroOrder(6));
  data->CraftingData->Orders.insert(data->CraftingData->Orders.begin() + 4, nullptr);
  // By id (place): 1 (0), 2 (1), 3 (2), 4 (3), null (4), 5 (5), 6 (6), 7 (7).
  const std::vector<int32_t> usualKeeps{1, 2, 5, 7};
  const std::vector<int32_t> removed{3, 6};
  std::vector<std::string> asked;
  const size_t queuedBefore = events->Recorded().size();
  Crafting().RemoveWhere(
      [&](CraftingOrder& order, size_t at) {
        asked.push_back("usual " + std::to_string(order.Id) + "@" + std::to_string(at));
        return std::count(usualKeeps.begin(), usualKeeps.end(), order.Id) > 0;
      },
      [&](const std::shared_ptr<CraftingOrder>& order, size_t at) {
        asked.push_back("predicate " + std::to_string(order->Id) + "@" + std::to_string(at));
        return std::count(removed.begin(), removed.end(), order->Id) > 0;
      });
  EXPECT_EQ(asked, (std::vector<std::string>{"usual 1@0", "usual 2@1", "usual 3@2", "predicate 3@2",
                                             "usual 4@3", "predicate 4@3", "usual 5@5", "usual 6@6",
                                             "predicate 6@6", "usual 7@7"}));
  std::vector<int32_t> left;
  for (const auto& order : Crafting().Orders()) left.push_back(order ? order->Id : 0);
  EXPECT_EQ(left, (std::vector<int32_t>{1, 2, 4, 0, 5, 7}));
  EXPECT_EQ(events->Recorded().size(), queuedBefore + 1) << "OnChanged once";

  Crafting().RemoveWhere([](CraftingOrder&, size_t) { return true; },
                         [](const std::shared_ptr<CraftingOrder>&, size_t) { return true; });
  EXPECT_EQ(Crafting().Orders().size(), 6U) << "all kept by the usual road";
  EXPECT_EQ(events->Recorded().size(), queuedBefore + 1) << "nothing removed, no event";
}

TEST_F(CraftingWrapperTest, AnInvalidIterationTimeIsRefused) {
  statics->Set(test::ReadStaticData(test::CraftingBedReplaced(
      test::CraftingBedStatics(), R"("c":2,"x":3,"n":9)", R"("c":-3,"x":3,"n":9)")));
  EXPECT_EQ(ErrorText<base::InvalidOperationException>(
                [&] { (void)Crafting().CraftingSeconds(*HeroOrder(6)); }),
            "Invalid crafting time of recipe 'LeatherJerkin': -3 s.");
}

TEST_F(CraftingWrapperTest, AnInvalidIterationTimeIsRefusedAtEveryOrderOfOneContext) {
  // Refused at the first order and again at the next ones, whose recipe, scene and bench type the
  // context has found by then, and again after another recipe's order was answered.
  const struct {
    const char* what;
    const char* from;
    const char* to;
    bool bench;
    const char* message;
  } cases[] = {
      {"a hero recipe below 0 s", R"("c":2,"x":3,"n":9)", R"("c":-3,"x":3,"n":9)", false,
       "Invalid crafting time of recipe 'LeatherJerkin': -3 s."},
      {"a bench recipe below 0 s", R"("b":50001,"l":1,"v":true,"c":60)",
       R"("b":50001,"l":1,"v":true,"c":-60)", true,
       "Invalid crafting time of recipe 'FeltCap': -40 s."},
      {"a bench type that divides by 0", R"({"i":50001,"b":{"e":{"a":0.5}})",
       R"({"i":50001,"b":{"e":{"a":-1}})", true,
       "Invalid crafting time of recipe 'FeltCap': Infinity s."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    statics->Set(
        test::ReadStaticData(test::CraftingBedReplaced(test::CraftingBedStatics(), c.from, c.to)));
    const NormalizationPassScope pass;
    const auto context = Crafting().CraftingSecondsContext();
    const auto order = c.bench ? BenchOrder() : HeroOrder(6);
    CraftingWrapper::KeptBenchType kept;
    CraftingWrapper::KeptBenchType other;
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(ErrorText<base::InvalidOperationException>(
                    [&] { (void)Crafting().CraftingSeconds(*order, context, kept); }),
                c.message);
      if (round == 1) {
        EXPECT_DOUBLE_EQ(Crafting().CraftingSeconds(*HeroOrder(9), context, other), 3);
      }
    }
  }
}

TEST_F(CraftingWrapperTest, AStepsContextServesItsPassAndTheNextPassReadsTheStaticData) {
  const auto seconds = [&](const std::shared_ptr<CraftingOrder>& order) {
    CraftingWrapper::KeptBenchType kept;
    return Crafting().CraftingSeconds(*order, Crafting().StepSecondsContext(), kept);
  };
  auto missing = BenchOrder();
  missing->OnBench(99);
  const auto slower = test::ReadStaticData(
      test::CraftingBedReplaced(test::CraftingBedStatics(), R"("b":50001,"l":1,"v":true,"c":60)",
                                R"("b":50001,"l":1,"v":true,"c":90)"));
  {
    // Each call is a step: the rows the one before found answer as each order's own look-up,
    // other recipes and benches found as before, a bench missing from the scene still refused.
    const NormalizationPassScope pass;
    EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 40);
    EXPECT_DOUBLE_EQ(seconds(HeroOrder(6)), 2);
    EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 40);
    EXPECT_THROW((void)seconds(missing), core::LogicException);
    EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 40);
  }
  statics->Set(slower);
  {
    const NormalizationPassScope pass;
    EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 60) << "the next pass's static data";
  }
  statics->Set(test::ReadStaticData(test::CraftingBedStatics()));
  EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 40) << "outside a pass";
  statics->Set(slower);
  EXPECT_DOUBLE_EQ(seconds(BenchOrder()), 60) << "outside a pass, again";
}

TEST_F(CraftingWrapperTest, PendingIterationsCountIngredientsAndRoomForFurtherIterations) {
  EXPECT_EQ(Crafting().PendingIterationsCount(*Bench()), 2) << "wood 4 for 2, stone 3 for 3";
  EXPECT_TRUE(Crafting().CanStart(*Bench()));
  auto order = BenchOrder();
  auto added = Crafting().Add(order);
  auto started = Crafting().TryStartIteration(order);
  EXPECT_EQ(Crafting().PendingIterationsCount(*Bench()), 1) << "the running one is taken";
  // Room: 20 arrows in the two Crafting slots, 4 reserved already.
  SectorStorage(12)->Items().OneAt(0)->StorableInfo->Count = 40;
  SectorStorage(12)->Items().OneAt(1)->StorableInfo->Count = 40;
  EXPECT_EQ(Crafting().PendingIterationsCount(*Bench()), 4) << "16 arrows of room left";
  EXPECT_EQ(Crafting().PendingIterationsCount(*SectorObject(6)), 0) << "no storage or recipe";
}

TEST_F(CraftingWrapperTest, ABenchIterationTakesItsIngredientsReservesAndDeliversItsProduct) {
  const std::string before = Slots(*SectorStorage(12));
  EXPECT_EQ(before, "0:3 x4, 1:6 x3");
  auto order = BenchOrder();
  auto added = Crafting().Add(order);
  EXPECT_EQ(order->Id, 1);
  EXPECT_EQ(data->CraftingData->NextOrderId, 2);
  auto started = Crafting().TryStartIteration(order);
  EXPECT_EQ(order->State, OrderState::Active);
  EXPECT_EQ(order->PendingCount, std::nullopt);
  EXPECT_EQ(Slots(*SectorStorage(12)), "0:3 x2, 1:6 x2, 5:7 x0+4");
  EXPECT_TRUE(Crafting().TryStartIteration(order) != nullptr);
  EXPECT_EQ(Slots(*SectorStorage(12)), "0:3 x2, 1:6 x2, 5:7 x0+4") << "an active order waits";

  order->ProcessedSeconds = 40;
  auto finished = Crafting().FinishIteration(order);
  EXPECT_EQ(order->State, OrderState::Waiting);
  EXPECT_EQ(order->CraftedCount, 1);
  EXPECT_EQ(order->ProcessedSeconds, 0);
  EXPECT_EQ(Slots(*SectorStorage(12)), "0:3 x2, 1:6 x2, 5:7 x4");
  EXPECT_TRUE(SectorStorage(12)->Items().OneAt(5)->IsFreshlyCrafted);
  EXPECT_TRUE(order->IsFinished()) << "a bench order waits finished until its next start";

  finished->Undo(model);
  EXPECT_EQ(Slots(*SectorStorage(12)), "0:3 x2, 1:6 x2, 5:7 x0+4");
  EXPECT_EQ(order->ProcessedSeconds, 40);
  started->Undo(model);
  added->Undo(model);
  EXPECT_EQ(Slots(*SectorStorage(12)), before);
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_EQ(data->CraftingData->NextOrderId, 1);
}

TEST_F(CraftingWrapperTest, TheLastBenchIterationLeavesTheOrderFinished) {
  auto order = BenchOrder();
  auto added = Crafting().Add(order);
  for (int32_t i = 0; i < 2; ++i) {
    (void)Crafting().TryStartIteration(order);
    (void)Crafting().FinishIteration(order);
  }
  EXPECT_EQ(Slots(*SectorStorage(12)), "1:6 x1, 5:7 x8");
  (void)Crafting().TryStartIteration(order);
  EXPECT_EQ(order->State, OrderState::Waiting);
  EXPECT_TRUE(order->IsFinished());
  EXPECT_EQ(Failure(*order), "104 Cannot craft: not enough ingredients.");
}

TEST_F(CraftingWrapperTest, HeroCraftingReservesRoomThatItsOwnWithdrawalFrees) {
  // The pockets are full: wood 47, stone 20, stone 20.
  auto order = HeroOrder(6);
  EXPECT_EQ(Failure(*order), "none");
  auto added = Crafting().Add(order);
  auto started = Crafting().TryStartIteration(order);
  EXPECT_EQ(Slots(*Inventory().Pockets()), "0:3 x47, 1:7 x0+5, 2:6 x20");
  EXPECT_EQ(order->PendingCount, 0);
  (void)Crafting().FinishIteration(order);
  EXPECT_EQ(Slots(*Inventory().Pockets()), "0:3 x47, 1:7 x5, 2:6 x20");
  EXPECT_TRUE(order->IsFinished());
}

TEST_F(CraftingWrapperTest, TheAnsweredPlanIsOneSimulationPerStorageAndMakesTheStartsMoves) {
  // A failing plan appends nothing: the withdrawals succeed, the reservation fails.
  CraftingWrapper::Simulations none;
  EXPECT_NE(Crafting().TryProcessItems(*HeroOrder(9), &none), std::nullopt);
  EXPECT_TRUE(none.empty());

  // Sources and targets are the same storages: each target shares its source's simulation.
  const struct {
    std::shared_ptr<CraftingOrder> order;
    std::vector<std::shared_ptr<InventoryStorageWrapper>> storages;
    std::string started;
  } cases[] = {
      {BenchOrder(), {SectorStorage(12)}, "0:3 x2, 1:6 x2, 5:7 x0+4"},
      // The bed's player has no backpack: the pockets alone are found.
      {HeroOrder(6), {Inventory().Pockets()}, "0:3 x47, 1:7 x0+5, 2:6 x20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started);
    auto added = Crafting().Add(c.order);
    CraftingWrapper::Simulations planned;
    planned.push_back(nullptr);  // appended after what the list held
    ASSERT_EQ(Crafting().TryProcessItems(*c.order, &planned), std::nullopt);
    ASSERT_EQ(planned.size(), c.storages.size() + 1);
    EXPECT_EQ(planned.front(), nullptr);
    for (size_t i = 0; i < c.storages.size(); ++i) {
      EXPECT_EQ(planned[i + 1]->Storage().Id(), c.storages[i]->Id());
    }
    for (size_t i = 1; i < planned.size(); ++i) (void)planned[i]->Apply();
    EXPECT_EQ(Slots(*c.storages.front()), c.started)
        << "the withdrawals and the reservation, as the start makes them";
  }
}

TEST_F(CraftingWrapperTest, ProcessingFailsOnWithdrawalsThatAddUpOnNoRoomAndOnZeroCounts) {
  EXPECT_EQ(Failure(*HeroOrder(8)), "104 Cannot craft: not enough ingredients.")
      << "25 and 25 stone against 40";
  EXPECT_EQ(Failure(*HeroOrder(9)), "109 Cannot craft: not enough space for product.")
      << "one wood leaves the stack: no slot frees";
  EXPECT_EQ(Failure(*HeroOrder(13)),
            "103 Item cannot be crafted: recipe 'IronHelm' has an invalid count.");
  EXPECT_EQ(Failure(*HeroOrder(999)), "1 Item cannot be crafted: recipe '999' was not found.");

  auto active = HeroOrder(6);
  active->State = OrderState::Active;
  EXPECT_EQ(ErrorText<core::LogicException>([&] { Crafting().EnsureCanStartIteration(*active); }),
            "Invalid order state: must be 'Waiting'.");
  EXPECT_EQ(
      ErrorText<core::LogicException>([&] { Crafting().EnsureCanStartIteration(*HeroOrder(9)); }),
      "Cannot craft: not enough space for product.");
}

TEST_F(CraftingWrapperTest, RemovingARunningOrderDropsItsPlaceholdersAndTheUndoBringsThemBack) {
  auto order = BenchOrder();
  auto added = Crafting().Add(order);
  auto started = Crafting().TryStartIteration(order);
  Bench()->BuildingInfo->BenchInfo->OrderId = order->Id;
  const std::string running = Slots(*SectorStorage(12));

  auto removed = Crafting().RemoveFrom(Bench());
  EXPECT_TRUE(Crafting().Orders().empty());
  EXPECT_FALSE(Bench()->BuildingInfo->BenchInfo->HasOrder());
  EXPECT_EQ(Slots(*SectorStorage(12)), "0:3 x2, 1:6 x2") << "the placeholder goes";
  removed->Undo(model);
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  EXPECT_EQ(Crafting().Order(*Bench()), order);
  EXPECT_EQ(Slots(*SectorStorage(12)), running);

  auto other = std::make_shared<CraftingOrder>(*order);
  other->Id = 77;
  auto none = Crafting().Remove(other);
  EXPECT_EQ(Crafting().Orders().size(), 1u) << "an order not listed is left alone";
}

TEST_F(CraftingWrapperTest,
       TurnoversIntoAnEmptySinkMakeTheRecordedChangesAndEventsWhoseUndoIsExact) {
  auto bench = BenchOrder();
  auto hero = HeroOrder(6);
  (void)Crafting().Add(bench);
  (void)Crafting().Add(hero);
  auto unknown = HeroOrder(6);
  unknown->RecipeId = ItemRecipeId{4242};
  // Two bench iterations and the refused third (the ingredients are gone), the hero's one
  // (its reservation on a placeholder, the quests' and challenges' tracking); an order of an
  // unknown recipe starts nothing. With a context, its recipe row switches between the orders'.
  using Context = CraftingWrapper::SecondsContext;
  auto turnovers = [&](UndoSink<IGameplayModel>& undo, const Context* context) {
    const auto start = [&](const std::shared_ptr<CraftingOrder>& order) {
      context ? Crafting().TryStartIteration(order, undo, *context)
              : Crafting().TryStartIteration(order, undo);
    };
    const auto finish = [&](const std::shared_ptr<CraftingOrder>& order) {
      context ? Crafting().FinishIteration(order, undo, *context)
              : Crafting().FinishIteration(order, undo);
    };
    for (int32_t i = 0; i < 3; ++i) {
      start(bench);
      start(unknown);
      if (bench->State == OrderState::Active) finish(bench);
    }
    start(hero);
    finish(hero);
  };
  const std::string before = State();
  const size_t queuedBefore = events->Recorded().size();

  UndoSink<IGameplayModel> recording;
  turnovers(recording, nullptr);
  const std::string recorded = State();
  // The events queued since `from`, in the order the application's queue delivers them.
  auto queuedSince = [&](size_t from) { return events->Delivered(from); };
  const std::vector<std::string> recordedEvents = queuedSince(queuedBefore);
  EXPECT_EQ(bench->CraftedCount, 2);
  EXPECT_EQ(hero->CraftedCount, 1);
  EXPECT_EQ(unknown->State, OrderState::Waiting);
  EXPECT_NE(recorded, before);
  recording.Undo(model);
  EXPECT_EQ(State(), before) << "the recorded states undo every turnover";

  const Context context = Crafting().CraftingSecondsContext();
  const size_t queuedBeforeContext = events->Recorded().size();
  UndoSink<IGameplayModel> withContext;
  turnovers(withContext, &context);
  EXPECT_EQ(State(), recorded) << "the context's forms make the same turnovers";
  EXPECT_EQ(queuedSince(queuedBeforeContext), recordedEvents);
  withContext.Undo(model);
  EXPECT_EQ(State(), before);

  const size_t queuedAfterUndo = events->Recorded().size();
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  turnovers(none, nullptr);
  EXPECT_EQ(none.Take(), nullptr);
  EXPECT_EQ(State(), recorded);
  EXPECT_EQ(queuedSince(queuedAfterUndo), recordedEvents);
}

TEST_F(CraftingWrapperTest, ATurnoverFinishesAndStartsAsTheTwoEditsDo) {
  auto bench = BenchOrder();
  auto hero = HeroOrder(6);
  (void)Crafting().Add(bench);
  (void)Crafting().Add(hero);
  const auto context = Crafting().CraftingSecondsContext();
  // The bench's two iterations and the refused third (the bench start reuses what the delivery
  // found), then the hero's one iteration: its pending count of 1 leaves nothing to start.
  auto run = [&](UndoSink<IGameplayModel>& undo, bool turnover) {
    for (const auto& order : {bench, hero}) {
      Crafting().TryStartIteration(order, undo, context);
      for (int32_t i = 0; i < 3 && order->State == OrderState::Active; ++i) {
        if (turnover) {
          Crafting().Turnover(order, undo, context);
          continue;
        }
        Crafting().FinishIteration(order, undo, context);
        if (!order->PendingCount || *order->PendingCount > 0) {
          Crafting().TryStartIteration(order, undo, context);
        }
      }
    }
  };
  const std::string before = State();
  const size_t queuedBefore = events->Recorded().size();
  UndoSink<IGameplayModel> edits;
  run(edits, false);
  const std::string byEdits = State();
  const std::vector<std::string> all = events->Recorded();
  const std::vector<std::string> editsEvents(
      all.begin() + static_cast<std::ptrdiff_t>(queuedBefore), all.end());
  EXPECT_EQ(bench->CraftedCount, 2);
  EXPECT_EQ(hero->CraftedCount, 1);
  edits.Undo(model);
  ASSERT_EQ(State(), before);

  const size_t queuedBeforeTurnovers = events->Recorded().size();
  UndoSink<IGameplayModel> turnovers;
  run(turnovers, true);
  EXPECT_EQ(State(), byEdits);
  const std::vector<std::string> after = events->Recorded();
  EXPECT_EQ(std::vector<std::string>(
                after.begin() + static_cast<std::ptrdiff_t>(queuedBeforeTurnovers), after.end()),
            editsEvents);
  turnovers.Undo(model);
  EXPECT_EQ(State(), before) << "a turnover's states undo it exactly";
}

TEST_F(CraftingWrapperTest, ABenchTurnoverTakesTheContainerTheContextKeptOnlyForItsContainerId) {
  auto bench = BenchOrder();
  // The bench storage's id in a container nobody holds: its delivery and start find nothing.
  auto elsewhere = BenchOrder();
  elsewhere->SourceContainerId = 999;
  elsewhere->TargetContainerId = 999;
  (void)Crafting().Add(bench);
  (void)Crafting().Add(elsewhere);
  const auto context = Crafting().CraftingSecondsContext();
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  Crafting().TryStartIteration(bench, none, context);
  Crafting().Turnover(bench, none, context);  // the context keeps the sector's container
  ASSERT_EQ(bench->State, OrderState::Active);

  // The other container's turnover makes over the used context what it makes over a fresh one.
  auto turnover = [&](const CraftingWrapper::SecondsContext& over) {
    const size_t from = events->Recorded().size();
    UndoSink<IGameplayModel> recording;
    Crafting().Turnover(elsewhere, recording, over);
    const std::vector<std::string> all = events->Recorded();
    const std::string made = State() + " " + std::to_string(static_cast<int32_t>(elsewhere->State));
    recording.Undo(model);
    return std::pair(
        made, std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()));
  };
  const auto overUsed = turnover(context);
  const auto overFresh = turnover(Crafting().CraftingSecondsContext());
  EXPECT_EQ(overUsed.first, overFresh.first);
  EXPECT_EQ(overUsed.second, overFresh.second);
  EXPECT_EQ(elsewhere->State, OrderState::Waiting);

  Crafting().Turnover(elsewhere, none, context);
  Crafting().Turnover(bench, none, context);  // its container found again
  EXPECT_EQ(bench->CraftedCount, 2);
  EXPECT_EQ(Slots(*SectorStorage(12)), "1:6 x1, 5:7 x8");
}

// The crafting bed with the bench 7's storage 12 given as its record's JSON.
struct BenchStorageBed : test::PlayerWorld {
  explicit BenchStorageBed(const std::string& storage,
                           const std::string& statics = test::CraftingBedStatics())
      : PlayerWorld(statics) {
    const std::string sector = test::CraftingBedReplaced(
        test::CraftingBedSector(),
        R"("12":{"i":12,"y":250010,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
        R"("s":{"1":{"i":1,"t":3,"s":{"c":4}},"2":{"i":2,"t":6,"s":{"c":3}}}})",
        R"("12":)" + storage);
    test::FillSceneBedData(*data, sector, test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    Rebuild();
  }

  // An order of the recipe at bench 7, storage 12 its only source and target, into Crafting slots.
  std::shared_ptr<CraftingOrder> BenchOrder(int32_t recipe, std::optional<int32_t> count) const {
    auto order = std::make_shared<CraftingOrder>(ItemRecipeId{recipe}, count);
    const CraftingOrder::StorageList storages{SectorStorage(12)};
    order->OnBench(7).Slots(SlotTypeId::Crafting);
    order->Source(*Sector().Inventory(), storages).Target(*Sector().Inventory(), storages);
    return order;
  }
};

// Runs `step` of `order` into a recording sink, undoes it, then runs it into a sink that records
// nothing: both leave the storage (its slots, items and ids), the order, the failure and the
// events in the order the application's queue delivers them alike, and the second records nothing.
template <class Step>
void ExpectOneStorageStepAlikeUnrecorded(BenchStorageBed& bed, const CraftingOrder& order,
                                         Step&& step) {
  const auto run = [&](UndoSink<IGameplayModel>& undo) {
    const size_t from = bed.events->Recorded().size();
    std::string failure = "none";
    try {
      step(undo);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    return std::tuple(json::ToJsonStr(bed.SectorStorage(12)->Data()), json::ToJsonStr(order),
                      failure, bed.events->Delivered(from));
  };
  const std::string before = json::ToJsonStr(*bed.data);
  UndoSink<IGameplayModel> recording;
  const auto recorded = run(recording);
  recording.Undo(bed.model);
  ASSERT_EQ(json::ToJsonStr(*bed.data), before);
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  EXPECT_EQ(run(none), recorded);
  EXPECT_EQ(none.Take(), nullptr);
}

// A bench start into a sink that records nothing makes what the recorded start makes (the
// storage's slots, items and ids, the order, the events in the order the application's queue
// delivers them, a failure), over storages
// whose stacks, products and reservations lead the withdrawals and the reservation each way.
TEST(CraftingOneStorageStartTest, AStartRecordingNothingMakesWhatTheRecordedStartMakes) {
  // Storage 12: Regular 0-2, Upgrade 3-4, Crafting 5-6; wood 3 (stacks of 50), stone 6 (20),
  // arrows 7 (10). Recipe 5: 2 wood and 1 stone make 4 arrows.
  const auto storage = [](const std::string& slots, const std::string& items) {
    return R"({"i":12,"y":250010,"x":20,"t":[)" + slots + R"(],"s":{)" + items + "}}";
  };
  const std::string wood1 = R"("1":{"i":1,"t":3,"s":{"c":1}})";
  const std::string stone5 = R"("2":{"i":2,"t":6,"s":{"c":5}})";
  const struct {
    const char* name;
    std::string storage;
  } cases[] = {
      {"equal stacks in the list's order, not the indexes'; an emptied stack removed",
       storage(R"({"i":2,"m":3},{"i":0,"m":1},{"i":1,"m":2})",
               R"("1":{"i":1,"t":3,"s":{"c":2}},)" + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":2}})")},
      {"the stone's one stack emptied and removed, the wood's two",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3})",
               wood1 + R"(,"2":{"i":2,"t":6,"s":{"c":1}},"3":{"i":3,"t":3,"s":{"c":1}})")},
      {"the lightest stack first",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":7}},)" + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":1}})")},
      {"the lightest stack, listed after a heavier one, holds the count",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":9}},)" + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":3}})")},
      {"a stack of no units held by a reservation is passed over",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":0},"r":{"r":[{"o":99,"x":2}]}},)" + stone5 +
                   R"(,"3":{"i":3,"t":3,"s":{"c":4}})")},
      {"an item of the empty type among the Regular slots is no ingredient",
       storage(R"({"i":0,"m":4},{"i":1,"m":1},{"i":2,"m":2})",
               R"("4":{"i":4,"t":0,"s":{"c":1}},"1":{"i":1,"t":3,"s":{"c":3}},)" + stone5)},
      {"wood outside the Regular slots is not taken: refused",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":3,"m":3})",
               wood1 + "," + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":9}})")},
      {"room on the product's stack, then an empty slot",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":6,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 + R"(,"3":{"i":3,"t":7,"s":{"c":8}})")},
      {"another order's reservation fills the stack; another type holds the other slot: refused",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3},{"i":6,"m":4})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 +
                   R"(,"3":{"i":3,"t":7,"s":{"c":4},"r":{"r":[{"o":99,"x":6}]}},)"
                   R"("4":{"i":4,"t":6,"s":{"c":2}})")},
      {"another order's reservation leaves room; stone in a Crafting slot stays",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3},{"i":6,"m":4})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 +
                   R"(,"3":{"i":3,"t":6,"s":{"c":2}},)"
                   R"("4":{"i":4,"t":7,"s":{"c":0},"r":{"r":[{"o":99,"x":3}]}})")},
      {"not enough stone: refused",
       storage(R"({"i":0,"m":1})", R"("1":{"i":1,"t":3,"s":{"c":5}})")},
      {"the placeholder's item id is taken: the withdrawals are taken back",
       R"({"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
       R"("s":{"1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}}}})"},
      {"the placeholder's item id is taken: the emptied stack comes back",
       R"({"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
       R"("s":{"1":{"i":1,"t":3,"s":{"c":2}},"2":{"i":2,"t":6,"s":{"c":5}}}})"},
      {"the placeholder's item id is taken: the emptied stack after the one left comes back",
       R"({"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
       R"("s":{"1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":1}}}})"},
      {"the placeholder's item id is taken: both stacks emptied come back",
       R"({"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
       R"("s":{"1":{"i":1,"t":3,"s":{"c":2}},"2":{"i":2,"t":6,"s":{"c":1}}}})"},
      {"the placeholder's item id is taken: stacks left around an emptied one come back",
       R"({"i":12,"y":250010,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
       R"("s":{"1":{"i":1,"t":3,"s":{"c":1}},"2":{"i":2,"t":6,"s":{"c":5}},)"
       R"("3":{"i":3,"t":3,"s":{"c":4}},"4":{"i":4,"t":7,"s":{"c":1}}}})"},
      {"a product's stack in an Upgrade slot listed after a Crafting one is no target",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3},{"i":4,"m":4})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 +
                   R"(,"3":{"i":3,"t":7,"s":{"c":8}},"4":{"i":4,"t":7,"s":{"c":1}})")},
      {"a slot outside every range fails as the walk does",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":9,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":1}})")},
      {"a Regular index listed twice: its first slot's stack, as the walk finds it",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":0,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":3}},)" + stone5 + R"(,"3":{"i":3,"t":3,"s":{"c":9}})")},
      {"a Crafting index listed twice, its first slot the product's",
       storage(R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3},{"i":5,"m":4})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},)" + stone5 +
                   R"(,"3":{"i":3,"t":7,"s":{"c":2}},"4":{"i":4,"t":6,"s":{"c":1}})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchStorageBed bed(c.storage);
    auto order = bed.BenchOrder(5, 2);
    (void)bed.player->Crafting()->Add(order);
    ExpectOneStorageStepAlikeUnrecorded(bed, *order, [&](UndoSink<IGameplayModel>& undo) {
      bed.player->Crafting()->TryStartIteration(order, undo);
    });
  }
}

// The same over storage types whose ranges are out of index order or share indexes: a slot's
// type is that of the first range holding it, and a withdrawal from a slot that a Crafting range
// also holds leaves that slot to the reservation.
TEST(CraftingOneStorageStartTest, AStartOverAnyRangeLayoutMakesWhatTheRecordedStartMakes) {
  const std::string layout = R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},)"
                             R"({"i":1,"s":5,"e":7}]})";
  const std::string storage =
      R"({"i":12,"y":250010,"x":20,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
      R"("s":{"1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}},)"
      R"("3":{"i":3,"t":3,"s":{"c":2}}}})";
  const struct {
    const char* name;
    const char* ranges;
  } cases[] = {
      {"in index order", R"([{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":7}])"},
      {"out of index order", R"([{"i":1,"s":5,"e":7},{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5}])"},
      {"a Crafting range listed first takes a slot of the Regular one",
       R"([{"i":1,"s":2,"e":7},{"i":0,"s":0,"e":3}])"},
      {"an Upgrade range listed first takes a slot of the Regular one",
       R"([{"i":5,"s":2,"e":3},{"i":0,"s":0,"e":3},{"i":1,"s":5,"e":7}])"},
      {"a Crafting range holds a Regular slot", R"([{"i":0,"s":0,"e":3},{"i":1,"s":2,"e":7}])"},
      {"the Regular range in two parts", R"([{"i":0,"s":0,"e":1},{"i":1,"s":5,"e":7},)"
                                         R"({"i":0,"s":1,"e":3},{"i":5,"s":3,"e":5}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchStorageBed bed(
        storage, test::CraftingBedReplaced(test::CraftingBedStatics(), layout,
                                           std::string(R"({"i":250010,"r":)") + c.ranges + "}"));
    auto order = bed.BenchOrder(5, 2);
    (void)bed.player->Crafting()->Add(order);
    ExpectOneStorageStepAlikeUnrecorded(bed, *order, [&](UndoSink<IGameplayModel>& undo) {
      bed.player->Crafting()->TryStartIteration(order, undo);
    });
  }
}

// A delivery into a sink that records nothing makes what the recorded one makes, whichever way
// the walk finds the target slots' items: each slot's own, an index listed twice, a slot naming
// no item, a slot outside every range after a delivered one.
TEST(CraftingOneStorageStartTest, ADeliveryRecordingNothingMakesWhatTheRecordedDeliveryMakes) {
  // Storage 12: Regular 0-2, Upgrade 3-4, Crafting 5-6; arrows 7. Order 41 delivers.
  const auto storage = [](const std::string& slots, const std::string& items) {
    return R"({"i":12,"y":250010,"x":20,"t":[)" + slots + R"(],"s":{)" + items + "}}";
  };
  const auto arrows = [](int32_t id, int32_t count, const std::string& reservations) {
    const std::string key = std::to_string(id);
    return "\"" + key + R"(":{"i":)" + key + R"(,"t":7,"s":{"c":)" + std::to_string(count) +
           R"(},"r":{"r":[)" + reservations + "]}}";
  };
  const struct {
    const char* name;
    std::string storage;
  } cases[] = {
      {"the order's two reservations among another's; a Regular stack and an idle one stay",
       storage(R"({"i":0,"m":1},{"i":5,"m":2},{"i":6,"m":3})",
               arrows(1, 1, R"({"o":41,"x":2})") + "," +
                   arrows(2, 1, R"({"o":41,"x":2},{"o":99,"x":1},{"o":41,"x":3})") + "," +
                   arrows(3, 4, ""))},
      {"an index listed twice: each slot's own item",
       storage(R"({"i":5,"m":1},{"i":5,"m":2})",
               arrows(1, 0, R"({"o":41,"x":2})") + "," + arrows(2, 0, R"({"o":41,"x":3})"))},
      {"a slot naming no item",
       storage(R"({"i":5,"m":9},{"i":6,"m":2})", arrows(2, 0, R"({"o":41,"x":3})"))},
      {"a slot outside every range after a delivered one fails",
       storage(R"({"i":5,"m":1},{"i":9,"m":2})",
               arrows(1, 0, R"({"o":41,"x":2})") + "," + arrows(2, 0, R"({"o":41,"x":3})"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchStorageBed bed(c.storage);
    auto order = bed.BenchOrder(5, 2);
    order->Id = 41;
    ExpectOneStorageStepAlikeUnrecorded(bed, *order, [&](UndoSink<IGameplayModel>& undo) {
      bed.player->Crafting()->ApplyReservations(*order, undo);
    });
  }
}

// The same over storage types whose ranges are out of index order, share indexes, leave a gap,
// are empty or inverted, the slots out of index order: a slot's type is that of the first range
// holding it, and a slot outside every range fails.
TEST(CraftingOneStorageStartTest, ADeliveryOverAnyRangeLayoutMakesWhatTheRecordedDeliveryMakes) {
  const std::string layout = R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},)"
                             R"({"i":1,"s":5,"e":7}]})";
  std::string items;
  for (int id = 1; id <= 4; ++id) {
    const std::string key = std::to_string(id);
    if (id > 1) items += ',';
    items += "\"" + key + R"(":{"i":)" + key + R"(,"t":7,"s":{"c":)" + key +
             R"(},"r":{"r":[{"o":41,"x":)" + key + "}]}}";
  }
  const auto storage = [&](const std::string& slots) {
    return R"({"i":12,"y":250010,"x":20,"t":[)" + slots + R"(],"s":{)" + items + "}}";
  };
  const std::string slots = R"({"i":6,"m":1},{"i":0,"m":2},{"i":5,"m":3},{"i":2,"m":4})";
  const struct {
    const char* name;
    const char* ranges;
    std::string slots;
  } cases[] = {
      {"in index order", R"([{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":7}])", slots},
      {"out of index order", R"([{"i":1,"s":5,"e":7},{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5}])",
       slots},
      {"a Regular range listed first takes a slot of the Crafting one",
       R"([{"i":0,"s":0,"e":6},{"i":1,"s":5,"e":7}])", slots},
      {"a Crafting range listed first takes a slot of the Regular one",
       R"([{"i":1,"s":2,"e":7},{"i":0,"s":0,"e":3}])", slots},
      {"a Crafting range holds a Regular slot", R"([{"i":0,"s":0,"e":3},{"i":1,"s":2,"e":7}])",
       slots},
      {"a gap between the ranges: the slot in it fails after the deliveries before it",
       R"([{"i":0,"s":0,"e":2},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":7}])", slots},
      {"a slot below the first range fails",
       R"([{"i":0,"s":1,"e":3},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":7}])", slots},
      {"two Crafting ranges one after the other",
       R"([{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":6},{"i":1,"s":6,"e":7}])",
       slots},
      {"an empty Crafting range among them",
       R"([{"i":0,"s":0,"e":3},{"i":1,"s":3,"e":3},{"i":5,"s":3,"e":5},{"i":1,"s":5,"e":7}])",
       slots},
      {"no Crafting range", R"([{"i":0,"s":0,"e":7}])", slots},
      {"an inverted range: a slot its neighbours both hold is the first one's",
       R"([{"i":0,"s":0,"e":6},{"i":5,"s":6,"e":3},{"i":1,"s":3,"e":7}])",
       R"({"i":6,"m":1},{"i":4,"m":2},{"i":5,"m":3},{"i":2,"m":4})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchStorageBed bed(storage(c.slots), test::CraftingBedReplaced(
                                              test::CraftingBedStatics(), layout,
                                              std::string(R"({"i":250010,"r":)") + c.ranges + "}"));
    auto order = bed.BenchOrder(5, 2);
    order->Id = 41;
    ExpectOneStorageStepAlikeUnrecorded(bed, *order, [&](UndoSink<IGameplayModel>& undo) {
      bed.player->Crafting()->ApplyReservations(*order, undo);
    });
  }
}

// A bench turnover into a sink that records nothing (its delivery's event left to the next
// start) makes what the recorded turnover makes, its events in the order the application's queue
// delivers them: when the next start follows, is not tried, is refused, or fails after its
// withdrawals.
TEST(CraftingOneStorageStartTest, ATurnoverRecordingNothingMakesWhatTheRecordedTurnoverMakes) {
  // As above; the first start runs before the turnover, recorded and kept.
  const auto storage = [](const std::string& next, const std::string& slots,
                          const std::string& items) {
    return R"({"i":12,"y":250010,"x":)" + next + R"(,"t":[)" + slots + R"(],"s":{)" + items + "}}";
  };
  const struct {
    const char* name;
    std::string storage;
    int32_t iterations = 2;
  } cases[] = {
      {"the next start follows, reserving on the delivered stack",
       storage("20", R"({"i":0,"m":1},{"i":1,"m":2})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}})")},
      {"the order's last iteration: no next start",
       storage("20", R"({"i":0,"m":1},{"i":1,"m":2})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}})"),
       1},
      {"the ingredients' last iteration: the next start is refused",
       storage("20", R"({"i":0,"m":1},{"i":1,"m":2})",
               R"("1":{"i":1,"t":3,"s":{"c":2}},"2":{"i":2,"t":6,"s":{"c":1}})")},
      {"the delivered stack is full and the next placeholder's id is taken",
       storage("1", R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}},)"
               R"("3":{"i":3,"t":7,"s":{"c":6}})")},
      {"a Crafting index listed twice: the delivery walks the slots, the start lists anew",
       storage("20", R"({"i":0,"m":1},{"i":1,"m":2},{"i":5,"m":3},{"i":5,"m":4})",
               R"("1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}},)"
               R"("3":{"i":3,"t":7,"s":{"c":1}},"4":{"i":4,"t":7,"s":{"c":1}})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchStorageBed bed(c.storage);
    CraftingWrapper& crafting = *bed.player->Crafting();
    auto order = bed.BenchOrder(5, c.iterations);
    (void)crafting.Add(order);
    UndoSink<IGameplayModel> first;
    crafting.TryStartIteration(order, first);
    ASSERT_EQ(order->State, OrderState::Active);
    ExpectOneStorageStepAlikeUnrecorded(bed, *order, [&](UndoSink<IGameplayModel>& undo) {
      crafting.Turnover(order, undo, crafting.CraftingSecondsContext());
    });
  }
}

// A bench turnover into a sink that records nothing takes the order's reservations off the
// delivered stack keeping the others in their order, and makes its next reservation out of the
// one it took off only when nothing else holds that: the state and events are the recorded
// turnover's either way, and a reservation held elsewhere keeps its values.
TEST(CraftingOneStorageStartTest, ATurnoverReusesOnlyAReservationNobodyElseHolds) {
  // Arrows 7 stack by 10: the stack holds the order's 4 and two of other orders.
  const std::string storage =
      R"({"i":12,"y":250010,"x":20,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
      R"("s":{"1":{"i":1,"t":3,"s":{"c":5}},"2":{"i":2,"t":6,"s":{"c":5}}}})";
  struct Run {
    std::string storage;
    std::string order;
    std::vector<std::string> events;
  };
  // The turnover after a first start, whose product stack gets the other orders' reservations
  // around the order's own; `hold` keeps a share of the order's reservation meanwhile.
  const auto turnover = [&](bool records, bool hold) {
    BenchStorageBed bed(storage);
    CraftingWrapper& crafting = *bed.player->Crafting();
    auto order = bed.BenchOrder(5, 3);
    (void)crafting.Add(order);
    UndoSink<IGameplayModel> first = UndoSink<IGameplayModel>::Empty();
    crafting.TryStartIteration(order, first);
    EXPECT_EQ(order->State, OrderState::Active);
    std::shared_ptr<InventoryItem> product;
    for (const auto& [id, item] : bed.SectorStorage(12)->Data().Items) {
      if (item && item->TypeId == static_cast<InventoryItemTypeId>(7)) product = item;
    }
    EXPECT_TRUE(product && product->IsBeingCrafted());
    if (!product || !product->IsBeingCrafted()) return Run{};
    auto& reservations = *product->CraftingInfo->Reservations;
    const std::shared_ptr<OrderReservation> own = reservations.front();
    reservations.insert(reservations.begin(), std::make_shared<OrderReservation>(98, 1));
    reservations.push_back(std::make_shared<OrderReservation>(99, 1));
    const std::shared_ptr<OrderReservation> held = hold ? own : nullptr;
    const OrderReservation formerValues = *own;
    const size_t from = bed.events->Recorded().size();
    UndoSink<IGameplayModel> undo =
        records ? UndoSink<IGameplayModel>() : UndoSink<IGameplayModel>::Empty();
    crafting.Turnover(order, undo, crafting.CraftingSecondsContext());
    if (held) {
      EXPECT_EQ(held->OrderId, formerValues.OrderId);
      EXPECT_EQ(held->ReservedCount, formerValues.ReservedCount);
      EXPECT_TRUE(std::none_of(reservations.begin(), reservations.end(),
                               [&](const auto& listed) { return listed == held; }));
    }
    return Run{json::ToJsonStr(bed.SectorStorage(12)->Data()), json::ToJsonStr(*order),
               bed.events->Delivered(from)};
  };
  const Run recorded = turnover(true, false);
  EXPECT_NE(recorded.storage.find(R"({"o":98,"x":1})"), std::string::npos) << recorded.storage;
  for (const bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "the reservation held elsewhere" : "nothing else holds it");
    const Run unrecorded = turnover(false, hold);
    EXPECT_EQ(unrecorded.storage, recorded.storage);
    EXPECT_EQ(unrecorded.order, recorded.order);
    EXPECT_EQ(unrecorded.events, recorded.events);
  }
}

// Bench turnovers of two products over one context (whose item row is then the other product's
// at each start) make what turnovers that each record over a fresh context make: each start
// reserves by its own product's stack size.
TEST(CraftingOneStorageStartTest, TurnoversOfTwoProductsOverOneContextReserveByTheirOwnRows) {
  // Recipe 14 at the bench: 1 wood makes 1 chair 20, which does not stack; arrows 7 stack by 10.
  const std::string statics = test::CraftingBedReplaced(
      test::CraftingBedStatics(), R"({"d":13,)",
      R"({"d":14,"r":20,"a":1,"b":50001,"l":1,"v":true,"c":60,"i":{"x":[{"i":3,"c":1}]}},)"
      R"({"d":13,)");
  const std::string storage =
      R"({"i":12,"y":250010,"x":20,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
      R"("s":{"1":{"i":1,"t":3,"s":{"c":9}},"2":{"i":2,"t":6,"s":{"c":5}}}})";
  const auto run = [&](bool oneContext) {
    BenchStorageBed bed(storage, statics);
    CraftingWrapper& crafting = *bed.player->Crafting();
    std::vector<std::shared_ptr<CraftingOrder>> orders;
    for (const int32_t recipe : {5, 14}) {
      auto order = bed.BenchOrder(recipe, 3);
      (void)crafting.Add(order);
      UndoSink<IGameplayModel> first;
      crafting.TryStartIteration(order, first);
      EXPECT_EQ(order->State, OrderState::Active);
      orders.push_back(order);
    }
    const size_t from = bed.events->Recorded().size();
    const auto context = crafting.CraftingSecondsContext();
    UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
    // The arrows' start reserves on their delivered stack; the chair's finds no room left.
    for (const size_t k : {0, 1}) {
      if (oneContext) {
        crafting.Turnover(orders[k], none, context);
      } else {
        UndoSink<IGameplayModel> recording;
        crafting.Turnover(orders[k], recording, crafting.CraftingSecondsContext());
      }
    }
    return std::tuple(json::ToJsonStr(bed.SectorStorage(12)->Data()),
                      json::ToJsonStr(*orders[0]) + json::ToJsonStr(*orders[1]),
                      bed.events->Delivered(from), orders[0]->State, orders[1]->State);
  };
  const auto recorded = run(false);
  EXPECT_EQ(std::get<3>(recorded), OrderState::Active);
  EXPECT_EQ(std::get<4>(recorded), OrderState::Waiting);
  EXPECT_EQ(run(true), recorded);
}

TEST_F(CraftingWrapperTest, TheMergeTakesAllFourListsOfTheServersPart) {
  auto server = json::FromJsonStr<UserCraftingData>(R"({"r":6,"o":[{"i":5}],"c":[],"b":[1,2]})");
  data->CraftingData->Recipes = {9};
  const int32_t serverHash = server->CalcHash();
  data->CraftingData->Update(*player, *server);
  EXPECT_EQ(data->CraftingData->NextOrderId, 6);
  ASSERT_EQ(Crafting().Orders().size(), 1u);
  EXPECT_EQ(Crafting().Orders()[0]->Id, 5);
  EXPECT_TRUE(Crafting().Recipes().empty());
  EXPECT_EQ(Crafting().Blueprints(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(data->CraftingData->CalcHash(), serverHash);
}

}  // namespace
}  // namespace game
