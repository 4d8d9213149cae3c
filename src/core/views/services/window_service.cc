/*
 * Open and Close check the request on the caller's thread and queue a step; StartOpen and
 * StartClose then run the subclass's OpenImpl or CloseImpl on the main thread and raise the chain
 * event. The subclasses share the instance cache, the chain and the id counter, and differ in what
 * they do to the other open windows. Each OpenImpl fetches its window before it touches the chain,
 * so a failed creation leaves the open windows unchanged. Ids are given after the window has
 * opened, and closing finds elements by id.
 */
#include "core/views/services/window_service.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "core/views/view_contracts.h"
#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"

namespace core {

namespace {

logging::ILog& WindowServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("WindowService");
  return log;
}

// Ids are equal when both are present and equal, or both absent.
bool SameRequestId(const IWindowRequest& a, const IWindowRequest& b) { return a.Id() == b.Id(); }

}  // namespace

WindowService::WindowService(std::shared_ptr<IPathBuilder> pathBuilder)
    : _pathBuilder(std::move(pathBuilder)) {
  if (!_pathBuilder) throw base::ArgumentNullException("pathBuilder");
}

void WindowService::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_resources);
  services.PullRequired(_layers);
}

std::shared_ptr<IWindowRequest> WindowService::Current() const {
  std::lock_guard lock(_chainMutex);
  return _chain.empty() ? nullptr : _chain.back().Request;
}

std::vector<std::shared_ptr<IWindowRequest>> WindowService::Chain() const {
  std::lock_guard lock(_chainMutex);
  std::vector<std::shared_ptr<IWindowRequest>> chain;
  chain.reserve(_chain.size());
  // The chain is stored oldest first, so it is walked backwards: A, B, C with C on top gives C, B,
  // A.
  for (auto it = _chain.rbegin(); it != _chain.rend(); ++it) chain.push_back(it->Request);
  return chain;
}

void WindowService::Open(std::shared_ptr<IWindowRequest> request) {
  if (!request) throw base::ArgumentNullException("request");
  if (request->Id()) throw base::ArgumentException("request already opened", "request");
  auto events = _mainThreadEvents.Get();
  if (!events) {
    WindowServiceLog().Warn("Window cannot be opened service is uninitialized");
    return;
  }
  // The step holds the service weakly, so a queued open does not prolong its life and is dropped
  // once the service is gone.
  std::weak_ptr<Service> weak = weak_from_this();
  events->Enqueue("Window.Open", [weak, request = std::move(request)] {
    if (auto self = std::static_pointer_cast<WindowService>(weak.lock())) self->StartOpen(request);
  });
}

void WindowService::Close(std::shared_ptr<IWindowRequest> request) {
  if (!request) throw base::ArgumentNullException("request");
  if (!request->Id()) throw base::ArgumentException("request not opened", "request");
  auto events = _mainThreadEvents.Get();
  if (!events) {
    WindowServiceLog().Warn("Window cannot be closed service is uninitialized");
    return;
  }
  std::weak_ptr<Service> weak = weak_from_this();
  events->Enqueue("Window.Close", [weak, request = std::move(request)] {
    if (auto self = std::static_pointer_cast<WindowService>(weak.lock())) self->StartClose(request);
  });
}

void WindowService::StartOpen(const std::shared_ptr<IWindowRequest>& request) {
  if (_uninitialized) {
    WindowServiceLog().Warn("Window cannot be opened service is uninitialized");
    return;
  }
  // Checked when the step runs, so a request cancelled while it waited in the queue creates no
  // window and raises no event.
  if (request->IsCancelled()) return;
  OpenImpl(request);
  // Reached only if OpenImpl did not throw. It is also raised when SingleFormService ignores a
  // name, although the chain is then unchanged.
  _chainChanged.Raise();
}

void WindowService::StartClose(const std::shared_ptr<IWindowRequest>& request) {
  if (_uninitialized) {
    WindowServiceLog().Warn("Window cannot be closed service is uninitialized");
    return;
  }
  CloseImpl(request);
  _chainChanged.Raise();
}

std::shared_ptr<WindowService::WindowState> WindowService::FetchWindow(const std::string& name,
                                                                       int32_t layerId) {
  // The name alone is the key, so the layer counts only on the first open: a later request for the
  // same name on another layer gets the same instance where it is. Requests with one name share
  // one state.
  if (auto found = _windows.find(name); found != _windows.end()) return found->second;
  auto state = Create(name, layerId);
  _windows.emplace(name, state);
  return state;
}

std::shared_ptr<WindowService::WindowState> WindowService::Create(const std::string& name,
                                                                  int32_t layerId) {
  const auto resources = _resources.Get();
  const auto path = _pathBuilder->GetPath(name);
  const auto windowTemplate = resources->GetResource<platform::engine::GameObject>(path, true);
  const Layer layer = GetLayer(_layers.Get().get(), layerId);
  const auto instance = layer.Add(windowTemplate);
  if (!instance) throw base::InvalidOperationException("Cannot instantiate Window " + name);
  // A failed creation leaves no instance behind.
  const auto window = instance->GetComponent<IWindow>();
  if (!window) {
    resources->Destroy(instance);
    throw base::InvalidOperationException("Cannot find IWindow component for " + name);
  }
  try {
    // Create runs once per instance, not on each open. If it throws, the instance is destroyed and
    // nothing reaches the cache, so a later open starts afresh.
    window->Create();
  } catch (...) {
    resources->Destroy(instance);
    throw;
  }
  return std::make_shared<WindowState>(window, instance);
}

void WindowService::Destroy(const WindowState& state) {
  const auto instance = state.Instance.Get();
  if (!instance) return;
  if (auto window = state.Window.Get()) window->Destroy();
  _resources.Get()->Destroy(instance);
}

// Matches by id, not by pointer. It throws instead of returning a marker, so callers can pass the
// result straight to RemoveAt.
std::size_t WindowService::FindIndex(const IWindowRequest& request) const {
  for (std::size_t i = 0; i < _chain.size(); ++i) {
    if (SameRequestId(*_chain[i].Request, request)) return i;
  }
  throw base::ArgumentException("Request not found");
}

IViewModel* WindowService::ViewModelOf(const IWindowRequest& request) const {
  // Two absent ids count as equal, so without this check a request with no id could match an
  // element whose window is just opening and has no id yet. Each service counts its own ids from
  // 1, so a request of another service could match by chance; pass only requests of this one.
  if (!request.Id()) return nullptr;
  for (const Element& element : _chain) {
    if (!SameRequestId(*element.Request, request) || !element.State) continue;
    const auto window = element.State->Window.Get();
    // A window that is gone gives a null pointer, and the cast keeps it null, so this ends in no
    // view model. The returned pointer is not owning.
    const auto* view = dynamic_cast<const IView*>(window.get());
    IDataContext* context = view ? view->DataContext() : nullptr;
    return context ? context->ViewModel() : nullptr;
  }
  return nullptr;
}

void WindowService::Append(Element element) {
  std::lock_guard lock(_chainMutex);
  _chain.push_back(std::move(element));
}

WindowService::Element WindowService::RemoveAt(std::size_t index) {
  std::lock_guard lock(_chainMutex);
  // Moved out, so the element keeps its request and window state alive while the caller closes
  // them after the lock is released.
  Element element = std::move(_chain.at(index));
  _chain.erase(_chain.begin() + static_cast<std::ptrdiff_t>(index));
  return element;
}

// LastRequestId holds the next id to give: it starts at 1, so the first request gets 1 and the
// counter then stands at 2.
void WindowService::GiveNextId(IWindowRequest& request) { request.Opened(LastRequestId++); }

base::Task WindowService::OnUninitialize() {
  // A copy, because StartClose removes elements from the chain while this loop runs. Oldest first
  // also suits FormService: with A, B, C, closing A and B only removes them, and closing C leaves
  // nothing to show again; the other direction would reopen B and then A.
  const auto chain = _chain;
  for (const auto& element : chain) {
    try {
      StartClose(element.Request);
    } catch (const std::exception& e) {
      WindowServiceLog().ErrorFormat("Window.Close: action thrown exception - {0}", e.what());
    } catch (...) {
      WindowServiceLog().Error("Window.Close: action thrown exception - unknown");
    }
  }
  // Set only after the loop, since StartClose refuses to work once the flag is set.
  _uninitialized = true;
  const auto windows = std::exchange(_windows, {});
  for (const auto& [name, state] : windows) {
    try {
      Destroy(*state);
    } catch (const std::exception& e) {
      WindowServiceLog().ErrorFormat("Window.Destroy: {0} - {1}", name, e.what());
    }
  }
  return Service::OnUninitialize();
}

void FormService::OpenImpl(const std::shared_ptr<IWindowRequest>& request) {
  const auto state = FetchWindow(request->Name(), request->LayerId());
  // Must come before Append, while the last element is still the old top. If both requests name
  // the same window, its one instance is closed and then opened with the new navigation.
  if (!_chain.empty()) _chain.back().State->Window->Close();
  Append({request, state});
  state->Window->Open(request->Navigation());
  GiveNextId(*request);
}

void FormService::CloseImpl(const std::shared_ptr<IWindowRequest>& request) {
  const std::size_t index = FindIndex(*request);
  // Worked out before RemoveAt shrinks the chain: of 3 elements index 2 is the top, as 2 + 1 is 3.
  // A lower form is already hidden, so only its element and request go; closing its window could
  // hide a top form of the same name.
  const bool wasTop = index + 1 == _chain.size();
  const Element element = RemoveAt(index);
  if (wasTop) element.State->Window->Close();
  request->Closed();
  if (wasTop && !_chain.empty()) {
    const Element& top = _chain.back();
    // The form shown again keeps its request and id; only the window's Open is repeated.
    top.State->Window->Open(top.Request->Navigation());
  }
}

void SingleFormService::OpenImpl(const std::shared_ptr<IWindowRequest>& request) {
  const auto state = FetchWindow(request->Name(), request->LayerId());
  for (const auto& element : _chain) {
    // The ignored request gets no chain element and no id.
    if (element.Request->Name() == request->Name()) return;
    element.State->Window->Close();
  }
  Append({request, state});
  state->Window->Open(request->Navigation());
  GiveNextId(*request);
}

void SingleFormService::CloseImpl(const std::shared_ptr<IWindowRequest>& request) {
  // Unlike FormService, this opens no remaining window again.
  const Element element = RemoveAt(FindIndex(*request));
  element.State->Window->Close();
  request->Closed();
}

void NotificationWindowService::OpenImpl(const std::shared_ptr<IWindowRequest>& request) {
  const auto state = FetchWindow(request->Name(), request->LayerId());
  // The other windows are left alone; the chain serves here to list the requests and to find them
  // again on closing.
  Append({request, state});
  state->Window->Open(request->Navigation());
  GiveNextId(*request);
}

void NotificationWindowService::CloseImpl(const std::shared_ptr<IWindowRequest>& request) {
  const Element element = RemoveAt(FindIndex(*request));
  element.State->Window->Close();
  request->Closed();
}

void PopupService::Enable(const Element& element) {
  const auto instance = element.State->Instance.Get();
  if (!instance) return;
  if (auto receiver = instance->GetComponentInChildren<platform::engine::UiInputReceiver>(true)) {
    receiver->SetEnabled(true);
  }
}

void PopupService::Disable(const Element& element) {
  const auto instance = element.State->Instance.Get();
  if (!instance) return;
  if (auto receiver = instance->GetComponentInChildren<platform::engine::UiInputReceiver>(true)) {
    receiver->SetEnabled(false);
  }
}

void PopupService::SetupOrderInLayer(const Element& element) const {
  const auto instance = element.State->Instance.Get();
  if (!instance) return;
  if (auto canvas = instance->GetComponentInChildren<platform::engine::Canvas>(true)) {
    // Runs after Append, so the count includes this popup: the first gets 0, the second 1, the
    // third 2.
    canvas->SortingOrder = static_cast<int>(_chain.size()) - 1;
  }
}

void PopupService::OpenImpl(const std::shared_ptr<IWindowRequest>& request) {
  const auto state = FetchWindow(request->Name(), request->LayerId());
  // With the top on layer 5, a popup on 5 or 7 switches the top's input off, and one on 3 leaves
  // it on. This must precede Append, which makes the new popup the last element.
  if (!_chain.empty() && request->LayerId() >= _chain.back().Request->LayerId()) {
    Disable(_chain.back());
  }
  const Element element{request, state};
  Append(element);
  state->Window->Open(request->Navigation());
  GiveNextId(*request);
  SetupOrderInLayer(element);
  // A kept instance may still have its input off from an earlier time below another popup, or from
  // the Disable above if it was the top itself, so it is switched on at each open.
  Enable(element);
}

void PopupService::CloseImpl(const std::shared_ptr<IWindowRequest>& request) {
  const std::size_t index = FindIndex(*request);
  const bool wasTop = index + 1 == _chain.size();
  const Element element = RemoveAt(index);
  // Popups below the top are visible too, so the window is closed wherever it stood in the chain.
  element.State->Window->Close();
  request->Closed();
  // Only the loss of the top passes input on, to the popup that is now last; closing a lower one
  // leaves the top's input as it is.
  if (wasTop && !_chain.empty()) Enable(_chain.back());
}

}  // namespace core
