#pragma once

// A mobile-ads SDK whose rewarded video records the loads, shows and user ids and answers only
// when the test says: Deliver runs an answer to the attached listener on a thread of its own and
// joins it, as the SDK answers off the main thread. The is-loaded answer is the test's.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/mobile_ads_sdk.h"

namespace platform::ads::test {

class ScriptedRewardedVideo final : public platform::ads::IRewardedVideo {
 public:
  using Answer = std::function<void(platform::ads::IRewardedVideoListener&)>;

  void SetListener(std::shared_ptr<platform::ads::IRewardedVideoListener> listener) override {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
  }
  void LoadAd(const platform::ads::AdRequest&, std::string_view adUnitId) override {
    std::lock_guard lock(_mutex);
    _loads.emplace_back(adUnitId);
  }
  bool IsLoaded() const override { return loaded.load(); }
  void Show() override { ++shows; }
  void SetUserId(std::string_view id) override {
    std::lock_guard lock(_mutex);
    _userIds.emplace_back(id);
    userIdThread = std::this_thread::get_id();
  }

  // The attached listener; none when detached.
  std::shared_ptr<platform::ads::IRewardedVideoListener> Listener() const {
    std::lock_guard lock(_mutex);
    return _listener;
  }
  // Runs the answer to the listener attached now (nothing when none) on a thread of its own.
  void Deliver(const Answer& answer) const { DeliverTo(Listener(), answer); }
  // Runs the answer to that listener, as an answer the SDK had under way when it was detached.
  static void DeliverTo(std::shared_ptr<platform::ads::IRewardedVideoListener> listener,
                        const Answer& answer) {
    if (!listener) return;
    std::thread([&] { answer(*listener); }).join();
  }

  // The unit id of each load, in order.
  std::vector<std::string> Loads() const {
    std::lock_guard lock(_mutex);
    return _loads;
  }
  std::vector<std::string> UserIds() const {
    std::lock_guard lock(_mutex);
    return _userIds;
  }

  std::atomic<bool> loaded{false};
  std::atomic<int> shows{0};
  std::thread::id userIdThread;

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<platform::ads::IRewardedVideoListener> _listener;
  std::vector<std::string> _loads;
  std::vector<std::string> _userIds;
};

class ScriptedMobileAdsSdk final : public platform::ads::IMobileAdsSdk {
 public:
  void Initialize(std::string_view applicationId) override {
    applicationIds.emplace_back(applicationId);
  }
  std::shared_ptr<platform::ads::IRewardedVideo> RewardBasedVideo() override { return video; }
  bool HasMediationTestSuite() const override { return hasTestSuite; }
  void ShowMediationTestSuite(const platform::ads::AdRequest&) override { ++testSuiteShows; }

  const std::shared_ptr<ScriptedRewardedVideo> video = std::make_shared<ScriptedRewardedVideo>();
  std::vector<std::string> applicationIds;
  bool hasTestSuite = false;
  int testSuiteShows = 0;
};

}  // namespace platform::ads::test
