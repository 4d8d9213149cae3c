#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"

namespace game {

bool AdViewModel::IsAdVideoLoaded() const {
  auto ads = _ads.Get();
  return ads && ads->IsAdVideoLoaded();
}

void AdViewModel::TryRequestRewardVideo() {
  auto ads = _ads.Get();
  if (ads && !ads->IsAdVideoLoaded()) ads->RequestRewardVideo();
}

void AdViewModel::ShowVideoAd() {
  if (auto ads = _ads.Get()) ads->ShowVideoAd();
}

void AdViewModel::OnEnabled() {
  if (auto ads = _ads.Get()) {
    _loadedSubscription = ads->OnVideoAdLoaded().SubscribeScoped([this] { OnVideoLoaded(); });
    _rewardedSubscription = ads->OnAdRewarded().SubscribeScoped([this] { OnVideoRewarded(); });
    _failedSubscription =
        ads->OnVideoAdFailedToLoad().SubscribeScoped([this] { OnVideoFailedToLoad(); });
    _closedSubscription = ads->OnAdClosed().SubscribeScoped([this] { OnVideoClosed(); });
  }
  IsAdButtonActive.Set(IsAdVideoLoaded());
}

void AdViewModel::OnVideoLoaded() { IsAdButtonActive.Set(true); }

void AdViewModel::OnVideoFailedToLoad() {
  IsAdButtonActive.Set(false);
  if (auto ads = _ads.Get()) ads->RequestRewardVideo();
  IsAdButtonActive.Set(IsAdVideoLoaded());
}

void AdViewModel::OnWatchClick() {
  _isWatching = true;
  ShowVideoAd();
  IsAdButtonActive.Set(IsAdVideoLoaded());
}

void AdViewModel::OnVideoRewarded() {
  const bool own = _isWatching;
  _isWatching = false;
  if (own && _onRewarded) {
    // The callback may replace the callbacks; run a copy.
    const Callback callback = _onRewarded;
    callback();
  }
  IsAdButtonActive.Set(IsAdVideoLoaded());
}

void AdViewModel::OnVideoClosed() {
  _isWatching = false;
  IsAdButtonActive.Set(IsAdVideoLoaded());
  if (_onClose) {
    const Callback callback = _onClose;
    callback();
  }
}

void AdViewModel::OnDisabled() {
  _loadedSubscription.Reset();
  _rewardedSubscription.Reset();
  _failedSubscription.Reset();
  _closedSubscription.Reset();
  _onRewarded = nullptr;
  _onClose = nullptr;
  _isWatching = false;
  IsAdButtonActive.Set(false);
}

}  // namespace game
