#pragma once

// The end-to-end fixture of the carpenter's bench worked through its "WorkbenchForm": the
// crafting windows fixture with the bench's two crafting methods routed to the stand-in, the
// form opened at its craft tab beside the bench, the command error service's reports counted,
// and the roads' two shapes: a press refused once by a scripted fault and then taken
// (`RefusedOnceThenTaken`), and local moves whose carrying poll is refused once
// (`CarriedOverARefusedPoll`). Its bodies compile once, in workbench_roads_fixture.cc and (the
// readings) workbench_roads_readings.cc.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "support/crafting_windows_fixture.h"

namespace platform::engine {
class GameObject;
}  // namespace platform::engine

namespace game {
class BenchViewModel;
class IntractableInventoryItemViewModel;
class UpgradeViewModel;
class WorkbenchFormCraftFormViewModel;
}  // namespace game

namespace game::test {

inline constexpr auto kWorkbenchRoadsPineLog = static_cast<InventoryItemTypeId>(3);

class WorkbenchRoadsE2eTest : public CraftingWindowsFixture {
 protected:
  WorkbenchRoadsE2eTest();

  void SetUp() override;

  void TearDown() override;

  BenchViewModel& Bench();
  UpgradeViewModel& Upgrade();

  // Units in the bench's slots of the type on the client; -1 without its storage.
  int32_t BenchUnits(SlotTypeId slots);

  // Units of the type in the player's pockets and backpack on the client.
  int32_t CarriedUnits(InventoryItemTypeId type);

  // The pocket cell of the form's inventory panel that holds pine logs; null without one.
  std::shared_ptr<IntractableInventoryItemViewModel> PocketLogCell();

  int64_t Crystals();

  // The stand-in's kept record of what the bench's roads change.
  std::string Kept();

  void ExpectAgreement(const std::string& after);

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
                       const std::function<std::string()>& shown, Before& before);

  // `press` refused once by `method`'s scripted fault: the form shows what it showed before
  // (`shown` reads it), the client's model is back to its hash, the stand-in keeps its record and
  // one error is reported. Pressed again once the refused command has finished, it is taken.
  void RefusedOnceThenTaken(const std::string& method, const std::function<bool()>& ready,
                            const std::function<void()>& press,
                            const std::function<std::string()>& shown);

  // `gesture` makes local moves, which the client shows at once (`done` holds; `shown` reads
  // them) and the next poll carries. That poll is refused once: the stand-in takes none of them,
  // the client keeps them, and the poll after it carries them.
  void CarriedOverARefusedPoll(const std::string& what, const std::function<void()>& gesture,
                               const std::function<bool()>& done,
                               const std::function<std::string()>& shown);

  // The bench's order started by its craft button.
  void Craft();

  std::shared_ptr<platform::engine::GameObject> window;
  WorkbenchFormCraftFormViewModel* form = nullptr;
  // Raised on the thread the refusal arrives on.
  std::atomic<int32_t> reported{0};

 private:
  decltype(core::ILogicCmdErrorService::OnHandle)::Subscription _reports;
};

}  // namespace game::test
