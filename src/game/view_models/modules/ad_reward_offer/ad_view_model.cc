#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"

#include <utility>

#include "core/app/services.h"
#include "game/view_models/modules/ad_reward_offer/rewarded_video_watch.h"

namespace game {

AdViewModel::AdViewModel()
    : _ads(core::PullRequired<plugins::IAdsService>().Get()),
      _mainThread(core::PullRequired<core::IMainThreadEvents>().Get()),
      _watchId(base::NextHandlerId()) {}

AdViewModel::~AdViewModel() { RewardedVideoWatch::Closed(_watchId); }

bool AdViewModel::IsAdVideoLoaded() const { return _ads->IsAdVideoLoaded(); }

void AdViewModel::TryRequestRewardVideo() {
  if (!_ads->IsAdVideoLoaded()) _ads->RequestRewardVideo();
}

void AdViewModel::OnRewarded(std::function<void()> callback) { _onRewarded = std::move(callback); }

void AdViewModel::OnClose(std::function<void()> callback) { _onClose = std::move(callback); }

void AdViewModel::OnWatchClick() {
  if (_ads->IsAdVideoLoaded()) RewardedVideoWatch::ShownBy(_watchId);
  _ads->ShowVideoAd();
  IsAdButtonActive.Set(_ads->IsAdVideoLoaded());
}

void AdViewModel::OnEnabled() {
  _loaded = _ads->OnVideoAdLoaded().SubscribeScoped([this] { VideoLoaded(); });
  _rewarded = _ads->OnAdRewarded().SubscribeScoped([this] { Rewarded(); });
  _failed = _ads->OnVideoAdFailedToLoad().SubscribeScoped([this] { VideoFailedToLoad(); });
  _closed = _ads->OnAdClosed().SubscribeScoped([this] { Closed(); });
  IsAdButtonActive.Set(_ads->IsAdVideoLoaded());
}

void AdViewModel::OnDisabled() {
  _loaded.Reset();
  _rewarded.Reset();
  _failed.Reset();
  _closed.Reset();
  _onRewarded = nullptr;
  _onClose = nullptr;
  IsAdButtonActive.Set(false);
}

void AdViewModel::VideoLoaded() { IsAdButtonActive.Set(true); }

void AdViewModel::VideoFailedToLoad() {
  IsAdButtonActive.Set(false);
  // The next frame: a service that reports a failure from inside its own request would
  // otherwise be asked again without end.
  std::weak_ptr<ViewModel> weak = weak_from_this();
  _mainThread->Enqueue("AdViewModel.VideoFailedToLoad", [weak] {
    const auto self = std::static_pointer_cast<AdViewModel>(weak.lock());
    if (!self || !self->Enabled()) return;
    self->_ads->RequestRewardVideo();
    self->IsAdButtonActive.Set(self->_ads->IsAdVideoLoaded());
  });
}

// The callbacks run from copies, and the button is kept alive while they run: a callback may
// close its owner's window, which disables (drops the callbacks) or releases the button.

void AdViewModel::Rewarded() {
  const auto keep = weak_from_this().lock();
  if (RewardedVideoWatch::TakeReward(_watchId) && _onRewarded) {
    const auto callback = _onRewarded;
    callback();
  }
  IsAdButtonActive.Set(_ads->IsAdVideoLoaded());
}

void AdViewModel::Closed() {
  const auto keep = weak_from_this().lock();
  RewardedVideoWatch::Closed(_watchId);
  IsAdButtonActive.Set(_ads->IsAdVideoLoaded());
  if (_onClose) {
    const auto callback = _onClose;
    callback();
  }
}

}  // namespace game
