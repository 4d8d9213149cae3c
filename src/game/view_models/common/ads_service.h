#pragma once

// Rewarded videos of the ad network through the mobile-ads SDK: at most one load request every
// Delay seconds of frame time (one more request waits for the delay's end, any further one is
// dropped), the AI paused and the sound muted while a video plays, and the SDK's answers moved to
// the main thread for the event subscribers.
//
// Ownership: the plugin component makes it once with its SDK; the application re-injects it at
// every start. Threads: the SDK answers on a thread of its own. Its handlers write only the loaded
// flag there; what touches the AI, the sound or the subscribers runs as one main-thread step per
// answer, in arrival order, and an event reaches those subscribed when the step runs. The
// interface's other operations and Loop are for the main thread.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/app_contracts.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/sound/sound_service.h"
#include "game/view_models/common/ai_service.h"
#include "platform/ads/mobile_ads_sdk.h"
#include "plugins/ads/ads_service.h"

namespace game {

class AdsService final : public core::Service, public core::ILoopable, public plugins::IAdsService {
 public:
  // The ad network account's identifiers.
  static constexpr std::string_view kApplicationId = "house-ads-application";
  static constexpr std::string_view kRewardedVideoUnitId = "house-ads-rewarded-video";
  // Seconds of frame time between two load requests.
  static constexpr float Delay = 3.0f;

  // The SDK must not be empty; the test device id is kept in upper case.
  AdsService(std::shared_ptr<platform::ads::IMobileAdsSdk> sdk, std::string_view testDeviceId);
  ~AdsService() override;

  AdEvent& OnAdClosed() override { return _onAdClosed; }
  AdEvent& OnAdRewarded() override { return _onAdRewarded; }
  AdEvent& OnVideoAdLoaded() override { return _onVideoAdLoaded; }
  AdEvent& OnVideoAdFailedToLoad() override { return _onVideoAdFailedToLoad; }
  bool EnableTestAds() const override { return _enableTestAds; }
  void SetEnableTestAds(bool value) override { _enableTestAds = value; }
  bool IsAdVideoLoaded() const override { return _isAdVideoLoaded.load(); }
  void RequestRewardVideo() override;
  void ShowVideoAd() override;
  void ShowTestSuite() override;
  void SetDeviceTestId(std::string_view id) override { _testDeviceId = std::string(id); }
  void SetUserId(std::string_view id) override;

  void Loop(float deltaTime) override;

  const std::string& TestDeviceId() const { return _testDeviceId; }

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  void OnResume() override;
  base::Task OnUninitialize() override;

 private:
  class Listener;

  // The SDK's answers, on its thread.
  void HandleLoaded();
  void HandleFailedToLoad(std::string_view message);
  void HandleOpened();
  void HandleStarted();
  void HandleRewarded(const platform::ads::Reward& reward);
  void HandleClosed();
  void HandleLeftApplication();

  // The SDK's is-loaded answer. Any thread.
  bool SdkIsLoaded() const;
  // Main-thread steps of the opening and closed answers.
  void PauseForVideo();
  void RestoreAfterVideo();
  void SetAiPaused(bool paused);
  // Posts a step that raises the event, when it has subscribers now.
  void Notify(AdEvent AdsService::*event, std::string_view tag);
  void Post(std::string_view tag, core::IMainThreadEvents::Action action);

  const std::shared_ptr<platform::ads::IMobileAdsSdk> _sdk;
  AdEvent _onAdClosed;
  AdEvent _onAdRewarded;
  AdEvent _onVideoAdLoaded;
  AdEvent _onVideoAdFailedToLoad;
  bool _enableTestAds = false;
  std::atomic<bool> _isAdVideoLoaded{false};
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  // Optional until the AI's service is registered: the videos then leave the AI alone.
  core::Dep<IAiService> _ai;
  core::Dep<ISoundService> _sound;
  std::shared_ptr<platform::ads::IRewardedVideo> _rewardBasedVideo;
  std::shared_ptr<Listener> _listener;
  std::string _testDeviceId;
  bool _aiPreviousState = false;  // main thread
  bool _needDelayBeforeNextRequest = false;
  float _timeLeft = Delay;
  bool _delayedLoad = false;  // one request waits for the delay's end
};

}  // namespace game
