// The carpenter's bench worked through its "WorkbenchForm" in the assembled client signed in to
// the stand-in, each gesture pressed on the form's view models as the view presses it: the
// bench supplied from a pocket, its order started, boosted and its product taken, and the bench
// upgraded from its upgrade tab. Each road is refused once by a scripted fault first. A refused
// command leaves the client and its form as they were, the stand-in's record unchanged and one
// error reported; the press after it is taken. A refused request that carries the local moves
// keeps them queued on the client (the fault is the carrier's, not theirs), and the next request
// carries them. After each road the client agrees with the stand-in.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "game/views/modules/crafting/workbench_form.h"
#include "json/json_main.h"
#include "platform/engine/game_object.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

constexpr int32_t kWorkbenchRoadsFault = 8;
constexpr auto kWorkbenchRoadsPineLog = static_cast<InventoryItemTypeId>(3);

class WorkbenchRoadsE2eTest : public CraftingWindowsFixture {
 protected:
  WorkbenchRoadsE2eTest() {
    for (const char* method : {"Crafting.StartBench", "Crafting.BoostBench"}) {
      run.game.Route(method);
    }
  }

  void SetUp() override {
    CraftingWindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(bench, 0);
    auto errors = core::App::Get<core::ILogicCmdErrorService>();
    ASSERT_TRUE(errors);
    _reports = errors->OnHandle.SubscribeScoped(
        [this](const core::ErrorSource&, const std::exception_ptr&) { ++reported; });
    run.Advance(std::chrono::seconds(10));  // the walk to the bench
    const auto opened = Opened<WorkbenchForm, WorkbenchFormCraftFormViewModel>(
        std::make_shared<WorkbenchFormNavigation>(bench, SignedInAssembly::PlaceAt(16, 10),
                                                  WorkbenchTabs::BenchCraft),
        "WorkbenchForm");
    window = opened.first;
    form = opened.second;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(run.RunFramesUntil([&] {
      return Bench().WorkbenchId() == bench && Bench().RequiredItems.Count() > 0 &&
             form->Inventory->PocketItems.Count() > 0;
    })) << "the craft tab shows no bench";
  }

  void TearDown() override {
    if (form && window && window->ActiveSelf()) CloseThrough(*form, *window);
  }

  BenchViewModel& Bench() { return *form->BenchCrafting->Bench; }
  UpgradeViewModel& Upgrade() { return *form->BenchUpgrade->BenchUpgrade; }

  // Units in the bench's slots of the type on the client; -1 without its storage.
  int32_t BenchUnits(SlotTypeId slots) {
    int32_t units = -1;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
      const auto object = scene->Object(bench);
      const auto storage =
          object && scene->Inventory() ? scene->Inventory()->Storage(object.get()) : nullptr;
      if (!storage) return;
      units = 0;
      for (const auto& slot : storage->Slots().Of(slots)) {
        if (const auto item = storage->Items().OneAt(slot.get())) units += item->Count();
      }
    });
    return units;
  }

  // Units of the type in the player's pockets and backpack on the client.
  int32_t CarriedUnits(InventoryItemTypeId type) {
    int32_t units = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      units = 0;
      const auto carried = user.Inventory()->PocketsWithBackpack();
      for (const auto& [storage, item] : carried->Items().Of(type)) units += item->Count();
    });
    return units;
  }

  // The pocket cell of the form's inventory panel that holds pine logs; null without one.
  std::shared_ptr<IntractableInventoryItemViewModel> PocketLogCell() {
    for (int32_t i = 0; i < form->Inventory->PocketItems.Count(); ++i) {
      auto cell = form->Inventory->PocketItems.At(i);
      const auto& at = cell->ItemLocation();
      if (!at) continue;
      bool logs = false;
      run.ReadPlayer([&](const SpUserWrapper& user) {
        const IInventoryWrapperReadonly* own = user.Inventories()->One(at->ContainerId());
        const auto storage = own ? own->Storage(at->StorageId()) : nullptr;
        const auto item = storage ? storage->Items().OneAt(at->Index()) : nullptr;
        logs = item && item->TypeId == kWorkbenchRoadsPineLog;
      });
      if (logs) return cell;
    }
    return nullptr;
  }

  int64_t Crystals() {
    int64_t crystals = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      crystals = static_cast<int64_t>(user.Account()->Resources().Crystals);
    });
    return crystals;
  }

  // The stand-in's kept record of what the bench's roads change.
  std::string Kept() {
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    if (!kept) return "no player";
    return json::ToJsonStr(kept->Account) + json::ToJsonStr(kept->Inventory) +
           json::ToJsonStr(kept->Scenes) + json::ToJsonStr(kept->Crafting);
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change.
    for (const char* section : {"in", "cr", "cc", "ac"}) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // What the form shows, the client's model hash and the stand-in's record.
  struct Before {
    std::string shown;
    int32_t hash = 0;
    std::string kept;
  };

  // Presses while the button is active until a press sends its request to the stand-in;
  // `before` is what held right before that press. A press while the panel's last command has
  // not finished does nothing, and a reply reaches the panel with the user thread's next tick,
  // so the clock moves on between presses.
  bool PressUntilTaken(const std::string& method, const std::function<bool()>& ready,
                       const std::function<void()>& press,
                       const std::function<std::string()>& shown, Before& before) {
    const size_t sent = run.game.Requests(method).size();
    for (int step = 0; step < 30; ++step) {
      if (run.RunFramesUntil(ready, std::chrono::milliseconds(200))) {
        Before now{shown(), run.ClientHash(), Kept()};
        press();
        if (run.RunFramesUntil([&] { return run.game.Requests(method).size() > sent; },
                               std::chrono::seconds(5))) {
          before = std::move(now);
          return true;
        }
      }
      run.Advance(std::chrono::seconds(1));
    }
    return false;
  }

  // `press` refused once by `method`'s scripted fault: the form shows what it showed before
  // (`shown` reads it), the client's model is back to its hash, the stand-in keeps its record and
  // one error is reported. Pressed again once the refused command has finished, it is taken.
  void RefusedOnceThenTaken(const std::string& method, const std::function<bool()>& ready,
                            const std::function<void()>& press,
                            const std::function<std::string()>& shown) {
    SCOPED_TRACE(method);
    const int32_t reportedBefore = reported;
    run.game.ScriptFault(method, kWorkbenchRoadsFault, "Refused for the test.");
    Before before;
    ASSERT_TRUE(PressUntilTaken(method, ready, press, shown, before)) << "no press was taken";
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
    EXPECT_TRUE(run.RunFramesUntil([&] { return shown() == before.shown; }))
        << "the form shows " << shown() << ", not " << before.shown;
    EXPECT_EQ(run.ClientHash(), before.hash) << "the refusal is undone";
    EXPECT_EQ(Kept(), before.kept) << "the stand-in took the refused request";
    ExpectAgreement("refused");

    Before again;
    ASSERT_TRUE(PressUntilTaken(method, ready, press, shown, again)) << "the next press was lost";
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
    EXPECT_TRUE(run.RunFramesUntil([&] { return shown() != again.shown; })) << "taken";
    EXPECT_EQ(reported.load(), reportedBefore + 1);
    EXPECT_NE(Kept(), again.kept);
    ExpectAgreement("taken");
  }

  // `gesture` makes local moves, which the client shows at once (`done` holds; `shown` reads
  // them) and the next poll carries. That poll is refused once: the stand-in takes none of them,
  // the client keeps them, and the poll after it carries them.
  void CarriedOverARefusedPoll(const std::string& what, const std::function<void()>& gesture,
                               const std::function<bool()>& done,
                               const std::function<std::string()>& shown) {
    SCOPED_TRACE(what);
    const std::string before = shown();
    const std::string kept = Kept();
    const int32_t reportedBefore = reported;
    run.game.ScriptFault("AutoRefresh", kWorkbenchRoadsFault, "Refused for the test.");
    gesture();
    ASSERT_TRUE(run.RunFramesUntil(done)) << "the client shows no move: " << shown();
    EXPECT_NE(shown(), before);
    const std::string moved = shown();
    ASSERT_TRUE(TicksUntil([&] {
      return run.logs.CountStartingWith("AutoRefresh: ERROR, Refused for the test.") == 1;
    }));
    EXPECT_EQ(Kept(), kept) << "the stand-in took moves of the refused poll";
    EXPECT_EQ(shown(), moved) << "the client dropped its moves";

    // The polls pause after a failure.
    run.Advance(std::chrono::seconds(45));
    ASSERT_TRUE(TicksUntil([&] { return Kept() != kept; })) << "no poll carried the moves";
    EXPECT_TRUE(TicksUntil([&] { return run.SceneDifference().empty(); })) << run.SceneDifference();
    EXPECT_EQ(shown(), moved);
    EXPECT_EQ(reported.load(), reportedBefore + 1) << "the refused poll is reported once";
    ExpectAgreement(what);
  }

  // The bench's order started by its craft button.
  void Craft() {
    ASSERT_TRUE(run.RunFramesUntil([&] { return Bench().IsCanCraft.Value(); }));
    Bench().OnCraftClick();
    ASSERT_TRUE(run.RunFramesUntil(
        [&] { return run.logs.CountStartingWith("Crafting.StartBench: OK") == 1; }));
    ASSERT_TRUE(run.RunFramesUntil([&] { return Bench().CraftInProgress.Value(); }));
  }

  std::shared_ptr<platform::engine::GameObject> window;
  WorkbenchFormCraftFormViewModel* form = nullptr;
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

TEST_F(WorkbenchRoadsE2eTest, APocketStackDoubleTappedGoesIntoTheBenchOverARefusedPoll) {
  const auto cell = PocketLogCell();
  ASSERT_TRUE(cell) << "no pocket holds pine logs";
  const auto shown = [&] {
    return std::to_string(BenchUnits(SlotTypeId::Regular)) + " in the bench, " +
           std::to_string(CarriedUnits(kWorkbenchRoadsPineLog)) + " carried";
  };
  const int32_t inBench = BenchUnits(SlotTypeId::Regular);
  CarriedOverARefusedPoll(
      "the supply", [&] { cell->OnDoubleClick(); },
      [&] { return BenchUnits(SlotTypeId::Regular) > inBench; }, shown);
  EXPECT_GT(BenchUnits(SlotTypeId::Regular), inBench);
  ExpectAgreement("supplied");
}

TEST_F(WorkbenchRoadsE2eTest, TheCraftButtonStartsTheOrderOnceARefusalIsUndone) {
  const auto shown = [&] {
    return std::string(Bench().CraftInProgress.Value() ? "crafting" : "idle") + ", " +
           std::to_string(BenchUnits(SlotTypeId::Regular)) + " in the bench, take " +
           (Bench().ShowTakeButton.Value() ? "shown" : "hidden");
  };
  RefusedOnceThenTaken(
      "Crafting.StartBench", [&] { return Bench().IsCanCraft.Value(); },
      [&] { Bench().OnCraftClick(); }, shown);
  EXPECT_TRUE(Bench().CraftInProgress.Value());
}

TEST_F(WorkbenchRoadsE2eTest, TheBoostButtonPaysForTheRunningIterationOnceARefusalIsUndone) {
  ASSERT_NO_FATAL_FAILURE(Craft());
  const int64_t before = Crystals();
  const auto shown = [&] {
    return std::to_string(Crystals()) + " crystals, " +
           std::to_string(BenchUnits(SlotTypeId::Crafting)) + " made, can take " +
           (Bench().ResultItem->CanTake.Value() ? "yes" : "no");
  };
  RefusedOnceThenTaken(
      "Crafting.BoostBench",
      [&] { return Bench().BoostPrice.Value() > 0 && Bench().BoostPrice.Value() <= Crystals(); },
      [&] { Bench().OnBoostClick(); }, shown);
  EXPECT_LT(Crystals(), before);
  EXPECT_TRUE(run.RunFramesUntil([&] { return Bench().ResultItem->CanTake.Value(); }));
}

TEST_F(WorkbenchRoadsE2eTest, TheProductDoubleTappedGoesToThePocketsOverARefusedPoll) {
  ASSERT_NO_FATAL_FAILURE(Craft());
  Before boosted;
  ASSERT_TRUE(PressUntilTaken(
      "Crafting.BoostBench",
      [&] { return Bench().BoostPrice.Value() > 0 && Bench().BoostPrice.Value() <= Crystals(); },
      [&] { Bench().OnBoostClick(); }, [] { return std::string(); }, boosted));
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Crafting.BoostBench: OK") == 1; }));
  ASSERT_TRUE(TicksUntil([&] {
    return Bench().ResultItem->CanTake.Value() && BenchUnits(SlotTypeId::Crafting) > 0;
  })) << "no product waits in the bench";
  const auto shown = [&] {
    return std::to_string(BenchUnits(SlotTypeId::Crafting)) + " made, cell " +
           (Bench().ResultItem->IsEmpty.Value() ? "empty" : "full");
  };
  const int32_t carried = CarriedUnits(kWorkbenchRoadsPineLog);
  CarriedOverARefusedPoll(
      "the take", [&] { Bench().ResultItem->OnDoubleClick(); },
      [&] {
        return Bench().ResultItem->IsEmpty.Value() &&
               CarriedUnits(kWorkbenchRoadsPineLog) > carried;
      },
      shown);
  EXPECT_EQ(BenchUnits(SlotTypeId::Crafting), 0);
  EXPECT_TRUE(Bench().ResultItem->IsEmpty.Value());
}

TEST_F(WorkbenchRoadsE2eTest, TheUpgradeButtonStartsTheBenchsUpgradeOnceARefusalIsUndone) {
  form->Tabs.At(static_cast<int32_t>(WorkbenchTabs::BenchUpdate))->OnTabClick();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->SelectedTabIndex.Value() == static_cast<int32_t>(WorkbenchTabs::BenchUpdate) &&
           Upgrade().IngredientItems.Count() > 0;
  })) << "the upgrade tab shows no ingredients";
  form->Inventory->OnPutAllClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return Upgrade().CanUpdate.Value(); }))
      << "put-all left the upgrade short";
  ASSERT_GT(BenchUnits(SlotTypeId::Upgrade), 0);
  // The supply's moves reach the stand-in with the next poll.
  ASSERT_TRUE(TicksUntil([&] { return run.SceneDifference().empty(); })) << run.SceneDifference();
  const auto shown = [&] {
    return std::string(Upgrade().IsUpdating.Value() ? "upgrading" : "standing") + ", " +
           std::to_string(BenchUnits(SlotTypeId::Upgrade)) + " in the upgrade slots";
  };
  RefusedOnceThenTaken(
      "Scene.UpgradeObject", [&] { return Upgrade().CanUpdate.Value(); },
      [&] { Upgrade().OnUpdateClick(); }, shown);
  EXPECT_TRUE(Upgrade().IsUpdating.Value());
  EXPECT_EQ(BenchUnits(SlotTypeId::Upgrade), 0);
}

}  // namespace
}  // namespace game::test
