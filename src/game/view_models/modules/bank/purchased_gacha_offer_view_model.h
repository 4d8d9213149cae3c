#pragma once

// A bought gacha offer waiting in the bank storage: its row (name, and in the detailed view of
// its popup the description and the possible rewards), the command that opens it and the popup
// that shows what it can give; and the popup that shows what an opened gacha gave.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model_ref.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/bank/navigation/reward_gacha_offer_navigation.h"

namespace game {

struct PurchasedGachaOfferData;

class PurchasedGachaOfferViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           PurchasedGachaOfferData> {
 public:
  using SettableData = PurchasedGachaOfferData;

  // The most rows the detailed view shows in a scroll list.
  static constexpr int32_t MaxItemToShowScroll = 110;

  core::StringProperty Name;
  core::StringProperty Description;
  core::IntProperty GachaType;  // an OfferRewardType
  core::BoolProperty IsOpened;
  core::BoolProperty ShowItemsScroll;
  core::Collection<BankItemViewModel> Items;

  VIEW_MODEL(PurchasedGachaOfferViewModel, core::RootSimpleViewModel, VM_FIELD(Name),
             VM_FIELD(Description), VM_FIELD(GachaType), VM_FIELD(IsOpened),
             VM_FIELD(ShowItemsScroll), VM_FIELD(Items), VM_COMMAND(OpenPopup), VM_COMMAND(Open))

  // Fills the row from the purchased offer under `guard`; an offer without a gacha or guaranteed
  // reward logs "Reward info not valid." and changes nothing.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const PurchasedGachaOfferData& data) override;
  // Shows the offer's possible rewards in a popup.
  void OpenPopup();
  // Opens the purchased offer ("OpenPurchasedOffer"); nothing while an opening runs or once the
  // offer has left the bank storage.
  void Open();

 protected:
  void OnEnabled() override;

 private:
  core::ModelRef<PurchasedOffer> _purchasedOfferRef;
  std::shared_ptr<const OfferType> _offerType;
  int64_t _purchasedOfferId = 0;
  bool _isDetailedView = false;
  std::function<void()> _onPurchaseOpened;
  bool _openInProgress = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

// A purchased gacha offer's row data (PurchasedGachaOfferViewModel::SettableData).
struct PurchasedGachaOfferData {
  core::ModelRef<game::PurchasedOffer> PurchasedOffer;
  bool IsDetailedView = false;             // false in the storage list
  std::function<void()> OnPurchaseOpened;  // after a successful opening; none in the list
};

// The possible rewards of a purchased gacha offer: "PurchasedGachaOfferPopup" on the Popups layer.
class PurchasedGachaOfferPopupNavigation final
    : public core::PopupNavigation<PurchasedGachaOfferPopupNavigation> {
 public:
  explicit PurchasedGachaOfferPopupNavigation(core::ModelRef<PurchasedOffer> offer)
      : PopupNavigation("PurchasedGachaOfferPopup", core::LayerId::Popups),
        PurchasedOfferRef(std::move(offer)) {}

  core::ModelRef<PurchasedOffer> PurchasedOfferRef;
};

// The popup's offer in the detailed view; its Open closes the popup once the offer is opened.
class PurchasedGachaOfferPopupViewModel final
    : public core::WindowSimpleViewModel<PurchasedGachaOfferPopupNavigation> {
  using Base = core::WindowSimpleViewModel<PurchasedGachaOfferPopupNavigation>;

 public:
  std::shared_ptr<PurchasedGachaOfferViewModel> Offer =
      std::make_shared<PurchasedGachaOfferViewModel>();

  VIEW_MODEL(PurchasedGachaOfferPopupViewModel, Base, VM_FIELD(Offer))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

// What an opened gacha gave, newly learnt blueprints marked.
class RewardGachaOfferViewModel final
    : public core::WindowSimpleViewModel<RewardGachaOfferNavigation> {
  using Base = core::WindowSimpleViewModel<RewardGachaOfferNavigation>;

 public:
  core::Collection<BankItemViewModel> Items;

  VIEW_MODEL(RewardGachaOfferViewModel, Base, VM_FIELD(Items))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
