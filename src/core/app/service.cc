#include "core/app/service.h"

#include "core/system/exceptions.h"

namespace core {

Service::Service() : _id(_lastId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Task Service::Initialize() {
  _services = Services(true);
  _initialized = false;
  try {
    GetServices(_services);
  } catch (...) {
    _services.Dispose();
    throw;
  }
  _services.Dispose();
  if (!_initialized) {
    throw InvalidOperationException(
        "Base GetServices was not called, probably some of base methods calls was skipped.");
  }
  return OnInitialize();
}

void Service::Pause() { OnPause(); }

void Service::Resume() { OnResume(); }

Task Service::Uninitialize() {
  return OnUninitialize().ContinueWith(
      [self = shared_from_this()](const Task&) { self->_services.ResetFields(); });
}

void Service::GetServices(Services&) { _initialized = true; }

Task Service::OnInitialize() { return Task::Completed(); }

void Service::OnPause() {}

void Service::OnResume() {}

Task Service::OnUninitialize() { return Task::Completed(); }

}  // namespace core
