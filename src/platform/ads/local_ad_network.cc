/*
 * Each call on the video or the network that leads to an answer is turned into a function on one
 * queue, and a single worker thread takes the functions off in order and runs them without holding
 * the queue's lock. The video keeps its loaded flag and listener apart from the queue, under its
 * own mutex or as an atomic. Stopping, new work and a finished answer are signalled through one
 * condition variable.
 */
#include "platform/ads/local_ad_network.h"

#include <atomic>
#include <utility>

namespace platform::ads {

namespace {
std::atomic<AdVideoScript> defaultAdVideoScript{AdVideoScript::Watch};
}  // namespace

std::optional<AdVideoScript> ParseAdVideoScript(std::string_view text) {
  if (text == "watch") return AdVideoScript::Watch;
  if (text == "close") return AdVideoScript::Close;
  if (text == "no-fill") return AdVideoScript::NoFill;
  return std::nullopt;
}

// The network's one rewarded video. It lives no longer than its network.
class LocalAdNetwork::Video final : public IRewardedVideo {
 public:
  explicit Video(LocalAdNetwork& network) : _network(network) {}

  void SetListener(std::shared_ptr<IRewardedVideoListener> listener) override {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
  }

  void LoadAd(const AdRequest&, std::string_view) override {
    // The ad unit id is ignored. The outcome depends on the constant script alone, which is why
    // the worker reads it without a lock.
    _network.Post([this] {
      if (_network._script == AdVideoScript::NoFill) {
        _loaded.store(false);
        if (auto listener = Listener()) listener->OnFailedToLoad(kNoFillMessage);
        return;
      }
      // Set before the callback, so a listener that asks IsLoaded inside OnLoaded gets true.
      _loaded.store(true);
      if (auto listener = Listener()) listener->OnLoaded();
    });
  }

  bool IsLoaded() const override { return _loaded.load(); }

  void Show() override {
    _network.Post([this] {
      // Only a loaded video plays; it is used up by the show.
      if (!_loaded.exchange(false)) return;
      // The video is already used up here, so a show without a listener still consumes it. Reading
      // the listener once sends the whole sequence to the same object, even if SetListener
      // replaces it midway.
      auto listener = Listener();
      if (!listener) return;
      listener->OnOpening();
      listener->OnStarted();
      if (_network._script == AdVideoScript::Watch) {
        listener->OnRewarded(Reward{std::string(kRewardType), kRewardAmount});
      }
      listener->OnClosed();
    });
  }

  void SetUserId(std::string_view id) override {
    std::lock_guard lock(_mutex);
    _userId = std::string(id);
  }

  std::string UserId() const {
    std::lock_guard lock(_mutex);
    return _userId;
  }

 private:
  // Hands out a copy so that callbacks run without the mutex held; a listener may then call
  // SetListener itself, and stays alive until its callback returns.
  std::shared_ptr<IRewardedVideoListener> Listener() const {
    std::lock_guard lock(_mutex);
    return _listener;
  }

  LocalAdNetwork& _network;
  std::atomic<bool> _loaded{false};
  mutable std::mutex _mutex;  // guards the fields below
  std::shared_ptr<IRewardedVideoListener> _listener;
  std::string _userId;
};

AdVideoScript LocalAdNetwork::DefaultScript() noexcept { return defaultAdVideoScript.load(); }

void LocalAdNetwork::SetDefaultScript(AdVideoScript script) noexcept {
  defaultAdVideoScript.store(script);
}

LocalAdNetwork::LocalAdNetwork(AdVideoScript script)
    : _script(script), _video(std::make_shared<Video>(*this)) {}

LocalAdNetwork::~LocalAdNetwork() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  if (_thread.joinable()) _thread.join();
}

void LocalAdNetwork::Initialize(std::string_view applicationId) {
  std::lock_guard lock(_mutex);
  _applicationId = std::string(applicationId);
}

std::shared_ptr<IRewardedVideo> LocalAdNetwork::RewardBasedVideo() { return _video; }

void LocalAdNetwork::ShowMediationTestSuite(const AdRequest&) {}

void LocalAdNetwork::Flush() {
  std::unique_lock lock(_mutex);
  // An empty queue is not enough, as the last answer is popped before it runs. Called from a
  // listener this would wait forever, because _busy stays true until that listener returns.
  _changed.wait(lock, [this] { return _queue.empty() && !_busy; });
}

std::string LocalAdNetwork::ApplicationId() const {
  std::lock_guard lock(_mutex);
  return _applicationId;
}

std::string LocalAdNetwork::UserId() const { return _video->UserId(); }

void LocalAdNetwork::Post(std::function<void()> answer) {
  {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(answer));
    // The new thread's first step is to take this same mutex, so it sees the queue only after
    // _thread is assigned.
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
  }
  _changed.notify_all();
}

void LocalAdNetwork::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
    if (_queue.empty()) return;  // stopping with nothing left to deliver
    auto answer = std::move(_queue.front());
    _queue.pop_front();
    _busy = true;
    // A listener may call LoadAd or Show, whose Post takes this mutex; the new answer then waits
    // behind the current one.
    lock.unlock();
    // A listener's failure stays on this thread: the SDK does not report its listeners' faults.
    try {
      answer();
    } catch (...) {
    }
    lock.lock();
    _busy = false;
    _changed.notify_all();
  }
}

}  // namespace platform::ads
