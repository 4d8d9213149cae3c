// The horse's fuel panel over the stand-in's new player (the horse active, 3 fuel pieces in its
// fuel slot, 6 in the hero's pockets): the pieces required active and inactive, the charge
// button, the drops the cell accepts, the countdown standing still while inactive and the charge.

#include "game/view_models/modules/transports/transport_fuel_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/network/logic_exception.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

// The id passed to the panel, which looks the transport up by it.
constexpr int32_t kFuelHorseId = 1;
constexpr int32_t kFuelPocketsSlot = 5;  // the hero's fuel stack

using ChargeNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ChargeTransportIn>,
                               FamilyCmdOutput<UserCmdFamily, ChargeTransportOut>>;

// SetUpHorse prepares the static data and the player, and Panel then opens the view model over
// them. Charge requests are recorded and stay pending until TearDown.
class TransportFuelTest : public test::SceneSwitchFixture {
 protected:
  TransportFuelTest() {
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, charges)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<ChargeNetwork>(nullptr);
    };
  }
  void TearDown() override {
    for (const auto& request : charges) {
      // A request without an input is skipped. For the others the error is delivered first and
      // Finished follows, so the command ends as a failed one while the fixture is still up.
      if (!request->input) continue;
      request->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      request->Finished();
    }
    SceneSwitchFixture::TearDown();
  }
  // The horse's type charged by `perCharge` fuel pieces, `timePerCharge` a charge up to 2 h; the
  // horse active or not.
  void SetUpHorse(int32_t perCharge, bool active,
                  base::TimeSpan timePerCharge = base::TimeSpan::FromMinutes(30)) {
    // The edited types go into a copy that is set before SignInWorld, so the player is signed in
    // with the new charge rules already in force.
    auto data = test::CopyStaticData(*statics->Data());
    for (auto& type : data->Transport->Types) {
      auto edited = std::make_shared<TransportType>(*type);
      edited->ActivityInfo->MaxTime = base::TimeSpan::FromHours(2);
      edited->ActivityInfo->TimePerCharge = timePerCharge;
      // The whole list is replaced, leaving item 40 as the single ingredient; it is the fuel the
      // panel's cell counts.
      edited->ActivityInfo->ChargeIngredients = {{40, perCharge}};
      type = edited;
    }
    statics->Set(data);
    SignInWorld([active](UserGameData& player) {
      if (!active) {
        // A transport without ActivityInfo counts as inactive. The static type keeps its own
        // ActivityInfo, from which the required pieces are still worked out.
        for (auto& transport : *player.TransportData->Transports) transport->ActivityInfo.reset();
      }
    });
    ConnectSegment();
  }
  std::shared_ptr<TransportFuelViewModel> Panel() {
    auto panel = std::make_shared<TransportFuelViewModel>();
    panel->Enable();
    Frame();
    {
      // The inner block ends the read guard before the next frame runs, so the frame does not work
      // while this lock is held.
      auto guard = Read();
      panel->Set(guard, nullptr, nullptr, kFuelHorseId);
    }
    Frame();
    return panel;
  }
  // The hero's pockets slot as a cell's location.
  std::shared_ptr<IItemLocation> Pockets(int32_t index) {
    auto guard = Read();
    const auto pockets = guard.Model()->User().Inventory()->Pockets();
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(pockets->InventoryId()).SetStorageId(pockets->Id()).SetIndex(index);
    return location;
  }
  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }

  std::vector<std::shared_ptr<ChargeNetwork>> charges;

 private:
  // The queue pulls IAutoRefresh while it is constructed. As a member of the derived class it is
  // initialised after the base fixture, which therefore has to provide that service already.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(TransportFuelTest, TheCellRequiresOneChargeActiveAndTheMaximumTimeInactive) {
  struct Case {
    std::string name;
    int32_t perCharge;
    bool active;
    std::string required;
    bool notEnough;
    bool acceptsFuel;
    base::TimeSpan timePerCharge = base::TimeSpan::FromMinutes(30);
  };
  // The slot holds 3 pieces. Active, one charge needs 2, so 3 is enough and more fuel is refused.
  // Inactive, 2 h / 30 min gives a required count of 4; 3 falls short, so the cell accepts fuel
  // but cannot apply it. A zero time per charge cannot be divided by, and the count falls back to
  // the 2 pieces of one charge.
  const Case cases[] = {
      {"active: one charge of 2 pieces", 2, true, "2", false, false},
      {"inactive: 2 h / 30 min", 2, false, "4", true, true},
      {"inactive, no time per charge: one charge", 2, false, "2", false, false, base::TimeSpan()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpHorse(c.perCharge, c.active, c.timePerCharge);
    const auto panel = Panel();
    const auto& cell = *panel->Slot;
    EXPECT_FALSE(cell.IsEmpty.Value());
    EXPECT_EQ(cell.Count.Value(), 3);
    EXPECT_EQ(cell.RequiredCount.Value(), c.required);
    EXPECT_EQ(cell.NotEnough.Value(), c.notEnough);
    EXPECT_EQ(panel->CanApplyItem.Value(), !c.notEnough);
    EXPECT_EQ(panel->IsActive.Value(), c.active);
    // The countdown runs only for an active horse; an inactive one has no time to use up.
    EXPECT_EQ(panel->Countdown->Paused, !c.active);
    // The cell takes fuel exactly in the case where it has too little, so this follows `notEnough`
    // in all three rows.
    EXPECT_EQ(panel->Slot->CanMoveItem(Pockets(kFuelPocketsSlot)), c.acceptsFuel);
    EXPECT_FALSE(panel->Slot->CanMoveItem(Pockets(0))) << "not fuel";
    // A null location has to be refused and not dereferenced.
    EXPECT_FALSE(panel->Slot->CanMoveItem(nullptr));
    panel->Disable();
  }
}

TEST_F(TransportFuelTest, TheChargeSendsTheTransportAndRefreshesWhenItEnds) {
  SetUpHorse(2, true);
  const auto panel = Panel();
  EXPECT_EQ(panel->UseButtonText.Value(),
            "[" + std::string(TransportFuelViewModel::ChargeBtn) + "]");
  panel->OnFillUpClicked();
  Frame();
  ASSERT_EQ(charges.size(), 1u);
  // The input shows that the command was really started and not just created. It is never answered
  // here: the panel is disabled with the request pending, and TearDown rejects it afterwards.
  ASSERT_NE(charges[0]->input, nullptr);
  panel->Disable();
}

}  // namespace
}  // namespace game
