// The map HUD: the journey's time, prices and offered commands per map state, the cancel limit,
// the speed-up through the recharge popup, turning back with its confirmation, the mini-bank and
// the late warning, and entering with and without the cleared location's question; the recharge
// popup's texts and its answer.

#include "game/view_models/modules/map/map_hud_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/commands/log_popup_cmd.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/map/commands/cancel_movement_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_fast_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/map/navigation/recharge_energy_popup_navigation.h"
#include "game/view_models/modules/map/popups/recharge_energy_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_game_cmds.h"
#include "support/static_data_copy.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/map_event_popup_fixture.h"

namespace game {
namespace {

using test::kMapEventUserId;

// The journey runs from sector 1 to scene 41. Sector 1 is also where the hero stands by default
// when it is not travelling.
constexpr int32_t kHudForestId = 41;
constexpr int32_t kHudSectorId = 1;

// Each request kind has its own pair of input and output types, and the fixture sorts the requests
// into its lists by that pair.
template <class In, class Out>
using UserNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, In>,
                                               FamilyCmdOutput<UserCmdFamily, Out>>;
using FastNetwork = UserNetwork<MoveFastIn, MoveFastOut>;
using CancelNetwork = UserNetwork<void, void>;
using EnterNetwork = UserNetwork<void, MoveInSceneOut>;
using LogNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, LogPopupIn>,
                                              FamilyCmdOutput<GameCmdFamily, void>>;
using BankLogNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                                                  FamilyCmdOutput<GameCmdFamily, void>>;

// Where the hero is: standing outside a location, or travelling from home to the forest.
struct Journey {
  bool travelling = true;
  // May be negative for a journey past its arrival. It is turned into whole milliseconds, so 10.4
  // becomes 10400.
  double secondsLeft = 300;
  // Has no effect when `travelling` is false.
  bool fast = false;
  int32_t outside = 1;  // when not travelling: the home sector
};

// Requests are recorded by kind and left waiting, so a test can count them and look at their
// input. SetUpHud may be called several times in one test, with RefuseAll before it where old
// requests would disturb the counts.
class MapHudTest : public test::MapEventPopupTest {
 protected:
  MapHudTest() {
    // Set in the constructor, so it is in place before any world is built. The lists are tried in
    // turn, and the first one whose type fits the order records it.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, fasts)) return made;
      if (auto made = test::RecordGameCmd(order, enters)) return made;
      if (auto made = test::RecordGameCmd(order, cancels)) return made;
      if (auto made = test::RecordGameCmd(order, shows)) return made;
      if (auto made = test::RecordGameCmd(order, bankLogs)) return made;
      // An unknown request fails the test but still gets a command back, so the code that sent it
      // does not have to cope with a null one.
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return std::make_shared<CancelNetwork>(nullptr);
    };
  }
  // The waiting requests are refused first, while the base fixture and its services are still
  // there to deal with the refusals.
  void TearDown() override {
    RefuseAll();
    MapEventPopupTest::TearDown();
  }
  // Refuses every request still waiting for the server (the player's requests run one at a
  // time) and forgets them.
  void RefuseAll() {
    // A generic lambda, since each list holds another request type.
    const auto refuse = [](auto& list) {
      for (const auto& request : list) {
        // A request without input is not rejected, just dropped with the others. After the
        // clearing the counts start again from zero.
        if (request->input) Reject(*request);
      }
      list.clear();
    };
    refuse(fasts);
    refuse(enters);
    refuse(cancels);
    refuse(shows);
    refuse(bankLogs);
  }

  // The player (its horse at home, not going along) with `energy`, `crystals` and the journey,
  // over map settings of a 30 s cancel limit, a 5 crystal cancel and a 10 crystal refill, and a
  // hero's maximum energy of `maxEnergy`.
  void SetUpHud(const Journey& journey, double energy = 100, double crystals = 100,
                double maxEnergy = 40) {
    // The settings are changed on a copy and then set as a whole before the world is built, so the
    // shared static data stays as it was and the new world starts with these prices.
    auto data = test::CopyStaticData(*statics->Data());
    data->Map->MinTimeLeftThatAllowsCancel = base::TimeSpan::FromSeconds(30);
    data->Map->MovementCancelCost = Resources::OfCrystals(5);
    data->Map->EnergyRestoreCost = Resources::OfCrystals(10);
    // Each level gets the same maximum, so the result does not depend on the hero's level.
    for (auto& level : data->UserHero->LevelInfos) level->MaxEnergy = maxEnergy;
    statics->Set(data);
    const base::DateTime now = clock->UtcNow();
    SetUpWorld(1, {.horseActive = false}, [&](UserGameData& player) {
      player.MapData->Energy = energy;
      player.AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(crystals));
      // Standing outside needs only this one state, so the journey below is skipped.
      if (!journey.travelling) {
        player.MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(
            EntityId::User(kMapEventUserId), journey.outside);
        return;
      }
      // The state outside a scene is cleared because a travelling hero must not also stand at a
      // location.
      player.MapData->OutSceneState = nullptr;
      auto moving = std::make_shared<UserMapStateMoving>();
      // The start lies 60 s back, so the end comes after it even for a journey past its arrival:
      // with -5 s left the journey began 60 s ago and ended 5 s ago.
      moving->From(EntityId::User(kMapEventUserId), kHudSectorId)
          .To(EntityId::User(kMapEventUserId), kHudForestId)
          .Time(now - base::TimeSpan::FromSeconds(60),
                now + base::TimeSpan::FromMilliseconds(
                          static_cast<int64_t>(journey.secondsLeft * 1000)))
          .Fast(journey.fast);
      player.MapData->MovingState = moving;
    });
    ConnectSegment();
  }
  // The frame after Enable lets the HUD compute its values, so the caller can read them at once.
  std::shared_ptr<MapHudViewModel> Hud() {
    auto hud = std::make_shared<MapHudViewModel>();
    hud->Enable();
    Frame();
    return hud;
  }
  // The journey ends inside the forest.
  void ArriveInside() {
    // Meant for a journey in progress: the moving state is removed and the in-scene state put in
    // its place, so the two do not exist together.
    Edit([this](CompositeModel& model) {
      UserMapData& map = *model.User().Data()->MapData;
      map.MovingState = nullptr;
      map.InSceneState = std::make_shared<UserMapStateInScene>(EntityId::User(kMapEventUserId),
                                                               kHudForestId, clock->UtcNow());
      // The records are changed directly, so the event has to be raised by hand for the HUD to
      // learn of the arrival.
      model.User().Map()->OnChanged.Enqueue();
    });
    Frame();
  }
  // The frame lets what the answer sets off, a request or another popup, come about before the
  // test looks for it.
  void Answer(AlertPopupNavigation& alert, DialogButton button) {
    alert.Click(button);
    Frame();
  }

  // Requests in the order they were made. The lists are emptied by RefuseAll and not by SetUpHud.
  std::vector<std::shared_ptr<FastNetwork>> fasts;
  std::vector<std::shared_ptr<EnterNetwork>> enters;
  std::vector<std::shared_ptr<CancelNetwork>> cancels;
  std::vector<std::shared_ptr<LogNetwork>> shows;  // the popups' reports
  std::vector<std::shared_ptr<BankLogNetwork>> bankLogs;
};

TEST_F(MapHudTest, TheJourneysStateDecidesTheTimesPricesAndCommandsOffered) {
  struct Case {
    std::string name;
    Journey journey;
    bool canEnter;
    bool canSpeedUp;
    std::optional<std::string> travelTime;
    bool canCancel;
  };
  // The time drops the fraction and adds a second: 10.4 s gives "11s" and 30 s gives "31s", while
  // a time already past counts as 0 and gives "1s". Turning back needs more than the 30 s limit,
  // so exactly 30 is refused and 31 allowed. Entering is offered when sped up or standing outside,
  // and speeding up only on a journey at normal speed.
  const Case cases[] = {
      {"under way, 10.4 s left", {.secondsLeft = 10.4}, false, true, "11s", false},
      {"past its arrival", {.secondsLeft = -5}, false, true, "1s", false},
      {"exactly the cancel limit left", {.secondsLeft = 30}, false, true, "31s", false},
      {"a second more than the limit", {.secondsLeft = 31}, false, true, "32s", true},
      {"sped up", {.secondsLeft = 100, .fast = true}, true, false, "101s", true},
      {"standing outside the home sector", {.travelling = false}, true, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpHud(c.journey);
    const auto hud = Hud();
    EXPECT_EQ(hud->IsMoving.Value(), c.journey.travelling);
    EXPECT_EQ(hud->IsMovingFast.Value(), c.journey.travelling && c.journey.fast);
    EXPECT_EQ(hud->CanEnter.Value(), c.canEnter);
    EXPECT_EQ(hud->CanSpeedUp.Value(), c.canSpeedUp);
    EXPECT_EQ(hud->TravelTime.Value(), c.travelTime);
    EXPECT_EQ(hud->IsCanCancelMovement.Value(), c.canCancel);
    // The price of turning back is shown in each state, even where the command itself is not
    // offered.
    EXPECT_EQ(hud->CancelMovementCost.Value(), 5);
    // The energy price is above zero only while time is left. Past the arrival it is no longer
    // positive although speeding up is still offered, and a journey already sped up still shows a
    // price.
    EXPECT_EQ(hud->SpeedUpEnergyCost.Value() > 0,
              c.journey.travelling && c.journey.secondsLeft > 0);
    EXPECT_FALSE(hud->IsDangerous.Value());
    hud->Disable();
  }
}

TEST_F(MapHudTest, TheNormalizationTickCountsTheJourneyDownAndInsideALocationOnlyEnterGoes) {
  SetUpHud({.secondsLeft = 40});
  const auto hud = Hud();
  EXPECT_EQ(hud->TravelTime.Value(), "41s");
  EXPECT_TRUE(hud->IsCanCancelMovement.Value());
  // 40 s less 10 leaves exactly the 30 s limit: the text moves from "41s" to "31s", and turning
  // back is no longer offered.
  TickAfter(10);
  EXPECT_EQ(hud->TravelTime.Value(), "31s");
  EXPECT_FALSE(hud->IsCanCancelMovement.Value()) << "exactly the limit left";

  ArriveInside();
  EXPECT_FALSE(hud->CanEnter.Value());
  // Inside a location the refresh leaves the travel time alone, so the text of the last tick
  // remains.
  EXPECT_EQ(hud->TravelTime.Value(), "31s") << "the other values stay";
  hud->Disable();
}

TEST_F(MapHudTest, ASpeedUpTheEnergyCoversIsSentAtOnceElseTheRechargePopupAsksFirst) {
  for (const bool enough : {true, false}) {
    SCOPED_TRACE(enough ? "enough energy" : "short of energy");
    SetUpHud({.secondsLeft = 300}, 100, 100, 1000);
    // The price is read from a first HUD instead of being written down here, so the test holds for
    // whatever the energy formula gives for this journey.
    int32_t price = 0;
    {
      const auto probe = Hud();
      price = probe->SpeedUpEnergyCost.Value();
      probe->Disable();
    }
    // Keeps the second round meaningful: with a price above 1, a tenth less is still a positive
    // amount of energy.
    ASSERT_GT(price, 1);
    RefuseAll();
    // Energy equal to the price is enough, and a tenth less is not. With a price of 20, for
    // example, 20 would send the request and 19.9 would ask first, so the energy is not rounded up
    // before it is compared.
    SetUpHud({.secondsLeft = 300}, enough ? price : price - 0.1, 100, 1000);
    const auto hud = Hud();
    hud->OnSpeedUp();
    hud->OnSpeedUp();  // a second press in the same frame
    Frame();
    if (enough) {
      ASSERT_EQ(fasts.size(), 1u);
      EXPECT_FALSE(fasts[0]->input->Value.Value.RestoreEnergy);
      EXPECT_EQ(OpenOf<RechargeEnergyPopupNavigation>(*popups), nullptr);
    } else {
      EXPECT_TRUE(fasts.empty());
      ASSERT_EQ(popups->Chain().size(), 1u) << "one popup for two presses";
      const auto popup = OpenOf<RechargeEnergyPopupNavigation>(*popups);
      ASSERT_NE(popup, nullptr);
      // The answer goes to the popup's navigation, which is where the HUD waits for it. The same
      // speed-up is then sent, this time with the request to restore the energy.
      popup->Click(RechargePopupDialogResult::RestoreForCrystal);
      Frame();
      ASSERT_EQ(fasts.size(), 1u);
      EXPECT_TRUE(fasts[0]->input->Value.Value.RestoreEnergy);
      ASSERT_EQ(shows.size(), 1u) << "the opening is reported";
      EXPECT_EQ(shows[0]->input->Value.TypeId, PopupTypeId::NotEnoughEnergy);
      // Closes what the round opened, so that the chain is empty for whatever follows.
      for (const auto& request : popups->Chain()) popups->Close(request);
    }
    hud->Disable();
  }
}

TEST_F(MapHudTest, TurningBackAsksFirstAndTheAnswerChecksTheTimeAgain) {
  SetUpHud({.secondsLeft = 60});
  const auto hud = Hud();
  hud->OnCancel();
  hud->OnCancel();
  Frame();
  ASSERT_EQ(popups->Chain().size(), 1u) << "one question for two presses";
  auto alert = OpenOf<AlertPopupNavigation>(*popups);
  ASSERT_NE(alert, nullptr);
  Answer(*alert, DialogButton::Ok);
  ASSERT_EQ(cancels.size(), 1u);
  // The answered question is removed, so the next OpenOf finds the one from the second half of the
  // test.
  for (const auto& request : popups->Chain()) popups->Close(request);
  Frame();

  // Confirmed only once the limit was reached: the warning, no request.
  RefuseAll();
  SetUpHud({.secondsLeft = 60});
  const auto late = Hud();
  late->OnCancel();
  Frame();
  alert = OpenOf<AlertPopupNavigation>(*popups);
  ASSERT_NE(alert, nullptr);
  // Only the clock moves, without a tick: 60 s less 40 leaves 20, which is below the 30 s limit.
  // The answer must therefore work out the remaining time itself and not rely on what held when
  // the question was asked.
  clock->SetUtcNow(clock->UtcNow() + base::TimeSpan::FromSeconds(40));
  Answer(*alert, DialogButton::Ok);
  EXPECT_TRUE(cancels.empty());
  std::shared_ptr<AlertPopupNavigation> warning;
  // The question may still be in the chain, so the warning is told apart by having Ok as its
  // single button.
  for (const auto& request : popups->Chain()) {
    auto shown = std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation());
    if (shown && shown->Buttons == DialogButton::Ok) warning = shown;
  }
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->Description, "[" + std::string(MapHudViewModel::CannotCancelWarning) + "]");
  hud->Disable();
  late->Disable();
}

TEST_F(MapHudTest, TurningBackWithTooFewCrystalsOpensTheMinibank) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  // 4 crystals against a price of 5. The crystals are checked before the question, so no alert may
  // appear.
  SetUpHud({.secondsLeft = 60}, 100, 4);
  const auto hud = Hud();
  hud->OnCancel();
  Frame();
  EXPECT_EQ(OpenOf<AlertPopupNavigation>(*popups), nullptr);
  std::shared_ptr<MinibankPopupNavigation> minibank;
  // The minibank is looked for in each of the three navigation services, so the test does not
  // depend on which of them shows it.
  for (const auto* service : {popups.get(), forms.get(), singleForms.get()}) {
    if (!minibank) minibank = OpenOf<MinibankPopupNavigation>(*service);
  }
  ASSERT_NE(minibank, nullptr);
  // The minibank is given the full price of 5 and not the single crystal that is missing.
  EXPECT_EQ(minibank->Resources.Crystals, 5);
  EXPECT_TRUE(cancels.empty());
  hud->Disable();
}

TEST_F(MapHudTest, EnteringAClearedLocationAsksFirstAndOneWithObjectsEntersAtOnce) {
  struct Case {
    std::string name;
    bool atEvent;  // the event location holds no objects; the home sector does
  };
  for (const Case& c : {Case{"the home sector", false}, Case{"the cleared event location", true}}) {
    SCOPED_TRACE(c.name);
    // Drops the request of the round before, so the count at the end belongs to this round alone.
    RefuseAll();
    SetUpHud({.travelling = false, .outside = c.atEvent ? test::kMapEventId : kHudSectorId});
    const auto hud = Hud();
    hud->OnEnter();
    hud->OnEnter();
    Frame();
    // At the cleared location nothing may be sent until the question is answered with Ok. From
    // there both cases must end with exactly one request.
    if (c.atEvent) {
      EXPECT_TRUE(enters.empty());
      const auto alert = OpenOf<AlertPopupNavigation>(*popups);
      ASSERT_NE(alert, nullptr);
      Answer(*alert, DialogButton::Ok);
      for (const auto& request : popups->Chain()) popups->Close(request);
    }
    EXPECT_EQ(enters.size(), 1u) << "one request for two presses";
    hud->Disable();
  }
}

TEST_F(MapHudTest, TheNewBaseAndBankButtonsOpenTheirWindows) {
  SetUpHud({.travelling = false});
  const auto hud = Hud();
  // Both buttons are pressed before a frame runs. The windows belong to different navigation
  // services, popups and forms, so both are open afterwards.
  hud->OnNewBaseClick();
  hud->OnBankClick();
  Frame();
  const auto required = OpenOf<RequiredPopupNavigation>(*popups);
  ASSERT_NE(required, nullptr);
  EXPECT_EQ(required->InventoryItemTypeIds,
            std::vector<InventoryItemTypeId>{static_cast<InventoryItemTypeId>(200062)});
  EXPECT_EQ(required->Title, MapHudViewModel::RequiredForNewBaseTitleKey) << "the popup localizes";
  EXPECT_EQ(required->Description, MapHudViewModel::RequiredForNewBaseMsgKey);
  EXPECT_EQ(required->Icon, 1);
  const auto bank = OpenOf<BankFormNavigation>(*forms);
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->Reason().has_value());
  EXPECT_EQ(bank->Reason()->BankClick, BankButtonClickFrom::GlobalMap);
  ASSERT_EQ(bankLogs.size(), 1U) << "the opening is logged";
  EXPECT_EQ(json::ToJsonStr(bankLogs[0]->input->Value), R"({"b":0})");
  hud->Disable();
}

TEST_F(MapHudTest, TheRechargePopupShowsWholeEnergyAndOffersTheRefillAtThePrice) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  struct Case {
    std::string name;
    double maxEnergy;
    double crystals;
    bool enough;
  };
  // The energy is 12.7 in both rows. Both numbers are cut to whole ones before they are
  // subtracted: 40 less 12 gives 28, whereas cutting the difference 40.0 - 12.7 = 27.3 would give
  // 27. The price of 10 is met by 10 crystals and missed by 9.
  const Case cases[] = {
      {"a maximum of 40.0, the price held", 40.0, 10, true},
      {"a maximum of 40.9, one crystal short", 40.9, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpHud({.secondsLeft = 300}, 12.7, c.crystals, c.maxEnergy);
    auto navigation = std::make_shared<RechargeEnergyPopupNavigation>();
    std::vector<RechargePopupDialogResult> answers;
    navigation->IfClick(
        [&](RechargeEnergyPopupNavigation&, RechargePopupDialogResult r) { answers.push_back(r); });
    // An empty callback is refused with an exception. The handler set just before stays in force,
    // as the answer recorded further down shows.
    EXPECT_THROW(navigation->IfClick({}), base::InvalidOperationException);
    navigation->Open();
    Frame();
    // The view model is built by hand over the opened navigation, so the test can press its button
    // and then see what the navigation was told.
    auto popup = std::make_shared<RechargeEnergyPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
    EXPECT_EQ(popup->CurrentEnergy.Value(), "12/40");
    EXPECT_EQ(popup->EnergyForCrystal.Value(), 28);
    EXPECT_EQ(popup->CurrentCrystals.Value(), static_cast<int32_t>(c.crystals));
    EXPECT_EQ(popup->Price.Value(), 10);
    EXPECT_EQ(popup->IsEnough.Value(), c.enough);
    EXPECT_FALSE(popup->RewardVideoAvailable.Value());
    popup->OnRechargeClick();
    Frame();
    // With enough crystals the popup gives its answer and closes itself. Otherwise it gives none
    // and stays open, so the test has to close it.
    if (c.enough) {
      EXPECT_EQ(answers, std::vector<RechargePopupDialogResult>{
                             RechargePopupDialogResult::RestoreForCrystal});
      EXPECT_TRUE(navigation->IsClosed());
    } else {
      EXPECT_TRUE(answers.empty());
      EXPECT_FALSE(navigation->IsClosed());
      navigation->Close();
      Frame();
    }
    popup->Disable();
    // Clears any popup still in the chain, so the next row starts with none.
    for (const auto& request : popups->Chain()) popups->Close(request);
  }
}

}  // namespace
}  // namespace game
