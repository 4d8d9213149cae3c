/*
 * Drives a binding's life from the engine's hooks. Creation builds the pathwalker, the
 * subscriptions and the injection object, and Bind builds them too if it comes first. Bind then
 * registers and walks the paths, runs the subclass's hook and pushes the twins, while enabling and
 * disabling only open and shut the subscriptions. Destruction unbinds before the subclass hears of
 * it.
 */
#include "core/views/binding.h"

#include <exception>

#include "base/type_name.h"
#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"

namespace core {

namespace {

logging::ILog& BindingLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Binding");
  return log;
}

}  // namespace

template <class F>
void Binding::Guarded(const char* what, F&& step) {
  try {
    step();
  } catch (...) {
    const logging::LogContext context{
        (HasOwner() ? platform::engine::ObjectPath(Owner()) + " " : std::string()) + "(" +
        base::TypeName(typeid(*this), false) + ")"};
    BindingLog().Error(what, std::current_exception(), &context);
  }
}

IgnoreMasterPath* Binding::IgnoreComponent() {
  if (!_cachedIgnoreComponent) {
    _cachedIgnoreComponent = _cachedGameObject->GetComponent<IgnoreMasterPath>();
  }
  return _cachedIgnoreComponent.Get().get();
}

void Binding::TryInitialize() {
  if (!_initialized) {
    if (!_cachedGameObject) _cachedGameObject = &Owner();
    // Called for its effect: it fills _cachedIgnoreComponent, which the pathwalker is given next.
    IgnoreComponent();
    _pathwalker = std::make_unique<Pathwalker>(*_cachedGameObject, _cachedIgnoreComponent);
    _subscriptions = std::make_unique<BindingSubscriptions>();
    _dependencyObject = std::make_unique<ViewDependencyObject>(
        [this](Services& services) { GetServices(services); }, false);
    _initialized = true;
  }
  // Outside the block, so services are injected at each call. If that throws, _initialized is
  // already set and the next call repeats only the injection.
  _dependencyObject->Initialize();
}

void Binding::Bind() {
  TryInitialize();
  if (_binded) return;
  if (!_pathsRegistered) {
    Guarded("Binding error: RegisterPaths()/Walk()", [&] {
      RegisterPaths(*_pathwalker);
      _pathwalker->Walk();
    });
    // Set even after a logged failure, so later calls neither register the paths twice nor walk
    // again.
    _pathsRegistered = true;
  }
  if (!_pathwalker->HasAnyBindData()) return;
  // Set before the hook: if it throws halfway, Unbind still clears the subscriptions already made.
  _binded = true;
  Guarded("Binding error: Bind()", [&] { Bind(*_pathwalker, *_subscriptions); });
  _subscriptions->Push();
}

void Binding::Unbind() {
  if (!_binded) return;
  _binded = false;
  // Handlers go first, so that none is still subscribed when UnbindMembers drops the members they
  // read.
  _subscriptions->Clear();
  Guarded("Binding error: Unbind()", [&] { UnbindMembers(); });
}

void Binding::GetServices(Services&) {}

void Binding::Bind(IPathwalker&, ISubscriber&) {}

void Binding::UnbindMembers() {}

void Binding::OnCreate() {
  TryInitialize();
  Guarded("Binding error: OnAwake()", [&] { OnAwake(); });
}

void Binding::OnEnable() {
  if (_subscriptions) {
    _subscriptions->Enable();
    _subscriptions->Push();
  }
  Guarded("Binding error: OnEnabled()", [&] { OnEnabled(); });
}

void Binding::OnStart() {
  Guarded("Binding error: OnStarting()", [&] { OnStarting(); });
}

void Binding::OnDisable() {
  if (_subscriptions) _subscriptions->Disable();
  Guarded("Binding error: OnDisabled()", [&] { OnDisabled(); });
}

void Binding::OnDestroy() {
  Unbind();
  Guarded("Binding error: OnDestroyed()", [&] { OnDestroyed(); });
}

}  // namespace core
