#pragma once

// A request to load one engine scene by name, reporting its load progress, and the handle that
// unloads it again. A concrete navigation derives from SceneNavigation<Self>, is made with
// make_shared and serves one opening: New -> Opened (Open, while the scene still loads) ->
// Closed (Close). The service's Opened and Closed only run the handlers.
//
// Ownership: the navigation owns its request; the scene service holds the request through an
// aliasing shared_ptr and the progress callback holds the navigation, so a temporary navigation
// may be dropped right after Open().
//
// Threads: Open and Close may be called on any thread (compare-and-set on the state); the scene
// logging runs on the calling thread; the service calls, the handlers and the progress reports
// run on the main thread. Set the handlers before Open().

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/analytics/appsee_service.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/scene_request.h"
#include "core/view_models/navigation/scene_service.h"

namespace core {

template <class TNavigation>
class SceneNavigation : public INavigation,
                        public std::enable_shared_from_this<SceneNavigation<TNavigation>> {
 public:
  enum class State : int32_t { New = 0, Opened = 1, Closed = 2 };
  using Handler = std::function<void(TNavigation&)>;

  SceneNavigation(const SceneNavigation&) = delete;
  SceneNavigation& operator=(const SceneNavigation&) = delete;

  // Each set at most once: an empty handler is ArgumentNullException "handler", a second one
  // InvalidOperationException "Handler for open already set." (close, progress alike).
  TNavigation& IfOpen(Handler handler) {
    SetHandler(_onOpen, std::move(handler), "Handler for open already set.");
    return Self();
  }
  TNavigation& IfClose(Handler handler) {
    SetHandler(_onClose, std::move(handler), "Handler for close already set.");
    return Self();
  }
  TNavigation& OnProgress(Handler handler) {
    SetHandler(_onProgress, std::move(handler), "Handler for progress already set.");
    return Self();
  }

  // Opened from here on, while the service loads the scene. Anything but New is
  // InvalidOperationException "Invalid state".
  virtual void Open() {
    auto self = this->shared_from_this();  // before the state moves
    if (!TryMove(State::New, State::Opened)) throw base::InvalidOperationException("Invalid state");
    if (auto crashReport = _crashReportService.Get()) {
      crashReport->SetKeyValue("CurrentScene", _request.Name());
    }
    if (auto appsee = _appseeService.Get()) appsee->LogEvent("Scene", "name", _request.Name());
    _mainThreadEvents->DispatchOrEnqueue("SceneNavigation.Open", [self] {
      self->_sceneService->Open(self->Request(self),
                                [self](float progress) { self->SetProgress(progress); });
    });
  }

  // Asks the service to unload the scene; nothing is logged. Anything but Opened is
  // InvalidOperationException "Invalid state".
  void Close() override {
    auto self = this->shared_from_this();
    if (!TryMove(State::Opened, State::Closed))
      throw base::InvalidOperationException("Invalid state");
    _mainThreadEvents->DispatchOrEnqueue(
        "SceneNavigation.Close", [self] { self->_sceneService->Close(self->Request(self)); });
  }

  // Stores the load progress and runs the progress handler. Main thread.
  virtual void SetProgress(float value) {
    _progress = static_cast<double>(value);
    if (_onProgress) _onProgress(Self());
  }

  bool IsOpened() const override { return GetState() == State::Opened; }
  bool IsClosed() const override { return GetState() == State::Closed; }
  // The last reported load progress; 0 before the first report. Main thread.
  double Progress() const { return _progress; }

 protected:
  SceneNavigation(std::string name, bool single, bool reload)
      : _request(*this, std::move(name), single, reload) {}
  ~SceneNavigation() override = default;

 private:
  class SceneRequest final : public ISceneRequest {
   public:
    SceneRequest(SceneNavigation& navigation, std::string name, bool single, bool reload)
        : _navigation(navigation), _name(std::move(name)), _single(single), _reload(reload) {}

    std::optional<int32_t> Id() const override {
      const int64_t id = _id.load();
      if (id == kNoRequestId) return std::nullopt;
      return static_cast<int32_t>(id);
    }
    const std::string& Name() const override { return _name; }
    bool Single() const override { return _single; }
    bool Reload() const override { return _reload; }
    std::shared_ptr<INavigation> Navigation() const override {
      return _navigation.shared_from_this();
    }
    void Opened(int32_t id) override {
      _id.store(id);
      if (_navigation._onOpen) _navigation._onOpen(_navigation.Self());
    }
    void Closed() override {
      if (_navigation._onClose) _navigation._onClose(_navigation.Self());
    }

   private:
    SceneNavigation& _navigation;
    // Written on the main thread, read by Open and Close on the caller's.
    // The id given at opening, or kNoRequestId; a plain integer, so the atomic is lock-free.
    static constexpr int64_t kNoRequestId = INT64_MIN;
    std::atomic<int64_t> _id{kNoRequestId};
    const std::string _name;
    const bool _single;
    const bool _reload;
  };

  TNavigation& Self() {
    static_assert(std::is_base_of_v<SceneNavigation, TNavigation>,
                  "TNavigation is the navigation class itself");
    return static_cast<TNavigation&>(*this);
  }

  State GetState() const { return static_cast<State>(_state.load()); }

  bool TryMove(State from, State to) {
    auto expected = static_cast<int32_t>(from);
    return _state.compare_exchange_strong(expected, static_cast<int32_t>(to));
  }

  // The request as the service holds it: it shares the navigation's ownership.
  std::shared_ptr<ISceneRequest> Request(const std::shared_ptr<SceneNavigation>& self) {
    return std::shared_ptr<ISceneRequest>(self, &_request);
  }

  static void SetHandler(Handler& field, Handler handler, const char* alreadySet) {
    if (!handler) throw base::ArgumentNullException("handler");
    if (field) throw base::InvalidOperationException(alreadySet);
    field = std::move(handler);
  }

  Dep<ISceneService> _sceneService = PullRequired<ISceneService>();
  Dep<IMainThreadEvents> _mainThreadEvents = PullRequired<IMainThreadEvents>();
  Dep<ICrashReportService> _crashReportService = Pull<ICrashReportService>();
  Dep<IAppseeService> _appseeService = Pull<IAppseeService>();
  SceneRequest _request;
  std::atomic<int32_t> _state{static_cast<int32_t>(State::New)};
  Handler _onOpen;
  Handler _onClose;
  Handler _onProgress;
  double _progress = 0;  // main thread
};

}  // namespace core
