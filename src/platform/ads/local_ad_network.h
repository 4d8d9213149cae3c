#pragma once

// A house-ads network of our own in the place of the mobile-ads SDK on the desktop: it answers on
// a thread of its own, as the SDK does. A load answers loaded, or with NoFill a failed load
// "No fill"; a show of the loaded video answers opening, started, rewarded and closed, or closed
// without the reward when the viewer closes it early (Close). Nothing leaves the process and no
// video is shown; the script stands for what the viewer does.
//
// Threads: the operations are for any thread; the listener is called on the network's thread
// (started by the first answer), in the order the calls were made. The destructor delivers what
// is queued, then joins the thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/ads/ad_video_script.h"
#include "platform/ads/mobile_ads_sdk.h"

namespace platform::ads {

class LocalAdNetwork final : public IMobileAdsSdk {
 public:
  // The reward a watched video grants.
  static constexpr std::string_view kRewardType = "Reward";
  static constexpr double kRewardAmount = 1;
  // The failed load's message.
  static constexpr std::string_view kNoFillMessage = "No fill";

  // The script of the networks the client makes (Watch until set). Any thread.
  static AdVideoScript DefaultScript() noexcept;
  static void SetDefaultScript(AdVideoScript script) noexcept;

  explicit LocalAdNetwork(AdVideoScript script = AdVideoScript::Watch);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void Initialize(std::string_view applicationId) override;
  std::shared_ptr<IRewardedVideo> RewardBasedVideo() override;
  // The house network has no mediation test suite.
  bool HasMediationTestSuite() const override { return false; }
  void ShowMediationTestSuite(const AdRequest& request) override;

  // Blocks until every answer queued before the call has been delivered.
  void Flush();
  // The application id of the last Initialize; empty before it.
  std::string ApplicationId() const;
  // The video's user id; empty before SetUserId.
  std::string UserId() const;

 private:
  class Video;

  // Queues an answer for the network's thread.
  void Post(std::function<void()> answer);
  void Run();

  const AdVideoScript _script;
  std::shared_ptr<Video> _video;
  mutable std::mutex _mutex;  // guards the fields below
  std::condition_variable _changed;
  std::deque<std::function<void()>> _queue;
  bool _busy = false;  // an answer is being delivered
  bool _stopping = false;
  std::string _applicationId;
  std::thread _thread;  // started by the first Post
};

}  // namespace platform::ads
