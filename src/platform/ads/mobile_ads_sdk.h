#pragma once

// The phone platform's mobile-ads SDK with mediation, as the ads service reaches it: the SDK's
// start, its one rewarded-video object and the mediation test suite.
//
// Threads: the operations are called on the main thread. The rewarded video answers through its
// listener on a thread of the SDK's own, never inside the call that caused the answer.

#include <memory>
#include <string>
#include <string_view>

namespace platform::ads {

// A request for an ad. The client's requests carry no options: no test device, no keywords.
struct AdRequest {};

// What a watched video grants, as the ad network's account configures it.
struct Reward {
  std::string type;
  double amount = 0;
};

// The rewarded video's seven events. Called on the SDK's thread; an answer already on its way
// when the listener is detached may still reach it.
class IRewardedVideoListener {
 public:
  virtual ~IRewardedVideoListener() = default;
  virtual void OnLoaded() = 0;
  virtual void OnFailedToLoad(std::string_view message) = 0;
  virtual void OnOpening() = 0;
  virtual void OnStarted() = 0;
  virtual void OnRewarded(const Reward& reward) = 0;
  virtual void OnClosed() = 0;
  virtual void OnLeftApplication() = 0;
};

class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;
  // One listener at a time; nullptr detaches it.
  virtual void SetListener(std::shared_ptr<IRewardedVideoListener> listener) = 0;
  // Answers with loaded or failed to load.
  virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
  // Any thread.
  virtual bool IsLoaded() const = 0;
  // Shows the loaded video: opening, started, rewarded when watched to the reward, closed.
  virtual void Show() = 0;
  // The account the rewards are granted to.
  virtual void SetUserId(std::string_view id) = 0;
};

class IMobileAdsSdk {
 public:
  virtual ~IMobileAdsSdk() = default;
  // Starts the SDK for the application id; its completion is not reported.
  virtual void Initialize(std::string_view applicationId) = 0;
  // The SDK's one rewarded-video object, the same for every call. Any thread.
  virtual std::shared_ptr<IRewardedVideo> RewardBasedVideo() = 0;
  // False when the application does not include the mediation test suite.
  virtual bool HasMediationTestSuite() const = 0;
  virtual void ShowMediationTestSuite(const AdRequest& request) = 0;
};

}  // namespace platform::ads
