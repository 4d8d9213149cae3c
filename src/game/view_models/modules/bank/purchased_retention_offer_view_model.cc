/*
 * Shows a bought retention offer as a row of day cells and lets the player take an open day or
 * look at a closed one. The row's Set turns the progress steps into pairs of offer id and day, and
 * each cell looks the offer up again by them whenever it reads its day. ReadDay decides what the
 * cell shows and whether it counts down; UpdateCountdown then applies that choice to the
 * subscription, so the two run in that order. A click leads to the take command or to the day
 * popup.
 */
#include "game/view_models/modules/bank/purchased_retention_offer_view_model.h"

#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RetentionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PurchasedRetentionOfferViewModel");
  return log;
}

std::shared_ptr<PurchasedOffer> StoredOffer(const IGameplayModelReadonly& model, int64_t id) {
  const auto* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
  return bank != nullptr ? bank->PurchasedOffer(id) : nullptr;
}

// The day's prize of the offer's progressive reward; null when it has none.
std::shared_ptr<ProgressivePrizeStep> PrizeDay(const PurchasedOffer& offer, int32_t day) {
  if (!offer.RewardInfo || !offer.RewardInfo->Progressive ||
      !offer.RewardInfo->Progressive->Steps) {
    return nullptr;
  }
  std::shared_ptr<ProgressivePrizeStep> step;
  offer.RewardInfo->Progressive->Steps->TryGetValue(day, step);
  return step;
}

// The day's progress; null when it has none.
std::shared_ptr<OfferProgressStep> ProgressDay(const PurchasedOffer& offer, int32_t day) {
  if (!offer.Progress || !offer.Progress->Steps) return nullptr;
  std::shared_ptr<OfferProgressStep> step;
  offer.Progress->Steps->TryGetValue(day, step);
  return step;
}

}  // namespace

void RetentionDayProgressViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                        const RetentionDayProgressData& data) {
  // A cell given another day drops the take of the one before.
  if (data.PurchasedOfferId != _purchasedOfferId || data.Day != _day) _isProcessing = false;
  _purchasedOfferId = data.PurchasedOfferId;
  _day = data.Day;
  ReadDay(guard);
  // A cell set while disabled only keeps the flag; OnEnabled applies it later.
  if (Enabled()) UpdateCountdown();
}

bool RetentionDayProgressViewModel::ReadDay(const core::GuardRef<IGameplayModelReadonly>& guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto offer = StoredOffer(model, _purchasedOfferId);
  _retentionPrizeDay = offer ? PrizeDay(*offer, _day) : nullptr;
  const auto progress = offer ? ProgressDay(*offer, _day) : nullptr;
  // A day needs both its prize and its progress; with either one absent the cell is inert, as
  // OnClick returns at once on this flag.
  _gone = !_retentionPrizeDay || !progress;
  if (_gone) {
    // The offer or the day has left the storage: nothing to show or to take.
    IsAvailable.Set(false);
    IsTaken.Set(false);
    _subscribedToNormalize = false;
    return false;
  }
  StaticInfo->Set(*_retentionPrizeDay);
  const bool available = progress->IsAvailable(model);
  IsAvailable.Set(available);
  IsTaken.Set(progress->IsTaken);
  const auto before = ProgressDay(*offer, _day - 1);
  // Only a closed day right after an open one counts down. With day 1 open and days 2 and 3
  // closed, day 2 does and day 3 does not, since its predecessor is closed; a day without a
  // predecessor in the progress never does.
  _subscribedToNormalize = !available && before && before->IsAvailable(model);
  return true;
}

void RetentionDayProgressViewModel::UpdateCountdown() {
  if (_subscribedToNormalize) {
    Subscriber.EnableOnNormalized();
  } else {
    Subscriber.DisableOnNormalized();
    AvailableIn.Set(std::string());
  }
}

void RetentionDayProgressViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                              core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* bank = model.User().BankStorage()) subscriber.Enable(bank->OnChanged);
}

void RetentionDayProgressViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RefreshOnNormalized(guard);
}

void RetentionDayProgressViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_subscribedToNormalize) return;
  const base::DateTime now = _time->UtcNow();
  // Time left until the next midnight UTC: at 22:30:00 this is 5400. Less than one second counts
  // as over.
  const double seconds = ((now.Date() + base::TimeSpan::FromDays(1)) - now).TotalSeconds();
  if (seconds >= 1) {
    AvailableIn.Set(_localization->LocalizeFormat(
        AvailableInLocalizationKey,
        _localization->LocalizeTime(seconds, core::DateFormatSize::Two, true)));
    return;
  }
  AvailableIn.Set(std::string());
  // The countdown is over: the day may be open now.
  ReadDay(guard);
  // ReadDay may have changed the flag; without this call an opened day would keep its normalized
  // subscription.
  UpdateCountdown();
}

void RetentionDayProgressViewModel::OnClick() {
  if (_gone || IsTaken.Value() || _isProcessing) return;
  if (!IsAvailable.Value()) {
    std::make_shared<RetentionOfferDayPopupNvigation>(_purchasedOfferId, _day)->Open();
    return;
  }
  auto cmd = std::make_shared<TakeProgressivePrizeCmd>(_purchasedOfferId, _day);
  // The cell may be destroyed or given another day before the command finishes. If day 2 is being
  // taken and the cell now holds day 3, the comparison fails and the flag, which by then belongs
  // to day 3, stays as it is.
  cmd->IfFinished([weak = WeakFrom(this), id = _purchasedOfferId, day = _day] {
    auto self = weak.lock();
    if (self && self->_purchasedOfferId == id && self->_day == day) self->_isProcessing = false;
  });
  // Raised before Execute: a command that finished inside the call would otherwise have its reset
  // overwritten, and the cell would go on ignoring clicks.
  _isProcessing = true;
  cmd->Execute();
}

void RetentionDayProgressViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  UpdateCountdown();
}

void RetentionDayProgressViewModel::OnDisabled() {
  // _subscribedToNormalize is left as it was, so OnEnabled can resume the countdown.
  Subscriber.DisableOnNormalized();
  RootGameplayRefreshableViewModel::OnDisabled();
}

void PurchasedRetentionOfferViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                           const core::ModelRef<PurchasedOffer>& ref) {
  const auto& offer = ref.Get(guard);
  if (!offer || !offer->RewardInfo || !offer->RewardInfo->Progressive || !offer->Progress ||
      !offer->Progress->Steps) {
    RetentionLog().Error("Reward info not valid.");
    return;
  }
  const auto type = offer->Type(*_staticData);
  if (!type) {
    // An unknown type costs only the name; the day cells are still built, as they come from the
    // progress.
    RetentionLog().Warn(
        base::Format("Unknown purchased offer type {0}", static_cast<int32_t>(offer->TypeId)));
  }
  Name.SetLocalizedValue(type && type->VisibleInfo ? LocalizedText::ToText(type->VisibleInfo->Name)
                                                   : std::nullopt);
  std::vector<RetentionDayProgressData> days;
  for (const auto& [key, step] : *offer->Progress->Steps) {
    // The cell later uses Index as the key for both the prize and the progress, so it has to match
    // the key the step is stored under. Null steps get no cell.
    if (step) days.push_back({offer->Id, step->Index});
  }
  core::CollectionSetterExtensions::Set(Days, guard, days);
}

void RetentionOfferDayPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  const auto guard = _models->ReadOrUseCurrent();
  const auto offer = StoredOffer(*guard.Model(), navigation->PurchasedRetentionOfferId);
  const auto day = offer ? PrizeDay(*offer, navigation->Day) : nullptr;
  if (!day) {
    // The offer or its day has left the storage since the cell was tapped.
    navigation->Close();
    return;
  }
  StaticInfo->Set(*day);
  const auto type = offer->Type(*_staticData);
  // Borrowed from type, which has to outlive both uses below.
  const OfferVisibleInfo* visible = type && type->VisibleInfo ? type->VisibleInfo.get() : nullptr;
  OfferName.SetLocalizedValue(visible ? LocalizedText::ToText(visible->Name) : std::nullopt);
  OfferDescription.SetLocalizedValue(visible ? LocalizedText::ToText(visible->Description)
                                             : std::nullopt);
}

}  // namespace game
