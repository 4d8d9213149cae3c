#pragma once

// An engine component that is also a registered application service with the normal lifecycle:
// the engine backend registers the service components the start scene references. Derived
// services pull their fields in GetServices, which runs through a fresh ViewDependencyObject with
// field reset on at every Initialize(); Uninitialize() empties those fields once OnUninitialize's
// task has finished, so a restart starts from a fresh injection.
//
// Threads: Id() from any thread (assigned once by compare-and-exchange); the lifecycle calls come
// from the application's service lifecycle; the field reset runs on whichever thread finishes the
// hook's task. Not a core::Service: an engine component is already shared from itself.

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/task.h"
#include "core/app/app_contracts.h"
#include "core/app/services.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/component.h"

namespace core {

class ComponentService : public platform::engine::Component, public virtual IService {
 public:
  // On the first read, the next id of the services' counter; the same id ever after.
  int64_t Id() const override;
  base::Task Initialize() override;
  void Pause() override;
  void Resume() override;
  base::Task Uninitialize() override;

 protected:
  virtual void GetServices(Services& services);
  virtual base::Task OnInitialize();
  virtual void OnPause();
  virtual void OnResume();
  virtual base::Task OnUninitialize();

 private:
  mutable std::atomic<int64_t> _id{0};
  std::shared_ptr<ViewDependencyObject> _dependencyObject;  // made at initialisation
};

}  // namespace core
