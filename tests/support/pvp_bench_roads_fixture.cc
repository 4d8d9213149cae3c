#include "support/pvp_bench_roads_fixture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/local_server/inventory_rules.h"
#include "game/models/gameplay/auto_refresh/auto_refresh_service.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/views/modules/raids/raid_workbench_form.h"
#include "platform/engine/game_object.h"

namespace game::test {
namespace {

constexpr int32_t kPvpBenchFixtureHero = 1;  // the player's own object in the sector

// Units of the type in the cells that show an item; a cell of a type that does not stack shows
// no count and is one unit.
int32_t PvpBenchUnitsIn(const core::Collection<IntractableInventoryItemViewModel>& cells,
                        int32_t type) {
  // Two cells of the type showing 6 and 4 add up to 10; a cell of it showing a count of 0 adds 1.
  int32_t units = 0;
  for (int32_t i = 0; i < cells.Count(); ++i) {
    const auto& cell = cells.At(i);
    // Emptiness is tested first, so the type of an empty cell is never read.
    if (cell->IsEmpty.Value() || cell->ItemTypeId->Value() != type) continue;
    units += cell->Count.Value() > 0 ? cell->Count.Value() : 1;
  }
  return units;
}

}  // namespace

PvpBenchRoadsFixture::PvpBenchRoadsFixture() {
  for (const char* method : {"Raids.StartPvpChestOpen", "Raids.BoostPvpChestOpen"}) {
    run.game.Route(method);
  }
}

void PvpBenchRoadsFixture::SetUp() {
  // The base sets itself up first; the section and the scene are then added to what its agreement
  // checks compare.
  BankRoadsFixture::SetUp();
  sections.emplace_back("ra");
  withScene = true;
}

void PvpBenchRoadsFixture::TearDown() {
  // The window is closed while the base fixture is still up. A test that never opened the form, or
  // has closed it already, skips this.
  if (form && window && window->ActiveSelf()) CloseThrough(*form, *window);
  BankRoadsFixture::TearDown();
}

RaidWorkbenchFormViewModel* PvpBenchRoadsFixture::OpenBeside(int32_t table) {
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto object = user.Scenes()->Sector()->Object(table);
    if (object && object->Place) {
      // One cell further along x: a table at (6, 5) puts the hero at (7, 5).
      beside = SignedInAssembly::PlaceAt(object->Place->X() + 1, object->Place->Y());
    }
  });
  EXPECT_TRUE(beside) << "the table stands nowhere";
  // The expectation above only records the failure, so this return keeps the null place from being
  // dereferenced below.
  if (!beside) return nullptr;
  EXPECT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kPvpBenchFixtureHero, beside)).ok, 1);
  run.Advance(std::chrono::seconds(1));  // the step travels with the poll
  EXPECT_EQ(run.SceneDifference(), "");
  // The form gets a clone of the place, so it doesn't share the object that `beside` holds.
  const auto opened = Opened<RaidWorkbenchForm, RaidWorkbenchFormViewModel>(
      std::make_shared<RaidWorkbenchFormNavigation>(table, beside->Clone(),
                                                    WorkbenchTabs::BenchCraft),
      "RaidWorkbenchForm");
  window = opened.first;
  form = opened.second;
  if (form) {
    // The cells may arrive some frames after the window does; a reading taken earlier would count
    // an unfilled form as zero units.
    EXPECT_TRUE(run.RunFramesUntil([&] { return form->Inventory->PocketItems.Count() > 0; }))
        << "the form shows no pockets";
  }
  return form;
}

// This and Bench() dereference `form`, so call them only after OpenBeside has returned a view
// model.
RaidWorkbenchViewModel& PvpBenchRoadsFixture::Workbench() { return *form->BenchCrafting; }

PvpChestBenchViewModel& PvpBenchRoadsFixture::Bench() { return *form->BenchCrafting->Bench; }

int32_t PvpBenchRoadsFixture::CarriedChests() {
  return PvpBenchUnitsIn(form->Inventory->PocketItems, local_server::item_types::kPvpChest) +
         PvpBenchUnitsIn(form->Inventory->BackpackItems, local_server::item_types::kPvpChest);
}

int32_t PvpBenchRoadsFixture::CarriedLogs() {
  return PvpBenchUnitsIn(form->Inventory->PocketItems, local_server::item_types::kPineLog) +
         PvpBenchUnitsIn(form->Inventory->BackpackItems, local_server::item_types::kPineLog);
}

int32_t PvpBenchRoadsFixture::ContentLogs() {
  return PvpBenchUnitsIn(Bench().StolenItems, local_server::item_types::kPineLog);
}

std::shared_ptr<IntractableInventoryItemViewModel> PvpBenchRoadsFixture::CarriedChestCell() {
  // The pockets are searched before the backpack, and the first chest found wins.
  for (const auto* cells : {&form->Inventory->PocketItems, &form->Inventory->BackpackItems}) {
    for (int32_t i = 0; i < cells->Count(); ++i) {
      auto cell = cells->At(i);
      if (!cell->IsEmpty.Value() &&
          cell->ItemTypeId->Value() == local_server::item_types::kPvpChest) {
        return cell;
      }
    }
  }
  return nullptr;
}

std::string PvpBenchRoadsFixture::Panel() {
  // With nothing in the slot and one chest carried, the text is "open slot empty, content 0 logs,
  // carried 1 chests and 0 logs".
  const PvpOpenChestSlotViewModel& open = *Bench().CurrentChest;
  return "open slot " +
         (open.IsEmpty.Value() ? std::string("empty")
                               : std::to_string(open.ItemTypeId->Value()) + " x" +
                                     std::to_string(open.Count.Value())) +
         ", content " + std::to_string(ContentLogs()) + " logs, carried " +
         std::to_string(CarriedChests()) + " chests and " + std::to_string(CarriedLogs()) +
         " logs" + (Bench().CanTakeItem.Value() ? ", can take" : "");
}

void PvpBenchRoadsFixture::CarriedOverARefusedPoll(const std::string& what,
                                                   const std::function<void()>& gesture,
                                                   const std::function<bool()>& done) {
  SCOPED_TRACE(what);
  ASSERT_NE(form, nullptr);
  ExpectAgreement("before", {"bs.v"});
  const std::string before = Panel();
  const std::string kept = Kept();
  const int32_t reportedBefore = reported;
  const std::string refused = std::string("AutoRefresh: ERROR, ") + kBankRoadsFaultText;
  // The count is relative, so refusals logged earlier in the same test don't disturb it.
  const size_t refusedBefore = run.logs.CountStartingWith(refused);
  // The fault is in place before the gesture, so that the poll carrying the moves is the one
  // refused.
  run.game.ScriptFault("AutoRefresh", kBankRoadsFaultCode, kBankRoadsFaultText);
  // The clock stands still between advances: the refused poll starts at this time at the earliest.
  const int64_t gestureAt = run.NowMs();
  gesture();
  // Marks where the wait begins; on failure only the lines logged from here on are added to the
  // message.
  const size_t logsBefore = run.logs.Logs().size();
  if (!run.RunFramesUntil(done)) {
    std::string logged;
    const auto all = run.logs.Logs();
    for (size_t i = logsBefore; i < all.size(); ++i) logged += all[i].Message + "\n";
    FAIL() << "the form shows no move: " << Panel() << logged;
  }
  const std::string moved = Panel();
  // Proves that the gesture changed the panel; without it, the later comparisons with `moved`
  // could pass on a gesture that did nothing.
  EXPECT_NE(moved, before);
  ASSERT_TRUE(TicksUntil([&] { return run.logs.CountStartingWith(refused) == refusedBefore + 1; }));
  // The error line is written before the reply reaches the user thread.
  ASSERT_TRUE(run.RunFramesUntil([&] { return reported == reportedBefore + 1; }))
      << "the refused poll is not reported";
  EXPECT_EQ(Kept(), kept) << "the stand-in took moves of the refused poll";
  EXPECT_EQ(Panel(), moved) << "the form dropped its moves";

  // The polls pause after a failure; the first one past the pause carries the kept moves.
  const int64_t paused = gestureAt + AutoRefresh::RetryTimeoutMs - 1'000 - run.NowMs();
  // The waits above may have used up this time already; then the difference is zero or negative
  // and the clock is left alone.
  if (paused > 0) run.Advance(std::chrono::milliseconds(paused));
  EXPECT_EQ(Kept(), kept) << "a poll went out during the pause";
  EXPECT_EQ(Panel(), moved);
  // Two seconds step over the one-second margin, and the ticks below cover a pause that began
  // later than the gesture.
  run.Advance(std::chrono::seconds(2));
  ASSERT_TRUE(TicksUntil([&] { return Kept() != kept; })) << "no poll carried the moves";
  EXPECT_TRUE(TicksUntil([&] { return run.SceneDifference().empty(); })) << run.SceneDifference();
  EXPECT_EQ(Panel(), moved);
  // Checked again after the successful poll, so a second report of the same failure would show
  // here.
  EXPECT_EQ(reported.load(), reportedBefore + 1) << "the refused poll is reported once";
  EXPECT_EQ(run.logs.CountStartingWith(refused), refusedBefore + 1);
  ExpectAgreement(what, {"bs.v"});
}

}  // namespace game::test
