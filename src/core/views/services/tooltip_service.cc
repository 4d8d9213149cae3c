/*
 * Public calls only queue a step; on the main thread StartOpen and StartClose check that the
 * service still runs, then OpenImpl and CloseImpl change what is shown. Instances come from a
 * cache keyed by template name and filled by Create. The mutex guards only the current element,
 * which other threads may read; the cache and the uninitialized flag need no lock because the
 * steps that use them run on the main thread.
 */
#include "core/views/services/tooltip_service.h"

#include <utility>

#include "base/exceptions.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace core {

namespace {

logging::ILog& TooltipServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("TooltipService");
  return log;
}

}  // namespace

TooltipServiceBase::TooltipServiceBase(std::shared_ptr<IPathBuilder> pathBuilder)
    : _pathBuilder(std::move(pathBuilder)) {
  if (!_pathBuilder) throw base::ArgumentNullException("pathBuilder");
}

void TooltipServiceBase::GetServices(Services& services) {
  Service::GetServices(services);
  services.PullRequired(_resources);
  services.PullRequired(_layers);
  services.PullRequired(_mainThreadEvents);
}

std::shared_ptr<ITooltipRequest> TooltipServiceBase::Current() const {
  std::lock_guard lock(_currentMutex);
  // The shared pointer is copied under the lock, so the caller's request stays alive even if the
  // tooltip is replaced right after.
  return _current ? _current->Request : nullptr;
}

void TooltipServiceBase::Enqueue(const char* tag, std::function<void(TooltipServiceBase&)> step) {
  auto events = _mainThreadEvents.Get();
  if (!events) {
    // The string_view makes this a comparison of text, not of pointers, so the tag need not be the
    // same literal.
    TooltipServiceLog().Warn(tag == std::string_view("Tooltip.Open")
                                 ? "Tooltip cannot be opened service is uninitialized"
                                 : "Tooltip cannot be closed service is uninitialized");
    return;
  }
  // A queued step does not keep the service alive; if the service is gone when the step runs, the
  // step is skipped.
  std::weak_ptr<Service> weak = weak_from_this();
  events->Enqueue(tag, [weak, step = std::move(step)] {
    if (auto self = std::static_pointer_cast<TooltipServiceBase>(weak.lock())) step(*self);
  });
}

void TooltipServiceBase::Open(std::shared_ptr<ITooltipRequest> request) {
  if (!request) throw base::ArgumentNullException("request");
  Enqueue("Tooltip.Open",
          [request = std::move(request)](TooltipServiceBase& self) { self.StartOpen(request); });
}

void TooltipServiceBase::Close() {
  Enqueue("Tooltip.Close", [](TooltipServiceBase& self) { self.StartClose(false); });
}

void TooltipServiceBase::StopOpening() {
  // The flag is set at once, before the queued closing runs, so openers that read it stop without
  // waiting for the main thread.
  _isPausedOpening.store(true);
  Enqueue("Tooltip.Close", [](TooltipServiceBase& self) { self.StartClose(true); });
}

void TooltipServiceBase::StartOpen(const std::shared_ptr<ITooltipRequest>& request) {
  // Enqueue checked on the caller's thread, but the service may have uninitialized between
  // queueing and running, so the step checks again.
  if (_uninitialized) {
    TooltipServiceLog().Warn("Tooltip cannot be opened service is uninitialized");
    return;
  }
  OpenImpl(request);
}

void TooltipServiceBase::StartClose(bool onlyWhenShown) {
  if (_uninitialized) {
    TooltipServiceLog().Warn("Tooltip cannot be closed service is uninitialized");
    return;
  }
  // StopOpening may find nothing shown, which is normal for it; a plain Close goes on and gets the
  // exception from CloseImpl.
  if (onlyWhenShown && !_current) return;
  CloseImpl();
}

void TooltipServiceBase::OpenImpl(const std::shared_ptr<ITooltipRequest>& request) {
  // The window is fetched first: if its creation throws, the tooltip now showing stays as it was.
  const auto state = FetchWindow(request->TemplateName());
  if (_current) CloseImpl();
  {
    std::lock_guard lock(_currentMutex);
    _current = Element{request, state};
  }
  // The config must be set before Open so that the window has it when it shows. The lock is
  // released by now, so window code may call Current without blocking on the mutex.
  state->Window->SetViewConfig(request->ViewConfig());
  state->WindowCalls->Open(request->Navigation());
}

void TooltipServiceBase::CloseImpl() {
  if (!_current) throw base::ArgumentException("Request not found");
  // Copied before the reset, which drops the element's own reference; the window is closed only
  // after the lock is released.
  const auto state = _current->State;
  {
    std::lock_guard lock(_currentMutex);
    _current.reset();
  }
  state->WindowCalls->Close();
}

std::shared_ptr<TooltipServiceBase::TooltipState> TooltipServiceBase::FetchWindow(
    const std::string& name) {
  if (auto found = _tooltips.find(name); found != _tooltips.end()) return found->second;
  // Only a finished window is stored. If Create throws, the cache is unchanged and the next open
  // of the name tries again.
  auto state = Create(name);
  _tooltips.emplace(name, state);
  return state;
}

std::shared_ptr<TooltipServiceBase::TooltipState> TooltipServiceBase::Create(
    const std::string& name) {
  const auto resources = _resources.Get();
  const auto tooltipTemplate =
      resources->GetResource<platform::engine::GameObject>(_pathBuilder->GetPath(name), true);
  const Layer layer = GetLayer(_layers.Get().get(), GetLayerId());
  const auto instance = layer.Add(tooltipTemplate);
  if (!instance) throw base::InvalidOperationException("Cannot instantiate Window " + name);
  // A failed creation leaves no instance behind.
  const auto window = instance->GetComponent<ITooltipWindow>();
  // One component must implement both interfaces: the first takes the view config, the second
  // opens and closes.
  const auto windowCalls = std::dynamic_pointer_cast<IWindow>(window);
  if (!window || !windowCalls) {
    resources->Destroy(instance);
    throw base::InvalidOperationException("Cannot find IWindow component for " + name);
  }
  try {
    windowCalls->Create();
  } catch (...) {
    resources->Destroy(instance);
    throw;
  }
  return std::make_shared<TooltipState>(TooltipState{window, windowCalls, instance});
}

void TooltipServiceBase::Destroy(const TooltipState& state) {
  // The references can be empty if the engine object has already gone. The window gets its own
  // Destroy call while its instance still exists.
  const auto instance = state.Instance.Get();
  if (!instance) return;
  if (auto window = state.WindowCalls.Get()) window->Destroy();
  _resources.Get()->Destroy(instance);
}

base::Task TooltipServiceBase::OnUninitialize() {
  // Set first, so steps that are still queued are refused instead of creating new instances.
  _uninitialized = true;
  {
    std::lock_guard lock(_currentMutex);
    _current.reset();
  }
  const auto tooltips = std::exchange(_tooltips, {});
  for (const auto& [name, state] : tooltips) {
    // Caught per tooltip, so one failing window does not keep the others from being destroyed.
    try {
      Destroy(*state);
    } catch (const std::exception& e) {
      TooltipServiceLog().ErrorFormat("Tooltip.Destroy: {0} - {1}", name, e.what());
    }
  }
  return Service::OnUninitialize();
}

}  // namespace core
