#pragma once

// The window of the four offer popups (guaranteed, gacha, retention, single gacha), one
// instantiation per navigation: the offer its navigation names, refreshed when the popup is
// enabled and at each change of the player's offers. A purchase from a price button closes the
// popup (the price button's part).

#include <memory>
#include <type_traits>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/bank/detailed_offer_view_model.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"

namespace game {

template <class TNavigation>
class OfferPopupViewModel final : public WindowGameplayRefreshableViewModel<TNavigation> {
  static_assert(std::is_base_of_v<OfferPopupNavigation<TNavigation>, TNavigation>,
                "an offer popup opens with an offer popup's navigation");
  using Base = WindowGameplayRefreshableViewModel<TNavigation>;

 public:
  std::shared_ptr<DetailedOfferViewModel> Offer = std::make_shared<DetailedOfferViewModel>();

  VIEW_MODEL(OfferPopupViewModel, Base, VM_FIELD(Offer))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override {
    Base::Subscribe(subscriber, guard);
    const IGameplayModelReadonly& model = *guard.Model();
    if (!model.HasUser()) return;
    if (const SpOffersWrapper* offers = model.User().Offers()) subscriber.Enable(offers->OnChanged);
  }
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    const std::shared_ptr<TNavigation>& navigation = this->Navigation();
    if (!navigation) return;
    Offer->Set(guard, {navigation->Offer, navigation, navigation->Tab, navigation->Reason});
  }
};

}  // namespace game
