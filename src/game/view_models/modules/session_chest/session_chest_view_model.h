#pragma once

// The session chest screen: the chest's possible rewards, the cards of the current chest, the
// countdown to the next chest, and the roads to a chest (a watched video, or the free opening
// while the hero holds the free-session-chest effect), the pick of a card and its claim. The
// chest, its timing and its commands are the model's.
//
// One claim at a time; the countdown's expiry handler is one scoped subscription, replaced at
// each refresh and dropped when the screen is disabled.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/reward_simple_item_view_model.h"
#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"
#include "game/view_models/modules/session_chest/session_card_view_model.h"

namespace game {

enum class SessionStatus : int32_t {
  WaitForNext = 0,
  CanWatch = 1,
  CanSelect = 2,
  CanClaim = 3,
  WaitForNextDay = 4,
  CanOpenFreeChest = 5,
};

class SessionChestViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<RewardSimpleItemViewModel> PossibleItems;
  core::Collection<SessionCardViewModel> SessionCards;
  std::shared_ptr<CountdownTimerViewModel> NextSessionTimer =
      std::make_shared<CountdownTimerViewModel>();
  core::BoolProperty HasCurrentSessionCards;
  core::IntProperty CurrentSessionStatus;
  core::BoolProperty NeedToWatchAds;
  core::BoolProperty AvailableToClaim;
  std::shared_ptr<AdViewModel> Ads = std::make_shared<AdViewModel>();

  VIEW_MODEL(SessionChestViewModel, RootGameplayRefreshableViewModel, VM_FIELD(PossibleItems),
             VM_FIELD(SessionCards), VM_FIELD(NextSessionTimer), VM_FIELD(HasCurrentSessionCards),
             VM_FIELD(CurrentSessionStatus), VM_FIELD(NeedToWatchAds), VM_FIELD(AvailableToClaim),
             VM_FIELD(Ads), VM_COMMAND(OnClaimClick), VM_COMMAND(OnOpenFreeClick))

  SessionChestViewModel() = default;

  void OnClaimClick();
  void OnOpenFreeClick();
  void OnAdClosed();
  // A card's pick.
  void OnSelectReward(core::ISelectable& item);

  // The screen's state over the model at the player's normalization time.
  SessionStatus Status(const IGameplayModelReadonly& model) const;
  // Seconds to the next chest: to the next day's start after the daily maximum, else to the end
  // of the period after the last chest; 0 with a current chest or before the first.
  double SecondsToNextChest(const IGameplayModelReadonly& model) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void OnRewarded();
  bool HeroHasFreeChest(const IGameplayModelReadonly& model) const;
  bool IsPicked() const { return _selectedReward && _selectedReward->Selected(); }

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guard =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  std::shared_ptr<SessionCardViewModel> _selectedReward;  // the card picked, a card of SessionCards
  std::optional<SessionStatus> _lastKnownStatus;
  bool _playOpenAnimation = false;
  bool _claimingReward = false;
  base::EventSubscription<> _nextSessionExpired;
};

}  // namespace game
