#pragma once

// Stand-ins for the window services' tests: a window component that shows and hides its object
// and records each call the service makes on it, and a request that records what the service
// reported back. Main thread, except IsCancelled and Id (any thread).

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/tooltip_window.h"
#include "core/view_models/navigation/view_config.h"
#include "core/view_models/navigation/window.h"
#include "core/view_models/navigation/window_request.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace core::test {

// Every call on every RecordingWindow, in order: "Form:Create", "Form:Open A", "Form:Close",
// "Form:Destroy" (the object's name; Open names the navigation's label).
std::vector<std::string>& RecordedWindowCalls();

class LabelledNavigation final : public INavigation {
 public:
  explicit LabelledNavigation(std::string label) : label(std::move(label)) {}
  bool IsOpened() const override { return false; }
  bool IsClosed() const override { return false; }
  void Close() override {}
  const std::string label;
};

class RecordingWindow : public platform::engine::Component, public IWindow {
 public:
  // Create() throws when set (a window whose view model cannot be made); Close() likewise.
  bool FailCreate = false;
  bool FailClose = false;

  void Create() override {
    Record("Create");
    if (FailCreate) throw base::InvalidOperationException("view model failed");
  }
  void Open(std::shared_ptr<INavigation> navigation) override {
    Owner().SetActive(true);
    const auto* labelled = dynamic_cast<const LabelledNavigation*>(navigation.get());
    Record("Open " + (labelled ? labelled->label : std::string("?")));
    this->navigation = std::move(navigation);
  }
  void Close() override {
    Record("Close");
    if (FailClose) throw base::InvalidOperationException("close failed");
    Owner().SetActive(false);
  }
  void Destroy() override { Record("Destroy"); }

  std::shared_ptr<INavigation> navigation;

  ENGINE_COMPONENT(RecordingWindow, Component, EF(FailCreate), EF(FailClose));

 protected:
  void Record(const std::string& call) {
    RecordedWindowCalls().push_back(Owner().Name() + ":" + call);
  }
};

// A tooltip window: also takes a view config.
class RecordingTooltipWindow final : public RecordingWindow, public ITooltipWindow {
 public:
  void SetViewConfig(std::shared_ptr<IViewConfig> config) override {
    Record(config ? "Config" : "Config none");
    this->config = std::move(config);
  }
  std::shared_ptr<IViewConfig> config;

  ENGINE_COMPONENT(RecordingTooltipWindow, RecordingWindow);
};

class RecordingWindowRequest final : public IWindowRequest {
 public:
  RecordingWindowRequest(std::string name, int32_t layerId, std::string label)
      : _name(std::move(name)),
        _layerId(layerId),
        _navigation(std::make_shared<LabelledNavigation>(std::move(label))) {}

  std::optional<int32_t> Id() const override {
    const int64_t id = _id.load();
    if (id == kNoRequestId) return std::nullopt;
    return static_cast<int32_t>(id);
  }
  const std::string& Name() const override { return _name; }
  std::shared_ptr<INavigation> Navigation() const override { return _navigation; }
  int32_t LayerId() const override { return _layerId; }
  bool IsCancelled() const override { return cancelled.load(); }
  void Opened(int32_t id) override {
    _id.store(id);
    ++opened;
  }
  void Closed() override { ++closed; }

  std::atomic<bool> cancelled{false};
  int opened = 0;
  int closed = 0;

 private:
  std::string _name;
  int32_t _layerId;
  std::shared_ptr<INavigation> _navigation;
  // The id given at opening, or kNoRequestId; a plain integer, so the atomic is lock-free.
  static constexpr int64_t kNoRequestId = INT64_MIN;
  std::atomic<int64_t> _id{kNoRequestId};
};

}  // namespace core::test
