// The screens of what raids take and bring, in the assembled client signed in to the stand-in,
// pressed as the player would: a stolen stack bought back from the bank's hospital tab, and a
// PvP chest on the thief's table started, sped up and taken from the raid workbench's chest
// bench. Each command is refused once by the stand-in first: the screen shows what it showed,
// both sides are as they were and one error popup opens; the press after it is done.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/hospital_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/stolen_item_view_model.h"
#include "game/view_models/modules/crafting/navigation/workbench_tabs.h"
#include "game/view_models/modules/raids/bench/pvp_chest_bench_view_model.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/hospital_view.h"
#include "game/views/modules/raids/raid_workbench_form.h"
#include "support/bank_roads_fixture.h"

namespace game::test {
namespace {

constexpr int64_t kHospitalBenchAsh = 9001;
constexpr auto kHospitalBenchThiefsTable = static_cast<SceneObjectTypeId>(50030);
constexpr int32_t kHospitalBenchOpenSlot = 8;
constexpr int32_t kHospitalBenchPlayer = 1;  // the player's own object in the sector

class HospitalBenchRoadsE2eTest : public BankRoadsFixture {
 protected:
  void SetUp() override {
    for (const char* method : {"Raids.RedeemStolenItem", "Raids.StartPvpChestOpen",
                               "Raids.BoostPvpChestOpen", "Raids.StopPvpChestOpen"}) {
      run.game.Route(method);
    }
    BankRoadsFixture::SetUp();
    sections.emplace_back("ra");
  }

  double SoftCurrency() {
    double soft = -1;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { soft = user.Account()->Resources().SoftCurrency; });
    return soft;
  }
};

// The stolen stack chosen in the hospital and two of its three logs bought back: refused, the row
// still shows three; bought, it shows one and the soft currency paid for two is gone.
TEST_F(HospitalBenchRoadsE2eTest, AStolenStackIsBoughtBackInTheHospital) {
  auto navigation =
      std::make_shared<BankFormNavigation>(BankTab::Hospital, BankSubTab::Bestsellers);
  navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::Location));
  const auto form = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
  ASSERT_NE(form.second, nullptr);
  HospitalViewModel* hospital = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    const auto view = form.first->GetComponentInChildren<HospitalView>(true);
    if (view && view->Owner().ActiveInHierarchy() && view->DataContext()) {
      hospital = dynamic_cast<HospitalViewModel*>(view->DataContext()->ViewModel());
    }
    return hospital != nullptr && hospital->Items.Count() == 1;
  })) << "the hospital shows the one stolen stack";
  const auto row = hospital->Items.At(0);
  ASSERT_EQ(row->Count.Value(), 3);
  row->OnClick();
  RedeemItemViewModel& panel = *hospital->RedeemItem;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return hospital->ShowRedeemSlider.Value() && panel.MaxRedeemedQuantity.Value() == 3;
  }));
  panel.SliderRedeemedQuantity.Pull(2);  // the slider moved
  ASSERT_EQ(panel.SelectedRedeemQuantity.Value(), 2);
  ASSERT_TRUE(panel.IsEnoughRecyclingTokens.Value());
  const double soft = SoftCurrency();
  const auto shown = [&] {
    std::string rows;
    for (int32_t i = 0; i < hospital->Items.Count(); ++i) {
      rows += std::to_string(hospital->Items.At(i)->Count.Value()) + " ";
    }
    return rows + "stolen, " + std::to_string(SoftCurrency()) + " soft";
  };
  RefusedOnceThenDone(
      "Raids.RedeemStolenItem", shown, [&] { return hospital->ShowRedeemSlider.Value(); },
      [&] {
        // A refresh fills the panel again: the player sets two each time.
        panel.SliderRedeemedQuantity.Pull(2);
        panel.OnRedeemClick();
      });
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return hospital->Items.Count() == 1 && hospital->Items.At(0)->Count.Value() == 1;
  })) << shown();
  EXPECT_EQ(SoftCurrency(), soft - 2 * row->RedeemPrice.Value());
  CloseThrough(*form.second, *form.first);
}

// A chest of six logs from an earlier raid waits in the table's open slot; the player holds the
// crystals for a speed-up.
TEST_F(HospitalBenchRoadsE2eTest, APvpChestIsStartedSpedUpAndTakenOnTheThiefsTable) {
  withScene = true;
  int32_t table = 0;
  run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    player.Account.Resources.Crystals = 1'000;
    local_server::Scene& sector = player.Scenes.Sector;
    for (auto& [id, object] : sector.Objects) {
      if (object.TypeId == static_cast<int32_t>(kHospitalBenchThiefsTable)) table = id;
    }
    local_server::Item chest =
        local_server::Rows().Inventory.Item(local_server::item_types::kPvpChest)->New(1);
    chest.PvpChest =
        local_server::PvpChestPart{kHospitalBenchAsh,
                                   {{local_server::item_types::kPineLog, 6, std::nullopt}},
                                   run.NowMs() + 3'600'000};
    sector.Inventory.Find(sector.Find(table)->Storage->StorageId)
        ->Add(kHospitalBenchOpenSlot, std::move(chest));
  });
  ASSERT_NE(table, 0);
  ASSERT_TRUE(run.FullRefresh());
  // The hero steps beside the table: the take reaches only that far.
  std::shared_ptr<SceneObjectPlace> beside;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto object = user.Scenes()->Sector()->Object(table);
    if (object && object->Place) {
      beside = SignedInAssembly::PlaceAt(object->Place->X() + 1, object->Place->Y());
    }
  });
  ASSERT_TRUE(beside);
  ASSERT_EQ(run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kHospitalBenchPlayer, beside)).ok, 1);
  run.Advance(std::chrono::seconds(1));  // the step travels with the poll
  ASSERT_EQ(run.SceneDifference(), "");

  const auto form = Opened<RaidWorkbenchForm, RaidWorkbenchFormViewModel>(
      std::make_shared<RaidWorkbenchFormNavigation>(table, beside->Clone(),
                                                    WorkbenchTabs::BenchCraft),
      "RaidWorkbenchForm");
  ASSERT_NE(form.second, nullptr);
  PvpChestBenchViewModel& bench = *form.second->BenchCrafting->Bench;
  PvpOpenChestSlotViewModel& chest = *bench.CurrentChest;
  // The speed-up's price follows the time left, which the bench reads again at each of the
  // model's normalizations: the panel shows whether it is offered.
  const auto shown = [&] {
    return std::string(chest.IsCanOpen.Value() ? "can open" : "cannot open") +
           (chest.CanTake.Value() ? ", can take" : "") +
           (chest.BoostPrice.Value() > 0 ? ", boost offered, " : ", no boost, ") +
           std::to_string(bench.StolenItems.Count()) + " stolen cells";
  };
  RefusedOnceThenDone(
      "Raids.StartPvpChestOpen", shown, [&] { return chest.IsCanOpen.Value(); },
      [&] { bench.OnOpenClick(); });
  EXPECT_GT(chest.BoostPrice.Value(), 0) << shown();

  run.Advance(std::chrono::seconds(30));
  // The client opens the finished chest at once, the stand-in at its next move of the clock.
  RefusedOnceThenDone(
      "Raids.BoostPvpChestOpen", shown, [&] { return chest.BoostPrice.Value() > 0; },
      [&] { bench.OnBoostClick(); }, {}, [&] { run.Advance(std::chrono::milliseconds(200)); });
  EXPECT_TRUE(run.RunFramesUntil([&] { return bench.CanTakeItem.Value(); })) << shown();

  // The take moves the logs into the pockets at once; the move travels with the next request.
  bench.OnTakeClick();
  EXPECT_TRUE(run.RunFramesUntil([&] { return !bench.CanTakeItem.Value(); })) << shown();
  EXPECT_TRUE(ErrorPopups().empty());
  run.Advance(std::chrono::seconds(1));
  ExpectAgreement("taken");
  CloseThrough(*form.second, *form.first);
}

}  // namespace
}  // namespace game::test
