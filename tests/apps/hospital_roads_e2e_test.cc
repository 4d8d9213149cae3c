// The bank's hospital tab in the assembled client signed in to the stand-in, pressed as the
// player would: the stolen stack chosen, the slider set and the buy-back refused once by the
// stand-in first (the row shows what it showed, both sides are as they were, one error popup
// opens), then done.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "apps/local_server/player_state.h"
#include "core/app/app.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/hospital_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/stolen_item_view_model.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/hospital_view.h"
#include "platform/engine/game_object.h"
#include "support/bank_roads_fixture.h"

namespace game::test {
namespace {

class HospitalRoadsE2eTest : public BankRoadsFixture {
 protected:
  void SetUp() override {
    run.game.Route("Raids.RedeemStolenItem");
    BankRoadsFixture::SetUp();
    sections.emplace_back("ra");
  }

  // The bank opened at its hospital tab from the location, and the tab's view model once it shows
  // the one stolen stack; null (with a failure) when it did not.
  HospitalViewModel* OpenHospital() {
    navigation = std::make_shared<BankFormNavigation>(BankTab::Hospital, BankSubTab::Bestsellers);
    navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::Location));
    form = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
    if (form.second == nullptr) {
      ADD_FAILURE() << "the bank form did not open";
      return nullptr;
    }
    HospitalViewModel* hospital = nullptr;
    if (!run.RunFramesUntil([&] {
          const auto view = form.first->GetComponentInChildren<HospitalView>(true);
          if (view && view->Owner().ActiveInHierarchy() && view->DataContext()) {
            hospital = dynamic_cast<HospitalViewModel*>(view->DataContext()->ViewModel());
          }
          return hospital != nullptr && hospital->Items.Count() == 1;
        })) {
      ADD_FAILURE() << "the hospital does not show the one stolen stack";
      return nullptr;
    }
    return hospital;
  }

  double SoftCurrency() {
    double soft = -1;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { soft = user.Account()->Resources().SoftCurrency; });
    return soft;
  }

  std::shared_ptr<BankFormNavigation> navigation;
  std::pair<std::shared_ptr<platform::engine::GameObject>, BankFormViewModel*> form;
};

// The stolen stack chosen in the hospital and two of its three logs bought back: refused, the row
// still shows three; bought, it shows one and the soft currency paid for two is gone.
TEST_F(HospitalRoadsE2eTest, AStolenStackIsBoughtBackInTheHospital) {
  HospitalViewModel* hospital = OpenHospital();
  ASSERT_NE(hospital, nullptr);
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
// With too little soft currency for one unit, the buy-back asks to go to the bank: Yes opens it
// at the soft-currency offers, its opening logged with the shortfall's reason; nothing is
// redeemed.
TEST_F(HospitalRoadsE2eTest, AShortBuyBackLeadsToTheBanksSoftCurrencyOffers) {
  run.ChangeStandInPlayer(
      [](local_server::PlayerState& player) { player.Account.Resources.SoftCurrency = 1; });
  ASSERT_TRUE(run.FullRefresh());
  HospitalViewModel* hospital = OpenHospital();
  ASSERT_NE(hospital, nullptr);
  hospital->Items.At(0)->OnClick();
  RedeemItemViewModel& panel = *hospital->RedeemItem;
  ASSERT_TRUE(run.RunFramesUntil([&] { return hospital->ShowRedeemSlider.Value(); }));
  ASSERT_FALSE(panel.IsEnoughRecyclingTokens.Value());
  // The hospital's own opening has logged by now.
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.game.Requests("LogOpenBank").size() == 1; }));

  panel.OnRedeemClick();
  const auto alert = run.OpenAlert([](const AlertPopupNavigation& open) {
    return open.Buttons == (DialogButton::Yes | DialogButton::No);
  });
  ASSERT_NE(alert, nullptr) << "the shortage is told";
  alert->Click(DialogButton::Yes);
  alert->Close();
  std::shared_ptr<BankFormNavigation> bank;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    const auto current = core::App::Get<core::IFormService>()->Current();
    bank = current ? std::dynamic_pointer_cast<BankFormNavigation>(current->Navigation()) : nullptr;
    return bank && bank != navigation && bank->IsOpened();
  }));
  EXPECT_EQ(bank->Tab(), BankTab::Supplies);
  EXPECT_EQ(bank->SubTab(), BankSubTab::SoftCurrency);
  ASSERT_TRUE(bank->Reason());
  EXPECT_EQ(bank->Reason()->MissingResources,
            PurchaseReason::NotEnoughForRedeem().MissingResources);
  ASSERT_TRUE(run.RunFramesUntil([&] { return run.game.Requests("LogOpenBank").size() == 2; }))
      << run.game.Requests("LogOpenBank").size();
  EXPECT_TRUE(run.game.Requests("Raids.RedeemStolenItem").empty());
  ExpectAgreement("nothing redeemed");
}

}  // namespace
}  // namespace game::test
