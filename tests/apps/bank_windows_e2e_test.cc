// The bank's windows opened by their navigations through the assembled client's window services,
// signed in to the stand-in: each shipped template carries its window component, which makes the
// window's view model and hands it the opened navigation; the bank form's storage and hospital
// views make their own view models while their tab shows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/navigation/blueprint_trigger_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/retention_offer_day_taken_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/reward_gacha_offer_navigation.h"
#include "game/view_models/modules/bank/retention_day_reward_view_model.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/blueprint_offer_popup.h"
#include "game/views/modules/bank/hospital_view.h"
#include "game/views/modules/bank/minibank_popup.h"
#include "game/views/modules/bank/offer_popup.h"
#include "game/views/modules/bank/retention_offer_day_taken_popup.h"
#include "game/views/modules/bank/reward_gacha_offer_popup.h"
#include "game/views/modules/bank/storage_view.h"
#include "support/crafting_windows_fixture.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

using BankWindowsE2eTest = CraftingWindowsFixture;

// The view model the part-of-a-window view of type TView made; null while its object is hidden.
template <class TView, class TViewModel>
TViewModel* PartViewModelOf(const platform::engine::GameObject& window) {
  const auto view = window.GetComponentInChildren<TView>(true);
  if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
  return dynamic_cast<TViewModel*>(view->DataContext()->ViewModel());
}

// The bank opened at its storage shows the storage view alone, at its hospital the hospital view
// alone: each tab's view binds the view model it made.
TEST_F(BankWindowsE2eTest, TheBankFormShowsTheViewOfItsTab) {
  for (const BankTab tab : {BankTab::Storage, BankTab::Hospital}) {
    SCOPED_TRACE(static_cast<int>(tab));
    auto navigation = std::make_shared<BankFormNavigation>(tab, BankSubTab::Bestsellers);
    navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::Location));
    const auto opened = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
    ASSERT_NE(opened.second, nullptr);
    const auto& object = *opened.first;
    EXPECT_TRUE(run.RunFramesUntil([&] {
      return opened.second->TabIndex.Value() == static_cast<int32_t>(tab) &&
             (PartViewModelOf<StorageView, BankStorageViewModel>(object) != nullptr) ==
                 (tab == BankTab::Storage) &&
             (PartViewModelOf<HospitalView, HospitalViewModel>(object) != nullptr) ==
                 (tab == BankTab::Hospital);
    }));
    CloseThrough(*opened.second, object);
  }
}

// The type of the player's first offer of `rewardType`, opened in its popup over the offer; none
// without such an offer.
std::optional<OfferTypeId> OpenFirstOfferOf(SignedInAssembly& run, OfferRewardType rewardType) {
  std::optional<OfferTypeId> opened;
  run.RunFramesUntil([&] {
    auto guard = core::App::Get<core::IGuardService<IGameplayModelReadonly>>()->TryRead();
    if (!guard.Acquired()) return false;
    const SpOffersWrapper* offers = guard.Model()->User().Offers();
    const UserOffersData* data = offers ? offers->Data() : nullptr;
    if (!data || !data->Offers) return true;
    const auto statics = core::PullRequired<IStaticDataService>();
    for (const auto& offer : *data->Offers) {
      const auto type = offer ? offer->Type(*statics) : nullptr;
      if (!type || type->RewardType != rewardType) continue;
      if (OpenOfferPopup(rewardType, core::AsRef(offer, guard), BankTab::Best,
                         PurchaseReason::BankClicked(BankButtonClickFrom::Location))) {
        opened = offer->TypeId;
      }
      break;
    }
    return true;
  });
  return opened;
}

TEST_F(BankWindowsE2eTest, TheBankPopupsBindTheirNavigations) {
  // A price far above the balance keeps the minibank open.
  const auto minibank = Opened<MinibankPopup, MinibankPopupViewModel>(
      std::make_shared<MinibankPopupNavigation>(
          game::Resources{1'000'000, 0},
          PurchaseReason::BankClicked(BankButtonClickFrom::Location)),
      "MinibankPopup");
  ASSERT_NE(minibank.second, nullptr);
  CloseThrough(*minibank.second, *minibank.first);

  // Each reward type the player's offers hold opens its own popup over the offer; the new player
  // holds guaranteed and gacha offers.
  std::optional<OfferTypeId> anyOffer;
  std::set<OfferRewardType> shown;
  const auto expectPopup = [&]<class TWindow, class TNavigation>(OfferRewardType rewardType,
                                                                 const std::string& name) {
    SCOPED_TRACE(name);
    const auto offerType = OpenFirstOfferOf(run, rewardType);
    if (!offerType) return;
    anyOffer = offerType;
    const auto object = Shown(name);
    ASSERT_NE(object, nullptr);
    auto* popup = ViewModelOf<TWindow, OfferPopupViewModel<TNavigation>>(*object);
    ASSERT_NE(popup, nullptr);
    CloseThrough(*popup, *object);
    shown.insert(rewardType);
  };
  expectPopup.operator()<GuaranteedOfferPopup, GuaranteedOfferPopupNavigation>(
      OfferRewardType::Guaranteed, "GuaranteedOfferPopup");
  expectPopup.operator()<GachaOfferPopup, GachaOfferPopupNavigation>(OfferRewardType::Gacha,
                                                                     "GachaOfferPopup");
  expectPopup.operator()<RetentionOfferPopup, RetentionOfferPopupNavigation>(
      OfferRewardType::Progressive, "RetentionOfferPopup");
  expectPopup.operator()<SingleGachaOfferPopup, SingleGachaOfferPopupNavigation>(
      OfferRewardType::Gacha1, "SingleGachaOfferPopup");
  EXPECT_EQ(shown.count(OfferRewardType::Guaranteed), 1U);
  EXPECT_EQ(shown.count(OfferRewardType::Gacha), 1U);
  ASSERT_TRUE(anyOffer);

  const auto blueprint = Opened<BlueprintOfferPopup, BlueprintTriggerViewModel>(
      std::make_shared<BlueprintTriggerPopupNavigation>(*anyOffer), "BlueprintOfferPopup");
  ASSERT_NE(blueprint.second, nullptr);
  CloseThrough(*blueprint.second, *blueprint.first);

  // The popups of a result show what their navigation carries; an empty one shows no rows.
  const auto reward = Opened<RewardGachaOfferPopup, RewardGachaOfferViewModel>(
      std::make_shared<RewardGachaOfferNavigation>(), "RewardGachaOfferPopup");
  ASSERT_NE(reward.second, nullptr);
  EXPECT_EQ(reward.second->Items.Count(), 0);
  CloseThrough(*reward.second, *reward.first);
  const auto taken = Opened<RetentionOfferDayTakenPopup, RetentionOfferDayTakenPopupViewModel>(
      std::make_shared<RetentionOfferDayTakenPopupNavigation>(
          RetentionDayRewardViewModel::RewardDayData{}),
      "RetentionOfferDayTakenPopup");
  ASSERT_NE(taken.second, nullptr);
  CloseThrough(*taken.second, *taken.first);
}

}  // namespace
}  // namespace game::test
