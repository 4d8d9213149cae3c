/*
 * Refresh turns the model into a SessionStatus and fills the screen from it: either the cards of
 * the current chest, or a countdown whose expiry marks the screen dirty and so leads to the next
 * refresh. A chest arrives through a rewarded video or the free opening; both run a command, and
 * the model's change events bring the result back here. Picking a card moves the status from
 * CanSelect to CanClaim, and claiming sends the card's index. The flag _playOpenAnimation links
 * these steps: it is raised when a chest is expected and lowered by a pick or by disabling the
 * screen.
 */
#include "game/view_models/modules/session_chest/session_chest_view_model.h"

#include <vector>

#include "base/date_time.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

// Null both without a user and without a chests wrapper, so a non-null result also proves that
// model.User() may be called.
const ISpSessionChestsWrapperReadonly* ChestsOf(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().SessionChests() : nullptr;
}

}  // namespace

bool SessionChestViewModel::HeroHasFreeChest(const IGameplayModelReadonly& model) const {
  const IEffectsWrapperReadonly* effects = model.HasUser() ? model.User().Effects() : nullptr;
  return effects && effects->Have(EffectTypeId::FreeSessionChest);
}

// The checks run by priority: an existing chest comes before any waiting, and the daily limit
// before the period. Needs a model with a user, because the time is read from User() even when
// there is no chests wrapper; callers check HasUser first.
SessionStatus SessionChestViewModel::Status(const IGameplayModelReadonly& model) const {
  const ISpSessionChestsWrapperReadonly* chests = ChestsOf(model);
  if (chests && chests->Exists()) {
    return IsPicked() ? SessionStatus::CanClaim : SessionStatus::CanSelect;
  }
  if (chests && chests->IsDailyLimitReached()) return SessionStatus::WaitForNextDay;
  const auto data = _static->Data();
  const base::TimeSpan period =
      data && data->SessionChests ? data->SessionChests->Period : base::TimeSpan();
  const base::DateTime now = model.User().Normalization()->Time();
  // With a period of 4 hours and a last chest at 10:00, 13:00 still waits, while at exactly 14:00
  // the comparison fails and the wait is over. Without static data the period is zero.
  if (const auto given = chests ? chests->LastGivenTime() : std::nullopt;
      given && *given + period > now) {
    return SessionStatus::WaitForNext;
  }
  return HeroHasFreeChest(model) ? SessionStatus::CanOpenFreeChest : SessionStatus::CanWatch;
}

double SessionChestViewModel::SecondsToNextChest(const IGameplayModelReadonly& model) const {
  const ISpSessionChestsWrapperReadonly* chests = ChestsOf(model);
  if (!chests || chests->Exists()) return 0;
  const auto given = chests->LastGivenTime();
  if (!given) return 0;
  const base::DateTime now = model.User().Normalization()->Time();
  if (chests->IsDailyLimitReached()) {
    // Adding a day and cutting to the date gives the next midnight: at 22:30 the result is 5400
    // seconds.
    return ((now + base::TimeSpan::FromDays(1)).Date() - now).TotalSeconds();
  }
  const auto data = _static->Data();
  const base::TimeSpan period =
      data && data->SessionChests ? data->SessionChests->Period : base::TimeSpan();
  // Not clamped at zero: once the period has passed the result is negative.
  return (*given + period - now).TotalSeconds();
}

void SessionChestViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  auto weak = WeakFrom(this);
  // Ads belongs to this object, so its callbacks hold a weak reference; a strong one could keep
  // the screen alive through its own member.
  Ads->OnClose([weak] {
    if (auto self = weak.lock()) self->OnAdClosed();
  });
  Ads->OnRewarded([weak] {
    if (auto self = weak.lock()) self->OnRewarded();
  });
  if (!Ads->IsAdVideoLoaded()) Ads->TryRequestRewardVideo();
}

void SessionChestViewModel::OnDisabled() {
  _playOpenAnimation = false;
  // Ends the expiry handler, so a countdown running out on a disabled screen no longer marks it
  // dirty.
  _nextSessionExpired.Reset();
  RootGameplayRefreshableViewModel::OnDisabled();
}

void SessionChestViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (const ISpSessionChestsWrapperReadonly* chests = ChestsOf(model)) {
    subscriber.Enable(chests->OnChanged);
  }
  if (const IEffectsWrapperReadonly* effects = model.HasUser() ? model.User().Effects() : nullptr) {
    subscriber.Enable(effects->OnChanged());
  }
}

void SessionChestViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const SessionStatus status = Status(model);
  // Kept for OnOpenFreeClick, which has no model guard of its own to work out the status.
  _lastKnownStatus = status;
  if (status == SessionStatus::CanWatch && !Ads->IsAdVideoLoaded()) Ads->TryRequestRewardVideo();
  NeedToWatchAds.Set(!HeroHasFreeChest(model));

  std::vector<RewardSimpleItemData> possible;
  const auto data = _static->Data();
  if (data && data->SessionChests && data->SessionChests->PossibleRewards) {
    for (const BankItemTypeId id : *data->SessionChests->PossibleRewards) {
      // Possible rewards show the kind of item alone, hence no chest type and a count of 0.
      possible.push_back(RewardSimpleItemData{id, std::nullopt, 0});
    }
  }
  core::CollectionSetterExtensions::Set(PossibleItems, possible);
  CurrentSessionStatus.Set(static_cast<int32_t>(status));
  const ISpSessionChestsWrapperReadonly* chests = ChestsOf(model);
  const auto current = chests ? chests->Current() : nullptr;
  HasCurrentSessionCards.Set(current != nullptr);
  if (current) {
    std::vector<SessionCardData> cards;
    auto weak = WeakFrom(this);
    if (current->Rewards) {
      int32_t index = 0;
      for (const auto& reward : *current->Rewards) {
        // The index is the reward's position in the chest and becomes the card's Id, which the
        // claim command later sends. Reordering or skipping rewards here would claim a different
        // one.
        cards.push_back(SessionCardData{reward, index++,
                                        [weak](core::ISelectable& item) {
                                          if (auto self = weak.lock()) self->OnSelectReward(item);
                                        },
                                        _playOpenAnimation});
      }
    }
    core::CollectionSetterExtensions::Set(SessionCards, cards);
    // A current chest needs no countdown, so both the handler and the timer end here. Without a
    // chest, SessionCards keeps its old content and HasCurrentSessionCards is what turns false.
    _nextSessionExpired.Reset();
    NextSessionTimer->Stop();
    if (_playOpenAnimation) _sound->PostEvent(SoundEventId::CardFlip, std::nullopt);
    return;
  }
  NextSessionTimer->Start(SecondsToNextChest(model), core::DateFormatSize::Two, std::nullopt);
  // The handler captures a raw this, which relies on the subscription being a member that ends
  // with the object. Assigning replaces the subscription of the previous refresh.
  _nextSessionExpired = NextSessionTimer->TimerExpired.SubscribeScoped([this] { MarkAsDirty(); });
}

void SessionChestViewModel::OnRewarded() {
  std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForSessionChest())->Execute();
}

void SessionChestViewModel::OnAdClosed() {
  {
    // The read guard is limited to this block, which asks for another video if one can still be
    // watched.
    const auto guard = _guard->ReadOrUseCurrent();
    if (guard.Model()->HasUser() && Status(*guard.Model()) == SessionStatus::CanWatch) {
      Ads->TryRequestRewardVideo();
    }
  }
  _playOpenAnimation = true;
}

void SessionChestViewModel::OnOpenFreeClick() {
  // Before the first refresh the optional is empty, which also compares unequal, so the click does
  // nothing.
  if (_lastKnownStatus != SessionStatus::CanOpenFreeChest) return;
  auto weak = WeakFrom(this);
  std::make_shared<GiveNextSessionChestCmd>()
      ->IfOk([weak] {
        if (auto self = weak.lock()) self->_playOpenAnimation = true;
      })
      .Execute();
}

void SessionChestViewModel::OnSelectReward(core::ISelectable& item) {
  // The old pick is cleared before the new one is set, so tapping the same card twice leaves it
  // selected.
  if (IsPicked()) _selectedReward->SetSelected(false);
  auto* card = dynamic_cast<SessionCardViewModel*>(&item);
  // An item that is no session card leaves no pick, and a later claim click then does nothing.
  _selectedReward =
      card ? std::static_pointer_cast<SessionCardViewModel>(card->shared_from_this()) : nullptr;
  item.SetSelected(true);
  // Lowered before the refresh requested below, which would otherwise set the cards up with the
  // opening animation and play the flip sound again.
  _playOpenAnimation = false;
  AvailableToClaim.Set(true);
  MarkAsDirty();
}

void SessionChestViewModel::OnClaimClick() {
  if (!IsPicked() || _claimingReward) return;
  // Blocks a second claim until the command finishes, even if another card is picked meanwhile.
  _claimingReward = true;
  AvailableToClaim.Set(false);
  auto weak = WeakFrom(this);
  std::make_shared<ClaimSessionChestRewardCmd>(_selectedReward->Id())
      ->IfFinished([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->_claimingReward = false;
        self->AvailableToClaim.Set(true);
      })
      .Execute();
  // The command already has the index, so the pick can be dropped; the next claim needs a new
  // pick.
  _selectedReward->SetSelected(false);
  _selectedReward.reset();
}

}  // namespace game
