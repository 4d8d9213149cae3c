#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"

namespace game {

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
  _onRewarded = nullptr;
  _onClose = nullptr;
  _isWatching = false;
  IsAdButtonActive.Set(false);
}

}  // namespace game
