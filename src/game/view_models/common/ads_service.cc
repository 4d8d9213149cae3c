/*
 * Loads and shows rewarded video ads through the SDK and passes the SDK's answers on to the game.
 * A listener holding a weak reference receives the answers; its handlers update the loaded flag at
 * once and post pausing, restoring and event raising through the main thread events. Loop must be
 * called regularly, as it runs down the delay that spaces out load requests. OnInitialize attaches
 * the listener, and OnUninitialize detaches it and resets the delay.
 */
#include "game/view_models/common/ads_service.h"

#include <cctype>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AdsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AdsService");
  return log;
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

// The seven handlers attached to the SDK's rewarded video. Detached, it passes nothing on, also
// an answer the SDK had already under way.
class AdsService::Listener final : public platform::ads::IRewardedVideoListener {
 public:
  explicit Listener(std::weak_ptr<AdsService> service) : _service(std::move(service)) {}

  void Detach() { _attached.store(false); }

  void OnLoaded() override {
    if (auto service = Service()) service->HandleLoaded();
  }
  void OnFailedToLoad(std::string_view message) override {
    if (auto service = Service()) service->HandleFailedToLoad(message);
  }
  void OnOpening() override {
    if (auto service = Service()) service->HandleOpened();
  }
  void OnStarted() override {
    if (auto service = Service()) service->HandleStarted();
  }
  void OnRewarded(const platform::ads::Reward& reward) override {
    if (auto service = Service()) service->HandleRewarded(reward);
  }
  void OnClosed() override {
    if (auto service = Service()) service->HandleClosed();
  }
  void OnLeftApplication() override {
    if (auto service = Service()) service->HandleLeftApplication();
  }

 private:
  std::shared_ptr<AdsService> Service() const {
    // The returned pointer keeps the service alive for the length of one handler; null means
    // detached or already destroyed, and the answer is dropped.
    return _attached.load() ? _service.lock() : nullptr;
  }

  // Weak, because the service owns the listener and a strong reference back would keep both alive
  // for good.
  const std::weak_ptr<AdsService> _service;
  std::atomic<bool> _attached{true};
};

AdsService::AdsService(std::shared_ptr<platform::ads::IMobileAdsSdk> sdk,
                       std::string_view testDeviceId)
    : _sdk(std::move(sdk)), _testDeviceId(ToUpperAscii(testDeviceId)) {
  // Tests the member, since the parameter was emptied by the move.
  if (!_sdk) throw base::ArgumentNullException("sdk");
}

AdsService::~AdsService() {
  if (_listener) _listener->Detach();
}

void AdsService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  // The AI service is optional, so SetAiPaused copes with its absence.
  services.Pull(_ai);
  services.PullRequired(_sound);
}

base::Task AdsService::OnInitialize() {
  _sdk->Initialize(kApplicationId);
  _rewardBasedVideo = _sdk->RewardBasedVideo();
  // shared_from_this needs an owning shared_ptr, which does not exist yet in the constructor, so
  // the listener is made here.
  _listener = std::make_shared<Listener>(std::static_pointer_cast<AdsService>(shared_from_this()));
  if (_rewardBasedVideo) _rewardBasedVideo->SetListener(_listener);
  return base::Task::Completed();
}

// After a resume ShowVideoAd refuses until a later request or SDK event sets the flag again.
void AdsService::OnResume() { _isAdVideoLoaded.store(false); }

base::Task AdsService::OnUninitialize() {
  // Detaching comes first, so that an answer arriving before the SDK lets go of the listener is
  // already ignored.
  if (_listener) std::exchange(_listener, nullptr)->Detach();
  if (_rewardBasedVideo) _rewardBasedVideo->SetListener(nullptr);
  _needDelayBeforeNextRequest = false;
  _isAdVideoLoaded.store(false);
  _timeLeft = Delay;
  return base::Task::Completed();
}

void AdsService::RequestRewardVideo() {
  // Requests made during the delay collapse into one: however many arrive, Loop sends a single
  // load when the delay ends.
  if (_needDelayBeforeNextRequest) {
    _delayedLoad = true;
    return;
  }
  _needDelayBeforeNextRequest = true;
  auto video = _rewardBasedVideo ? _rewardBasedVideo : _sdk->RewardBasedVideo();
  video->LoadAd(platform::ads::AdRequest{}, kRewardedVideoUnitId);
  _isAdVideoLoaded.store(video->IsLoaded());
}

void AdsService::Loop(float deltaTime) {
  if (!_needDelayBeforeNextRequest) return;
  // The call that brings the time to zero or below still returns, and the next one ends the delay:
  // with 0.01 left and a step of 0.02 the time becomes -0.01, and the following call goes on.
  if (_timeLeft > 0) {
    _timeLeft -= deltaTime;
    return;
  }
  _timeLeft = Delay;
  // Must be cleared before the deferred request below, which would otherwise only defer itself
  // again. That request then sets it anew and starts another full delay.
  _needDelayBeforeNextRequest = false;
  if (std::exchange(_delayedLoad, false)) RequestRewardVideo();
}

void AdsService::ShowVideoAd() {
  if (!_isAdVideoLoaded.load()) {
    AdsLog().Error("Can't watch Ad - RewardBasedVideo not loaded!");
    return;
  }
  (_rewardBasedVideo ? _rewardBasedVideo : _sdk->RewardBasedVideo())->Show();
  // A shown video is used up, so a second call logs the error until another one is loaded.
  _isAdVideoLoaded.store(false);
}

void AdsService::ShowTestSuite() {
  _enableTestAds = true;
  if (!_sdk->HasMediationTestSuite()) {
    AdsLog().Error("Can't run test suite: class MediationTestSuite not found!");
    return;
  }
  _sdk->ShowMediationTestSuite(platform::ads::AdRequest{});
}

void AdsService::SetUserId(std::string_view id) {
  // The action captures copies of the SDK pointer and the id, because it may run after this call,
  // when the viewed text or the service is gone.
  Post("AdsService.SetUserId", [sdk = _sdk, id = std::string(id)] {
    if (auto video = sdk->RewardBasedVideo()) video->SetUserId(id);
  });
}

void AdsService::HandleLoaded() {
  AdsLog().Info("HandleRewardBasedVideoLoaded event received");
  _isAdVideoLoaded.store(true);
  Notify(&AdsService::_onVideoAdLoaded, "AdsService.HandleRewardBasedVideoLoaded");
}

void AdsService::HandleFailedToLoad(std::string_view message) {
  AdsLog().Info(std::string("HandleRewardBasedVideoFailedToLoad event received with message: ") +
                std::string(message));
  _isAdVideoLoaded.store(false);
  Notify(&AdsService::_onVideoAdFailedToLoad, "AdsService.HandleRewardBasedVideoFailedToLoad");
}

void AdsService::HandleOpened() {
  AdsLog().Info("HandleRewardBasedVideoOpened event received");
  // Only the pausing is posted, with a weak reference so that a waiting action does not prolong
  // the service's life.
  Post("AdsService.HandleRewardBasedVideoOpened",
       [weak = std::weak_ptr(std::static_pointer_cast<AdsService>(shared_from_this()))] {
         if (auto self = weak.lock()) self->PauseForVideo();
       });
  _isAdVideoLoaded.store(SdkIsLoaded());
}

void AdsService::HandleStarted() {
  AdsLog().Info("HandleRewardBasedVideoStarted event received");
  _isAdVideoLoaded.store(SdkIsLoaded());
}

void AdsService::HandleRewarded(const platform::ads::Reward& reward) {
  AdsLog().InfoFormat("HandleRewardBasedVideoRewarded event received for {0}: {1}", reward.type,
                      reward.amount);
  _isAdVideoLoaded.store(SdkIsLoaded());
  Notify(&AdsService::_onAdRewarded, "AdsService.HandleRewardBasedVideoRewarded");
}

void AdsService::HandleClosed() {
  AdsLog().Info("HandleRewardBasedVideoClosed event received");
  Post("AdsService.HandleRewardBasedVideoClosed",
       [weak = std::weak_ptr(std::static_pointer_cast<AdsService>(shared_from_this()))] {
         if (auto self = weak.lock()) {
           // Game state is restored before the event is raised, so subscribers find the sound and
           // the AI as they were before the video.
           self->RestoreAfterVideo();
           self->_onAdClosed.Raise();
         }
       });
  _isAdVideoLoaded.store(SdkIsLoaded());
}

void AdsService::HandleLeftApplication() {
  AdsLog().Info("HandleRewardBasedVideoLeftApplication event received");
  _isAdVideoLoaded.store(false);
}

bool AdsService::SdkIsLoaded() const {
  auto video = _sdk->RewardBasedVideo();
  return video && video->IsLoaded();
}

void AdsService::PauseForVideo() {
  auto ai = _ai.Get();
  // Remembered before pausing, so an AI that was already paused stays paused after the video.
  // Without an AI service this is false.
  _aiPreviousState = ai && ai->IsPaused();
  SetAiPaused(true);
  if (auto sound = _sound.Get()) sound->Mute();
}

void AdsService::RestoreAfterVideo() {
  SetAiPaused(_aiPreviousState);
  if (auto sound = _sound.Get()) sound->Unmute();
}

void AdsService::SetAiPaused(bool paused) {
  if (auto ai = _ai.Get()) {
    ai->SetIsPaused(paused);
  } else {
    AdsLog().Debug("IAiService not registered: skipped");
  }
}

void AdsService::Notify(AdEvent AdsService::*event, std::string_view tag) {
  // Without subscribers nothing is posted; one that subscribes after this check misses the event.
  if ((this->*event).IsEmpty()) return;
  Post(tag,
       [weak = std::weak_ptr(std::static_pointer_cast<AdsService>(shared_from_this())), event] {
         // The event is named by a member pointer and looked up only once the service is known to
         // be alive.
         if (auto self = weak.lock()) ((*self).*event).Raise();
       });
}

void AdsService::Post(std::string_view tag, core::IMainThreadEvents::Action action) {
  if (auto events = _mainThreadEvents.Get()) events->DispatchOrEnqueue(tag, std::move(action));
}

}  // namespace game
