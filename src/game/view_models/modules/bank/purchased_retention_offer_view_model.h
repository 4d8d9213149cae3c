#pragma once

// A bought retention offer waiting in the bank storage: its row with one cell per day, each cell
// taking its day's reward once the day is open or describing it in a popup before; the first
// closed day after an open one counts down to the next midnight UTC. And the popups of a day not
// yet open and of a day taken.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/localization.h"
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
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/bank/navigation/retention_offer_day_taken_popup_navigation.h"
#include "game/view_models/modules/bank/retention_day_reward_view_model.h"
#include "game/view_models/modules/bank/retention_day_view_model.h"

namespace game {

struct RetentionDayProgressData {
  int64_t PurchasedOfferId = 0;
  int32_t Day = 0;
};

class RetentionDayProgressViewModel final
    : public RootGameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           RetentionDayProgressData> {
 public:
  using SettableData = RetentionDayProgressData;

  static constexpr const char* AvailableInLocalizationKey =
      "l10n:bank-from/retention-offer/prize-available-in#label";

  core::BoolProperty IsTaken;
  core::BoolProperty IsAvailable;
  core::StringProperty AvailableIn;
  std::shared_ptr<RetentionDayViewModel> StaticInfo = std::make_shared<RetentionDayViewModel>();

  VIEW_MODEL(RetentionDayProgressViewModel, RootGameplayRefreshableViewModel, VM_FIELD(IsTaken),
             VM_FIELD(IsAvailable), VM_FIELD(AvailableIn), VM_FIELD(StaticInfo),
             VM_COMMAND(OnClick))

  // Reads the day of the purchased offer; a day or offer gone from the storage shows nothing.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const RetentionDayProgressData& data) override;
  // Takes the open day's reward ("Bank.TakeProgressivePrize"), or describes a closed day in its
  // popup; nothing for a taken or gone day, or while a take runs.
  void OnClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Both set the countdown's text; the day is read again only when the countdown has ended.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The day's state under `guard`; false when the offer or the day has left the storage.
  bool ReadDay(const core::GuardRef<IGameplayModelReadonly>& guard);
  void UpdateCountdown();

  int64_t _purchasedOfferId = 0;
  int32_t _day = 0;
  bool _isProcessing = false;
  bool _subscribedToNormalize = false;
  bool _gone = true;
  std::shared_ptr<ProgressivePrizeStep> _retentionPrizeDay;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class PurchasedRetentionOfferViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           core::ModelRef<PurchasedOffer>> {
 public:
  core::StringProperty Name;
  core::Collection<RetentionDayProgressViewModel> Days;

  VIEW_MODEL(PurchasedRetentionOfferViewModel, core::RootSimpleViewModel, VM_FIELD(Name),
             VM_FIELD(Days))

  // The offer's name and one cell per day of its progress; an offer without a progressive prize
  // or progress logs "Reward info not valid." and keeps what it showed.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const core::ModelRef<PurchasedOffer>& offer) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

// A closed day of a retention offer: "RetentionOfferDayPopup" on the Popups layer.
class RetentionOfferDayPopupNvigation final
    : public core::PopupNavigation<RetentionOfferDayPopupNvigation> {
 public:
  RetentionOfferDayPopupNvigation(int64_t purchasedRetentionOfferId, int32_t day)
      : PopupNavigation("RetentionOfferDayPopup", core::LayerId::Popups),
        PurchasedRetentionOfferId(purchasedRetentionOfferId),
        Day(day) {}

  const int64_t PurchasedRetentionOfferId;
  const int32_t Day;
};

class RetentionOfferDayPopupViewModel final
    : public core::WindowSimpleViewModel<RetentionOfferDayPopupNvigation> {
  using Base = core::WindowSimpleViewModel<RetentionOfferDayPopupNvigation>;

 public:
  std::shared_ptr<RetentionDayViewModel> StaticInfo = std::make_shared<RetentionDayViewModel>();
  core::StringProperty OfferName;
  core::StringProperty OfferDescription;

  VIEW_MODEL(RetentionOfferDayPopupViewModel, Base, VM_FIELD(StaticInfo), VM_FIELD(OfferName),
             VM_FIELD(OfferDescription), VM_COMMAND(OnOk))

  void OnOk() { Close(); }

 protected:
  // Fills the day; a day or offer gone from the storage closes the popup.
  void OnEnabled() override;

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class RetentionOfferDayTakenPopupViewModel final
    : public core::WindowSimpleViewModel<RetentionOfferDayTakenPopupNavigation> {
  using Base = core::WindowSimpleViewModel<RetentionOfferDayTakenPopupNavigation>;

 public:
  std::shared_ptr<RetentionDayRewardViewModel> StaticInfo =
      std::make_shared<RetentionDayRewardViewModel>();

  VIEW_MODEL(RetentionOfferDayTakenPopupViewModel, Base, VM_FIELD(StaticInfo), VM_COMMAND(OnOk))

  void OnOk() { Close(); }

 protected:
  void OnEnabled() override {
    Base::OnEnabled();
    StaticInfo->Set(Navigation()->PrizeDay);
  }
};

}  // namespace game
