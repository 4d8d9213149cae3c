#pragma once

// At most one tooltip at a time: one instance per template name on the subclass's layer, made on
// the first open and kept (hidden while closed) until the service uninitializes. Opening hides the
// tooltip that shows (its request is dropped without notice), hands the new one its view config
// and shows it. Opening can be paused as a whole; the pause is a flag the openers read.
//
// Threads: Open, Close and StopOpening queue their step on the main-thread events ("Tooltip.Open",
// "Tooltip.Close"); the pause flag is atomic and Current is read under a lock from any thread;
// the instances and all window calls stay on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/tooltip_request.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/tooltip_window.h"
#include "core/view_models/navigation/window.h"
#include "core/views/layer.h"
#include "core/views/path_builder.h"
#include "core/views/services/resource_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace core {

class TooltipServiceBase : public Service, public ITooltipService {
 public:
  std::shared_ptr<ITooltipRequest> Current() const override;
  bool IsPausedOpening() const override { return _isPausedOpening.load(); }
  // Sets the pause and queues the closing of the shown tooltip (nothing when none shows).
  void StopOpening() override;
  void ResumeOpening() override { _isPausedOpening.store(false); }
  // No request: ArgumentNullException "request".
  void Open(std::shared_ptr<ITooltipRequest> request) override;
  // Closes whatever shows when the step runs; nothing showing: ArgumentException "Request not
  // found", logged under "Tooltip.Close".
  void Close() override;

 protected:
  struct TooltipState {
    platform::engine::ObjectRef<ITooltipWindow> Window;
    platform::engine::ObjectRef<IWindow> WindowCalls;  // the same component as an IWindow
    platform::engine::ObjectRef<platform::engine::GameObject> Instance;
  };
  struct Element {
    std::shared_ptr<ITooltipRequest> Request;
    std::shared_ptr<TooltipState> State;
  };

  explicit TooltipServiceBase(std::shared_ptr<IPathBuilder> pathBuilder);

  void GetServices(Services& services) override;
  // Forgets the shown tooltip without closing it, then destroys every instance.
  base::Task OnUninitialize() override;
  virtual int32_t GetLayerId() const = 0;

 private:
  void StartOpen(const std::shared_ptr<ITooltipRequest>& request);
  void StartClose(bool onlyWhenShown);
  void OpenImpl(const std::shared_ptr<ITooltipRequest>& request);
  void CloseImpl();
  std::shared_ptr<TooltipState> FetchWindow(const std::string& name);
  std::shared_ptr<TooltipState> Create(const std::string& name);
  void Destroy(const TooltipState& state);
  void Enqueue(const char* tag, std::function<void(TooltipServiceBase&)> step);

  std::atomic<bool> _isPausedOpening{false};
  bool _uninitialized = false;
  mutable std::mutex _currentMutex;
  std::optional<Element> _current;  // written on the main thread under the lock
  std::map<std::string, std::shared_ptr<TooltipState>, std::less<>> _tooltips;
  const std::shared_ptr<IPathBuilder> _pathBuilder;
  Dep<ResourceManager> _resources;
  Dep<ILayerService> _layers;
  Dep<IMainThreadEvents> _mainThreadEvents;
};

// Tooltips on the tooltips layer (6).
class TooltipService final : public TooltipServiceBase {
 public:
  explicit TooltipService(std::shared_ptr<IPathBuilder> pathBuilder)
      : TooltipServiceBase(std::move(pathBuilder)) {}

 protected:
  int32_t GetLayerId() const override { return static_cast<int32_t>(LayerId::Tooltips); }
};

}  // namespace core
