#include "support/workbench_roads_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "game/views/modules/crafting/workbench_form.h"
#include "platform/engine/game_object.h"

namespace game::test {
namespace {

constexpr int32_t kWorkbenchRoadsFault = 8;

}  // namespace

WorkbenchRoadsE2eTest::WorkbenchRoadsE2eTest() {
  for (const char* method : {"Crafting.StartBench", "Crafting.BoostBench"}) {
    run.game.Route(method);
  }
}

void WorkbenchRoadsE2eTest::SetUp() {
  CraftingWindowsFixture::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be checked
  // here before going on.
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
  // An open form is not yet a filled one: the tests read the bench's required items and the pocket
  // cells, so all of these must have arrived.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return Bench().WorkbenchId() == bench && Bench().RequiredItems.Count() > 0 &&
           form->Inventory->PocketItems.Count() > 0;
  })) << "the craft tab shows no bench";
}

void WorkbenchRoadsE2eTest::TearDown() {
  // SetUp may have stopped before the form opened, and a test may have closed the window itself;
  // in both cases there is nothing to close.
  if (form && window && window->ActiveSelf()) CloseThrough(*form, *window);
}

// Looked up through the form on each call, so it is usable only once SetUp has set form.
BenchViewModel& WorkbenchRoadsE2eTest::Bench() { return *form->BenchCrafting->Bench; }

UpgradeViewModel& WorkbenchRoadsE2eTest::Upgrade() { return *form->BenchUpgrade->BenchUpgrade; }

std::shared_ptr<IntractableInventoryItemViewModel> WorkbenchRoadsE2eTest::PocketLogCell() {
  // The cell gives only a location; the item type is read from the player's model at that
  // container, storage and index. A cell without a location is skipped, and a missing container,
  // storage or item counts as no logs. Only a bool leaves the read callback, so no model pointer
  // is kept after it.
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

bool WorkbenchRoadsE2eTest::PressUntilTaken(const std::string& method,
                                            const std::function<bool()>& ready,
                                            const std::function<void()>& press,
                                            const std::function<std::string()>& shown,
                                            Before& before) {
  // Counted once before the loop, so earlier requests of the same method are not mistaken for this
  // press.
  const size_t sent = run.game.Requests(method).size();
  for (int step = 0; step < 30; ++step) {
    if (run.RunFramesUntil(ready, std::chrono::milliseconds(200))) {
      // Taken anew for each try, right before the press, so the snapshot handed back belongs to
      // the press that was taken and not to an earlier one that did nothing.
      Before now{shown(), run.ClientHash(), Kept()};
      press();
      // A taken press changes the model at once; its request follows.
      const bool changed = run.ClientHash() != now.hash;
      // A changed hash means the command was accepted, so its request gets up to 5000 ms to
      // appear. An unchanged hash probably means an ignored press, so only 300 ms pass before the
      // next try.
      if (run.RunFramesUntil(
              [&] { return run.game.Requests(method).size() > sent; },
              changed ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(300))) {
        before = std::move(now);
        return true;
      }
    }
    run.Advance(std::chrono::seconds(1));
  }
  return false;
}

void WorkbenchRoadsE2eTest::RefusedOnceThenTaken(const std::string& method,
                                                 const std::function<bool()>& ready,
                                                 const std::function<void()>& press,
                                                 const std::function<std::string()>& shown) {
  SCOPED_TRACE(method);
  const int32_t reportedBefore = reported;
  // Scripted before the press, so that the first request meets the refusal and the second press
  // goes through.
  run.game.ScriptFault(method, kWorkbenchRoadsFault, "Refused for the test.");
  Before before;
  ASSERT_TRUE(PressUntilTaken(method, ready, press, shown, before)) << "no press was taken";
  // This waits for a total of exactly one line, not for a rise, so an error line of the same
  // method already in the log would count too.
  ASSERT_TRUE(
      run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": ERROR") == 1; }));
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return shown() == before.shown; }))
      << "the form shows " << shown() << ", not " << before.shown;
  EXPECT_EQ(run.ClientHash(), before.hash) << "the refusal is undone";
  EXPECT_EQ(Kept(), before.kept) << "the stand-in took the refused request";
  ExpectAgreement("refused");

  // The second press needs its own snapshot: the checks below ask whether the form and the record
  // differ from what held just before it.
  Before again;
  ASSERT_TRUE(PressUntilTaken(method, ready, press, shown, again)) << "the next press was lost";
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.logs.CountStartingWith(method + ": OK") == 1; }));
  EXPECT_TRUE(run.RunFramesUntil([&] { return shown() != again.shown; })) << "taken";
  // Still one above the start: the refusal was reported and the taken press added nothing.
  EXPECT_EQ(reported.load(), reportedBefore + 1);
  EXPECT_NE(Kept(), again.kept);
  // The OK line is written before the reply is applied: wait for the scenes to agree first.
  run.RunFramesUntil([&] { return run.SceneDifference().empty(); });
  ExpectAgreement("taken");
}

void WorkbenchRoadsE2eTest::CarriedOverARefusedPoll(const std::string& what,
                                                    const std::function<void()>& gesture,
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
  // Kept as the reference for the rest: the moves must look the same after the refused poll and
  // after the one that carries them.
  const std::string moved = shown();
  ASSERT_TRUE(TicksUntil([&] {
    return run.logs.CountStartingWith("AutoRefresh: ERROR, Refused for the test.") == 1;
  }));
  // Unlike a refused button command, a refused poll leaves the two sides apart for a while: the
  // record is unchanged while the client still shows its moves.
  EXPECT_EQ(Kept(), kept) << "the stand-in took moves of the refused poll";
  EXPECT_EQ(shown(), moved) << "the client dropped its moves";

  // The polls pause after a failure.
  run.Advance(std::chrono::seconds(45));
  // The record was equal to kept after the refusal, so a difference now shows that a later poll
  // delivered the moves.
  ASSERT_TRUE(TicksUntil([&] { return Kept() != kept; })) << "no poll carried the moves";
  EXPECT_TRUE(TicksUntil([&] { return run.SceneDifference().empty(); })) << run.SceneDifference();
  EXPECT_EQ(shown(), moved);
  EXPECT_EQ(reported.load(), reportedBefore + 1) << "the refused poll is reported once";
  ExpectAgreement(what);
}

void WorkbenchRoadsE2eTest::Craft() {
  ASSERT_TRUE(run.RunFramesUntil([&] { return Bench().IsCanCraft.Value(); }));
  Bench().OnCraftClick();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("Crafting.StartBench: OK") == 1; }));
  // The OK line comes before the reply is applied, so the view model is waited for separately; a
  // caller can then rely on the craft being in progress.
  ASSERT_TRUE(run.RunFramesUntil([&] { return Bench().CraftInProgress.Value(); }));
}

}  // namespace game::test
