#pragma once

// The base of the window services: the queue of open and close steps, the one instance of each
// window name, the chain of open requests and the failure rules. A game service supplies how
// opening and closing treat the windows already open (OpenImpl, CloseImpl).
//
// Threads: Open and Close validate on the caller's thread and queue their step on the main-thread
// events ("Window.Open", "Window.Close"); every step, the instance cache and all window calls run
// on the main thread, in the order the steps were queued. Current and Chain read the chain under
// its lock from any thread; the chain changes only on the main thread. A window's instance is
// made on the first open of its name, on the layer of that request, and kept (hidden while
// closed) until the service uninitializes.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/navigation/window.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "core/views/layer.h"
#include "core/views/path_builder.h"
#include "core/views/services/resource_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace core {

class IViewModel;

class WindowService : public Service, public virtual IWindowService {
 public:
  std::shared_ptr<IWindowRequest> Current() const override;
  // A snapshot, top first.
  std::vector<std::shared_ptr<IWindowRequest>> Chain() const override;
  // No request: ArgumentNullException "request"; one with an id: ArgumentException "request
  // already opened".
  void Open(std::shared_ptr<IWindowRequest> request) override;
  // No request: "request"; one without an id: ArgumentException "request not opened".
  void Close(std::shared_ptr<IWindowRequest> request) override;
  base::MulticastEvent<>& ChainChanged() override { return _chainChanged; }
  // The view model the window of an open request of this service shows (the one its shell
  // made), found by the request's id; none for a request the chain does not hold and a window
  // without a view. Main thread.
  IViewModel* ViewModelOf(const IWindowRequest& request) const;

 protected:
  struct WindowState {
    WindowState(platform::engine::ObjectRef<IWindow> window,
                platform::engine::ObjectRef<platform::engine::GameObject> instance)
        : Window(std::move(window)), Instance(std::move(instance)) {}
    const platform::engine::ObjectRef<IWindow> Window;
    const platform::engine::ObjectRef<platform::engine::GameObject> Instance;
  };
  struct Element {
    std::shared_ptr<IWindowRequest> Request;
    std::shared_ptr<WindowState> State;
  };

  explicit WindowService(std::shared_ptr<IPathBuilder> pathBuilder);

  void GetServices(Services& services) override;
  // Closes each open request (oldest first), then destroys every instance.
  base::Task OnUninitialize() override;

  virtual void OpenImpl(const std::shared_ptr<IWindowRequest>& request) = 0;
  virtual void CloseImpl(const std::shared_ptr<IWindowRequest>& request) = 0;

  // The stored instance of `name`, made on the first call.
  std::shared_ptr<WindowState> FetchWindow(const std::string& name, int32_t layerId);
  // The index of the element of the request's id; none: ArgumentException "Request not found".
  std::size_t FindIndex(const IWindowRequest& request) const;
  // Changes of the chain (main thread; under the lock the readers take).
  void Append(Element element);
  Element RemoveAt(std::size_t index);
  // Gives the request the next id.
  void GiveNextId(IWindowRequest& request);

  // The open requests, oldest first; the last is the top. Changed only through Append and
  // RemoveAt; read freely on the main thread.
  std::vector<Element> _chain;
  int32_t LastRequestId = 1;

 private:
  void StartOpen(const std::shared_ptr<IWindowRequest>& request);
  void StartClose(const std::shared_ptr<IWindowRequest>& request);
  std::shared_ptr<WindowState> Create(const std::string& name, int32_t layerId);
  void Destroy(const WindowState& state);

  mutable std::mutex _chainMutex;
  base::MulticastEvent<> _chainChanged;
  const std::shared_ptr<IPathBuilder> _pathBuilder;
  std::map<std::string, std::shared_ptr<WindowState>, std::less<>> _windows;
  bool _uninitialized = false;
  Dep<IMainThreadEvents> _mainThreadEvents;
  Dep<ResourceManager> _resources;
  Dep<ILayerService> _layers;
};

// A stack: only the top form shows; closing the top shows the one below with its own navigation.
class FormService final : public WindowService, public IFormService {
 public:
  explicit FormService(std::shared_ptr<IPathBuilder> pathBuilder)
      : WindowService(std::move(pathBuilder)) {}

 protected:
  void OpenImpl(const std::shared_ptr<IWindowRequest>& request) override;
  void CloseImpl(const std::shared_ptr<IWindowRequest>& request) override;
};

// Opening hides every window of the chain; a name already in the chain is ignored (the walk stops
// there, leaving closed what it passed).
class SingleFormService final : public WindowService, public ISingleFormService {
 public:
  explicit SingleFormService(std::shared_ptr<IPathBuilder> pathBuilder)
      : WindowService(std::move(pathBuilder)) {}

 protected:
  void OpenImpl(const std::shared_ptr<IWindowRequest>& request) override;
  void CloseImpl(const std::shared_ptr<IWindowRequest>& request) override;
};

// Visible stacked popups: only the top one takes input, and each new one sorts above the others
// (its first canvas gets the chain's count minus one). A popup opened on a lower layer than the
// top one leaves the top's input on.
class PopupService final : public WindowService, public IPopupService {
 public:
  explicit PopupService(std::shared_ptr<IPathBuilder> pathBuilder)
      : WindowService(std::move(pathBuilder)) {}

 protected:
  void OpenImpl(const std::shared_ptr<IWindowRequest>& request) override;
  void CloseImpl(const std::shared_ptr<IWindowRequest>& request) override;

 private:
  // The element's first UI input receiver on (off); skipped when it has none.
  static void Enable(const Element& element);
  static void Disable(const Element& element);
  void SetupOrderInLayer(const Element& element) const;
};

// Windows that open and close on their own.
class NotificationWindowService final : public WindowService, public INotificationWindowService {
 public:
  explicit NotificationWindowService(std::shared_ptr<IPathBuilder> pathBuilder)
      : WindowService(std::move(pathBuilder)) {}

 protected:
  void OpenImpl(const std::shared_ptr<IWindowRequest>& request) override;
  void CloseImpl(const std::shared_ptr<IWindowRequest>& request) override;
};

}  // namespace core
