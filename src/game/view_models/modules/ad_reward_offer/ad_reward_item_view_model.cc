/*
 * Turns a pending ad reward into an offer and claims it once its video is watched. Set picks the
 * reward and keeps its id; enabling subscribes to the ads service and requests a video; a click
 * registers _watchId for the video, and the rewarded event then sends the claim for the kept id.
 * Both the service's events and the claim's progress write RewardCurrentState, so the order in
 * which they arrive matters.
 */
#include "game/view_models/modules/ad_reward_offer/ad_reward_item_view_model.h"

#include <string>

#include "core/app/services.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/ad_reward_offer/rewarded_video_watch.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AdRewardItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AdRewardItemViewModel");
  return log;
}

}  // namespace

AdRewardItemViewModel::AdRewardItemViewModel()
    : _ads(core::PullRequired<plugins::IAdsService>().Get()),
      _guard(core::PullRequired<core::IGuardService<IGameplayModelReadonly>>().Get()),
      _mainThread(core::PullRequired<core::IMainThreadEvents>().Get()),
      _watchId(base::NextHandlerId()) {}

// Disabling drops the event subscriptions, so an ad closed after that does not reach Closed(); the
// id is reported here as well.
AdRewardItemViewModel::~AdRewardItemViewModel() { RewardedVideoWatch::Closed(_watchId); }

void AdRewardItemViewModel::Set(AdsRewardTypeId type) {
  const auto guard = _guard->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* ads = model.HasUser() ? model.User().Ads() : nullptr;
  const auto reward = ads ? ads->Reward(type) : nullptr;
  const bool shown =
      reward && reward->Prize && reward->Prize->Items && !reward->Prize->Items->empty();
  if (reward && !shown) {
    AdRewardItemLog().Debug("Pending ad reward " + std::to_string(reward->Id) +
                            " has no good to show yet: not offered");
  }
  ShowAdReward.Set(shown);
  if (!shown) return;
  _rewardId = reward->Id;
  // Only the first entry of the prize's items is displayed; the non-empty check above is what
  // makes begin() valid to read.
  const auto& first = *reward->Prize->Items->begin();
  BankItemViewModelSettableData item;
  item.BankItemTypeId = first.first;
  item.Count = first.second;
  Item->Set(item);
}

void AdRewardItemViewModel::OnWatchClick() {
  // Registered before the ad is shown, so that a reward event raised from within ShowVideoAd
  // already finds the id.
  if (_ads->IsAdVideoLoaded()) RewardedVideoWatch::ShownBy(_watchId);
  _ads->ShowVideoAd();
}

void AdRewardItemViewModel::OnEnabled() {
  _failed = _ads->OnVideoAdFailedToLoad().SubscribeScoped([this] {
    // The next frame: never a new request inside the service's own event.
    std::weak_ptr<ViewModel> weak = weak_from_this();
    _mainThread->Enqueue("AdRewardItemViewModel.VideoFailedToLoad", [weak] {
      const auto self = std::static_pointer_cast<AdRewardItemViewModel>(weak.lock());
      if (self && self->Enabled()) self->Request();
    });
  });
  _loaded = _ads->OnVideoAdLoaded().SubscribeScoped([this] { RewardCurrentState.Set(VideoReady); });
  _rewarded = _ads->OnAdRewarded().SubscribeScoped([this] { Rewarded(); });
  _closed = _ads->OnAdClosed().SubscribeScoped([this] { Closed(); });
  // Comes last, so a load or failure reported from inside the request already has its subscriber.
  Request();
}

void AdRewardItemViewModel::OnDisabled() {
  _failed.Reset();
  _loaded.Reset();
  _rewarded.Reset();
  _closed.Reset();
}

void AdRewardItemViewModel::Request() {
  if (!_ads->IsAdVideoLoaded()) _ads->RequestRewardVideo();
  // The flag is read again in case the request made a video available at once.
  RewardCurrentState.Set(_ads->IsAdVideoLoaded() ? VideoReady : NoVideo);
}

void AdRewardItemViewModel::Rewarded() {
  if (!RewardedVideoWatch::TakeReward(_watchId)) return;
  if (!_rewardId) {
    AdRewardItemLog().Debug("A watched video without a pending reward: nothing claimed");
    return;
  }
  std::weak_ptr<ViewModel> weak = weak_from_this();
  const auto self = [weak] { return std::static_pointer_cast<AdRewardItemViewModel>(weak.lock()); };
  std::make_shared<ProcessRewardedVideoUntrustedCmd>(AdsRequest::ForReward(*_rewardId))
      ->IfStarting([self] {
        if (const auto item = self()) item->RewardCurrentState.Set(Claiming);
      })
      .IfError([self] {
        const auto item = self();
        if (!item) return;
        // Leaves Claiming even when disabled, since Closed() requests nothing in that state.
        // Success has no handler here: the state stays Claiming.
        item->RewardCurrentState.Set(NoVideo);
        if (item->Enabled()) item->Request();
      })
      .Execute();
}

void AdRewardItemViewModel::Closed() {
  RewardedVideoWatch::Closed(_watchId);
  // Request would replace 2 with 0 or 1, and so offer a video while the claim is running or after
  // it succeeded.
  if (RewardCurrentState.Value() != Claiming) Request();
}

}  // namespace game
