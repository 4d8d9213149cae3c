// The bank's purchases in the assembled client signed in to the stand-in, pressed as the player
// would: the bank opened at three tabs, each opening logged once with its reason; a crystal
// offer bought from its popup's price button (the confirmation answered Yes), refused once by
// the stand-in first (the popup stays over the offer, nothing spent on either side, one error
// popup), then bought (the popup closes, the goods wait in the storage).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/detailed_offer_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/offer_popup_navigation.h"
#include "game/view_models/modules/bank/offer_popup_view_model.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/offer_popup.h"
#include "json/json_main.h"
#include "support/bank_roads_fixture.h"

namespace game::test {
namespace {

// An offer the player holds whose first price `fits`, opened in the popup of its reward type
// from the bank's Best tab.
struct BankPurchaseRoadsOffer {
  OfferTypeId type{};
  std::shared_ptr<platform::engine::GameObject> object;
  DetailedOfferViewModel* offer = nullptr;
};

class BankPurchaseRoadsE2eTest : public BankRoadsFixture {
 protected:
  BankPurchaseRoadsOffer OpenOffer(const std::function<bool(const OfferPrice&)>& fits) {
    BankPurchaseRoadsOffer opened;
    std::optional<OfferRewardType> rewardType;
    run.RunFramesUntil([&] {
      auto guard = core::App::Get<core::IGuardService<IGameplayModelReadonly>>()->TryRead();
      if (!guard.Acquired()) return false;
      const SpOffersWrapper* offers = guard.Model()->User().Offers();
      const UserOffersData* data = offers ? offers->Data() : nullptr;
      if (!data || !data->Offers) return true;
      const auto statics = core::PullRequired<IStaticDataService>();
      for (const auto& offer : *data->Offers) {
        const auto type = offer && offer->IsValid() ? offer->Type(*statics) : nullptr;
        const auto price = type ? type->Price(1) : nullptr;
        if (!price || !fits(*price)) continue;
        if (OpenOfferPopup(type->RewardType, core::AsRef(offer, guard), BankTab::Best,
                           PurchaseReason::BankClicked(BankButtonClickFrom::Location))) {
          opened.type = offer->TypeId;
          rewardType = type->RewardType;
        }
        break;
      }
      return true;
    });
    if (!rewardType) {
      ADD_FAILURE() << "no such offer";
      return opened;
    }
    const auto take = [&]<class TWindow, class TNavigation>(const char* name) {
      opened.object = SignedInWindowsFixture::Shown(name);
      auto* popup = opened.object
                        ? ViewModelOf<TWindow, OfferPopupViewModel<TNavigation>>(*opened.object)
                        : nullptr;
      if (popup) opened.offer = popup->Offer.get();
    };
    switch (*rewardType) {
      case OfferRewardType::Guaranteed:
        take.operator()<GuaranteedOfferPopup, GuaranteedOfferPopupNavigation>(
            "GuaranteedOfferPopup");
        break;
      case OfferRewardType::Gacha:
        take.operator()<GachaOfferPopup, GachaOfferPopupNavigation>("GachaOfferPopup");
        break;
      case OfferRewardType::Progressive:
        take.operator()<RetentionOfferPopup, RetentionOfferPopupNavigation>("RetentionOfferPopup");
        break;
      default:
        take.operator()<SingleGachaOfferPopup, SingleGachaOfferPopupNavigation>(
            "SingleGachaOfferPopup");
        break;
    }
    EXPECT_NE(opened.offer, nullptr) << "the offer's popup shows";
    EXPECT_TRUE(opened.offer &&
                run.RunFramesUntil([&] { return opened.offer->Prices.Count() > 0; }));
    return opened;
  }

  // The account's balance and what the storage holds, as the model has them.
  std::string Holdings() {
    std::string held;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const Resources balance = user.Account()->Resources();
      held = std::to_string(balance.Crystals) + " crystals, " +
             std::to_string(balance.SoftCurrency) + " soft, " +
             std::to_string(user.BankStorage()->Items().size()) + " goods, " +
             std::to_string(user.BankStorage()->PurchasedOffers().size()) + " offers";
    });
    return held;
  }

  // Presses Yes on the purchase's confirmation once it opens.
  void Confirm() {
    const auto alert = run.OpenAlert([](const AlertPopupNavigation& open) {
      return open.Buttons == (DialogButton::Yes | DialogButton::No);
    });
    ASSERT_NE(alert, nullptr) << "the confirmation opens";
    alert->Click(DialogButton::Yes);
    alert->Close();
  }
};

// Each opening sends one "LogOpenBank" at once, carrying its reason's button or shortfall; the
// form shows the asked tab and sub-tab.
TEST_F(BankPurchaseRoadsE2eTest, TheBankOpenedAtThreeTabsLogsEachOpeningOnce) {
  struct Opening {
    const char* what;
    BankTab tab;
    BankSubTab subTab;
    PurchaseReason reason;
  };
  const std::vector<Opening> openings = {
      {"best", BankTab::Best, BankSubTab::Bestsellers,
       PurchaseReason::BankClicked(BankButtonClickFrom::Location)},
      {"soft currency", BankTab::Supplies, BankSubTab::SoftCurrency,
       PurchaseReason::NotEnoughForRedeem()},
      {"storage", BankTab::Storage, BankSubTab::Bestsellers,
       PurchaseReason::BankClicked(BankButtonClickFrom::ServerNotification)},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    const size_t logged = run.game.Requests("LogOpenBank").size();
    auto navigation = std::make_shared<BankFormNavigation>(opening.tab, opening.subTab);
    navigation->With(opening.reason);
    const auto form = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
    ASSERT_NE(form.second, nullptr);
    EXPECT_TRUE(run.RunFramesUntil([&] {
      return form.second->TabIndex.Value() == static_cast<int32_t>(opening.tab) &&
             (opening.tab == BankTab::Storage ||
              form.second->SubTabIndex.Value() == static_cast<int32_t>(opening.subTab));
    })) << form.second->TabIndex.Value()
        << "/" << form.second->SubTabIndex.Value();
    ASSERT_TRUE(
        run.RunFramesUntil([&] { return run.game.Requests("LogOpenBank").size() > logged; }));
    // Frames more: a second log would have been sent by now.
    run.RunFramesUntil([] { return false; }, std::chrono::milliseconds(200));
    const auto requests = run.game.Requests("LogOpenBank");
    ASSERT_EQ(requests.size(), logged + 1);
    LogOpenBankIn expected;
    expected.BankClick = opening.reason.BankClick;
    expected.MissingResources = opening.reason.MissingResources;
    EXPECT_NE(requests.back().body.find(json::ToJsonStr(expected)), std::string::npos)
        << requests.back().body;
    CloseThrough(*form.second, *form.first);
  }
}

TEST_F(BankPurchaseRoadsE2eTest, ACrystalOfferIsBoughtFromItsPopup) {
  const auto opened = OpenOffer([](const OfferPrice& price) {
    return price.Resources && price.Resources->Crystals > 0 && price.Resources->SoftCurrency == 0;
  });
  ASSERT_NE(opened.offer, nullptr);
  const auto shown = [&] {
    return (opened.object->ActiveSelf() ? "popup open, " : "popup closed, ") + Holdings();
  };
  RefusedOnceThenDone(
      "Offers.BuyResourceOffer", shown, [&] { return opened.object->ActiveSelf(); },
      [&] {
        opened.offer->Prices.At(0)->Purchase();
        Confirm();
      },
      // The offer's purchases left come with the server's data.
      {"od.o[0].l"});
  EXPECT_TRUE(run.RunFramesUntil([&] { return !opened.object->ActiveSelf(); }))
      << "the popup closes on the purchase";
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the full update");
}

}  // namespace
}  // namespace game::test
