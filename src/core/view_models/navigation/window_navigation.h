#pragma once

// A request, made on the view-model side, to show one named window on one layer, and the handle
// that closes it again. A concrete navigation derives from WindowNavigation<Self> (directly or
// through FormNavigation, SingleFormNavigation or PopupNavigation), is made with make_shared and
// serves one opening:
//
//   std::make_shared<BankFormNavigation>(PurchaseReason::Shop)
//       ->IfOpen([](BankFormNavigation& n) { ... })
//       .IfClose([weak = WeakFrom(this)](BankFormNavigation&) { ... })
//       .Open();
//
// States: New -> Opening (Open) -> Opened (the service showed the window) -> Closed (Close); a
// Close while Opening ends it Cancelled, and the window is never shown or, when the service had
// already shown it, is closed again at once. Cancelled and Closed are final.
//
// Ownership: the navigation owns its request. Services hold the request through an aliasing
// shared_ptr that keeps the navigation alive while the request sits in a queue or a chain, so a
// temporary navigation may be dropped right after Open().
//
// Threads: Open and Close may be called on any thread; the state changes by compare-and-set, so
// of two racing calls exactly one wins. The screen logging runs on the calling thread. The
// window service's calls, the handlers and OpenImpl/CloseImpl run on the main thread, reached
// through IMainThreadEvents. Set the handlers before Open(): the main-thread hand-off publishes
// them; one set later races with the opening.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/analytics/appsee_service.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"

namespace core {

template <class TNavigation>
class WindowNavigation : public INavigation,
                         public std::enable_shared_from_this<WindowNavigation<TNavigation>> {
 public:
  enum class State : int32_t { New = 0, Opening = 1, Opened = 2, Closed = 3, Cancelled = 4 };
  using Handler = std::function<void(TNavigation&)>;

  WindowNavigation(const WindowNavigation&) = delete;
  WindowNavigation& operator=(const WindowNavigation&) = delete;

  // Each set at most once: an empty handler is ArgumentNullException "handler", a second one
  // InvalidOperationException "handler already set".
  TNavigation& IfOpen(Handler handler) {
    SetHandler(_onOpen, std::move(handler));
    return Self();
  }
  TNavigation& IfClose(Handler handler) {
    SetHandler(_onClose, std::move(handler));
    return Self();
  }

  // Asks the window service for the window; the open handler tells when it is shown. Anything
  // but New is InvalidOperationException "Invalid state".
  void Open() {
    auto request = Request();  // before the state moves: a navigation not held by a shared_ptr
    if (!TryMove(State::New, State::Opening))
      throw base::InvalidOperationException("Invalid state");
    LogScreen(_request.Name());
    _mainThreadEvents->DispatchOrEnqueue("WindowNavigation.Open",
                                         [this, request] { WindowService()->Open(request); });
  }

  // Cancels a pending opening, or asks the service to close the shown window; the close handler
  // runs once it is hidden. Anything but Opening or Opened is InvalidOperationException
  // "Invalid state".
  void Close() override {
    if (TryMove(State::Opening, State::Cancelled)) return;
    auto request = Request();
    if (!TryMove(State::Opened, State::Closed))
      throw base::InvalidOperationException("Invalid state");
    LogScreen("");
    _mainThreadEvents->DispatchOrEnqueue("WindowNavigation.Close",
                                         [this, request] { WindowService()->Close(request); });
  }

  bool IsOpened() const override { return GetState() == State::Opened; }
  bool IsClosed() const override { return GetState() == State::Closed; }
  bool IsCancelled() const { return GetState() == State::Cancelled; }

 protected:
  WindowNavigation(std::string name, LayerId layerId)
      : _request(*this, std::move(name), static_cast<int32_t>(layerId)) {}
  ~WindowNavigation() override = default;

  // The service that shows this navigation's window.
  virtual std::shared_ptr<IWindowService> WindowService() const = 0;
  // Run on the main thread after the open handler and after the close handler.
  virtual void OpenImpl() {}
  virtual void CloseImpl() {}

 private:
  class WindowRequest final : public IWindowRequest {
   public:
    WindowRequest(WindowNavigation& navigation, std::string name, int32_t layerId)
        : _navigation(navigation), _name(std::move(name)), _layerId(layerId) {}

    std::optional<int32_t> Id() const override {
      const int64_t id = _id.load();
      if (id == kNoRequestId) return std::nullopt;
      return static_cast<int32_t>(id);
    }
    const std::string& Name() const override { return _name; }
    std::shared_ptr<INavigation> Navigation() const override {
      return _navigation.shared_from_this();
    }
    int32_t LayerId() const override { return _layerId; }
    bool IsCancelled() const override { return _navigation.IsCancelled(); }
    void Opened(int32_t id) override {
      _id.store(id);
      _navigation.OnOpened();
    }
    void Closed() override { _navigation.OnClosed(); }

   private:
    WindowNavigation& _navigation;
    // Written on the main thread, read by Open and Close on the caller's.
    // The id given at opening, or kNoRequestId; a plain integer, so the atomic is lock-free.
    static constexpr int64_t kNoRequestId = INT64_MIN;
    std::atomic<int64_t> _id{kNoRequestId};
    const std::string _name;
    const int32_t _layerId;
  };

  TNavigation& Self() {
    static_assert(std::is_base_of_v<WindowNavigation, TNavigation>,
                  "TNavigation is the navigation class itself");
    return static_cast<TNavigation&>(*this);
  }

  State GetState() const { return static_cast<State>(_state.load()); }

  bool TryMove(State from, State to) {
    auto expected = static_cast<int32_t>(from);
    return _state.compare_exchange_strong(expected, static_cast<int32_t>(to));
  }

  // The request as services hold it: it shares the navigation's ownership.
  std::shared_ptr<IWindowRequest> Request() {
    return std::shared_ptr<IWindowRequest>(this->shared_from_this(), &_request);
  }

  static void SetHandler(Handler& field, Handler handler) {
    if (!handler) throw base::ArgumentNullException("handler");
    if (field) throw base::InvalidOperationException("handler already set");
    field = std::move(handler);
  }

  // On the calling thread; each service only when registered.
  void LogScreen(std::string_view screenName) const {
    if (auto crashReport = _crashReportService.Get()) {
      crashReport->SetKeyValue("CurrentWindow", screenName);
    }
    if (auto appsee = _appseeService.Get()) appsee->LogScreen(screenName);
    if (auto firebase = _firebaseService.Get()) firebase->LogScreen(screenName);
  }

  // Main thread, from the service's opening step. A navigation closed while its window was
  // opening (from another thread, between the service's cancel check and this step) has its
  // window closed at once, and no handler runs.
  void OnOpened() {
    if (TryMove(State::Opening, State::Opened)) {
      if (_onOpen) _onOpen(Self());
      OpenImpl();
      return;
    }
    if (IsCancelled()) {
      WindowService()->Close(Request());
      return;
    }
    throw base::InvalidOperationException("Invalid state");
  }

  // Main thread, from the service's closing step. The state stays as it is: Closed since
  // Close(), or Opened when the service closes its windows at shutdown.
  void OnClosed() {
    if (IsCancelled()) return;
    if (_onClose) _onClose(Self());
    CloseImpl();
  }

  WindowRequest _request;
  std::atomic<int32_t> _state{static_cast<int32_t>(State::New)};
  Handler _onOpen;
  Handler _onClose;
  Dep<IMainThreadEvents> _mainThreadEvents = PullRequired<IMainThreadEvents>();
  Dep<ICrashReportService> _crashReportService = Pull<ICrashReportService>();
  Dep<IAppseeService> _appseeService = Pull<IAppseeService>();
  Dep<IFirebaseService> _firebaseService = Pull<IFirebaseService>();
};

}  // namespace core
