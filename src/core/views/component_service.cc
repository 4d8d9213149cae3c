/*
 * Adapts an engine component to the service lifecycle: Initialize injects the dependencies and
 * then runs the hook, and Uninitialize runs its hook before the injected fields are reset.
 */
#include "core/views/component_service.h"

#include "core/app/service.h"

namespace core {

int64_t ComponentService::Id() const {
  int64_t id = _id.load(std::memory_order_acquire);
  if (id != 0) return id;
  const int64_t next = Service::GetNextId();
  // Another thread may have stored one first: its id wins.
  return _id.compare_exchange_strong(id, next, std::memory_order_acq_rel) ? next : id;
}

base::Task ComponentService::Initialize() {
  _dependencyObject = std::make_shared<ViewDependencyObject>(
      [this](Services& services) { GetServices(services); }, true);
  _dependencyObject->Initialize();
  return OnInitialize();
}

void ComponentService::Pause() { OnPause(); }

void ComponentService::Resume() { OnResume(); }

base::Task ComponentService::Uninitialize() {
  return OnUninitialize().ContinueWith(
      [self = shared_from_this(), dependencyObject = _dependencyObject](const base::Task&) {
        if (dependencyObject) dependencyObject->ResetFields();
      });
}

void ComponentService::GetServices(Services&) {}

base::Task ComponentService::OnInitialize() { return base::Task::Completed(); }

void ComponentService::OnPause() {}

void ComponentService::OnResume() {}

base::Task ComponentService::OnUninitialize() { return base::Task::Completed(); }

}  // namespace core
