#pragma once

// A request to show one tooltip template filled with a data object, and the handle that closes
// it. Made with make_shared; serves one opening: New -> Opened (Open) -> Closed (Close; a
// repeated Close is ignored). The tooltip service shows one tooltip at a time and never calls
// back, so there are no handlers; Close closes whatever tooltip the service shows by then, which
// may be a later one.
//
// Ownership: the navigation owns its request; the service holds the request through an aliasing
// shared_ptr that keeps the navigation alive.
//
// Threads: Open and Close may be called on any thread (compare-and-set on the state); the
// service is called on the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/tooltip_request.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/view_config.h"

namespace core {

template <class TTooltipData>
class ITooltipNavigation : public virtual INavigation {
 public:
  virtual const TTooltipData& Data() const = 0;
};

template <class TTooltipData>
class TooltipNavigation : public ITooltipNavigation<TTooltipData>,
                          public std::enable_shared_from_this<TooltipNavigation<TTooltipData>> {
 public:
  enum class State : int32_t { New = 0, Opened = 1, Closed = 2 };

  TooltipNavigation(std::string name, TTooltipData data, std::shared_ptr<IViewConfig> viewConfig)
      : _data(std::move(data)), _request(*this, std::move(name), std::move(viewConfig)) {}
  TooltipNavigation(const TooltipNavigation&) = delete;
  TooltipNavigation& operator=(const TooltipNavigation&) = delete;
  ~TooltipNavigation() override = default;

  const TTooltipData& Data() const override { return _data; }
  bool IsOpened() const override { return GetState() == State::Opened; }
  bool IsClosed() const override { return GetState() == State::Closed; }

  // The opening step; subclasses may guard it. Anything but New is InvalidOperationException
  // "Invalid state: {0}" naming the state found.
  virtual void Open() {
    auto request = Request();  // before the state moves
    auto expected = static_cast<int32_t>(State::New);
    if (!_state.compare_exchange_strong(expected, static_cast<int32_t>(State::Opened))) {
      ThrowInvalidState(expected);
    }
    _mainThreadEvents->DispatchOrEnqueue("TooltipNavigation.Open",
                                         [this, request] { TooltipService->Open(request); });
  }

  // Closes the shown tooltip; a closed navigation ignores it, a New one is
  // InvalidOperationException "Invalid state: New".
  void Close() override {
    auto self = this->shared_from_this();
    auto expected = static_cast<int32_t>(State::Opened);
    if (_state.compare_exchange_strong(expected, static_cast<int32_t>(State::Closed))) {
      _mainThreadEvents->DispatchOrEnqueue("TooltipNavigation.Close",
                                           [self] { self->TooltipService->Close(); });
      return;
    }
    if (expected == static_cast<int32_t>(State::Closed)) return;
    ThrowInvalidState(expected);
  }

 protected:
  const TTooltipData _data;
  Dep<ITooltipService> TooltipService = PullRequired<ITooltipService>();

 private:
  class TooltipRequest final : public ITooltipRequest {
   public:
    TooltipRequest(TooltipNavigation& navigation, std::string templateName,
                   std::shared_ptr<IViewConfig> config)
        : _templateName(std::move(templateName)),
          _config(std::move(config)),
          _navigation(navigation) {}

    const std::string& TemplateName() const override { return _templateName; }
    const std::shared_ptr<IViewConfig>& ViewConfig() const override { return _config; }
    std::shared_ptr<INavigation> Navigation() const override {
      return _navigation.shared_from_this();
    }

   private:
    const std::string _templateName;
    const std::shared_ptr<IViewConfig> _config;
    TooltipNavigation& _navigation;
  };

  State GetState() const { return static_cast<State>(_state.load()); }

  std::shared_ptr<ITooltipRequest> Request() {
    return std::shared_ptr<ITooltipRequest>(this->shared_from_this(), &_request);
  }

  [[noreturn]] static void ThrowInvalidState(int32_t state) {
    throw base::InvalidOperationException(base::Format("Invalid state: {0}", StateName(state)));
  }

  static std::string_view StateName(int32_t state) {
    switch (static_cast<State>(state)) {
      case State::New:
        return "New";
      case State::Opened:
        return "Opened";
      case State::Closed:
        return "Closed";
    }
    return "Unknown";
  }

  Dep<IMainThreadEvents> _mainThreadEvents = PullRequired<IMainThreadEvents>();
  TooltipRequest _request;
  std::atomic<int32_t> _state{static_cast<int32_t>(State::New)};
};

}  // namespace core
