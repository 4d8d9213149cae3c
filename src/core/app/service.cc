/*
 * Runs a service's life cycle: injection through a fresh handle, then the overridable hooks, and
 * at the end the release of the injected fields.
 */
#include "core/app/service.h"

#include "base/exceptions.h"

namespace core {

Service::Service() : _id(GetNextId()) {}

base::Task Service::Initialize() {
  _services = Services(true);
  // Cleared on every run, so a flag left by an earlier initialisation cannot satisfy the check
  // below.
  _initialized = false;
  try {
    GetServices(_services);
  } catch (...) {
    _services.Dispose();
    throw;
  }
  _services.Dispose();
  if (!_initialized) {
    throw base::InvalidOperationException(
        "Base GetServices was not called, probably some of base methods calls was skipped.");
  }
  return OnInitialize();
}

void Service::Pause() { OnPause(); }

void Service::Resume() { OnResume(); }

base::Task Service::Uninitialize() {
  // The captured self keeps the service alive until the continuation has run.
  return OnUninitialize().ContinueWith(
      [self = shared_from_this()](const base::Task&) { self->_services.ResetFields(); });
}

void Service::GetServices(Services&) { _initialized = true; }

base::Task Service::OnInitialize() { return base::Task::Completed(); }

void Service::OnPause() {}

void Service::OnResume() {}

base::Task Service::OnUninitialize() { return base::Task::Completed(); }

}  // namespace core
