#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/task.h"
#include "core/app/app_contracts.h"
#include "core/app/services.h"

namespace core {

// Base of every service. Its fields are injected when the application initialises it (never at
// construction) and emptied again when it is uninitialised, so a restart builds its object graph
// from fresh services. Always owned by a std::shared_ptr.
class Service : public virtual IService, public std::enable_shared_from_this<Service> {
 public:
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // From a process-wide counter: the first service of the process has 1; never reused.
  int64_t Id() const final { return _id; }
  // The next id of that counter, for services that are not Services (engine components).
  static int64_t GetNextId() noexcept {
    return _lastId.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  // Injects the fields through a fresh Services handle, then runs OnInitialize().
  base::Task Initialize() final;
  void Pause() final;
  void Resume() final;
  // OnUninitialize(), then the pulled fields are emptied whatever its task's outcome; the
  // returned task completes once they are.
  base::Task Uninitialize() final;

 protected:
  Service();
  ~Service() override = default;

  // Overrides call the base first, then pull their own fields.
  virtual void GetServices(Services& services);
  virtual base::Task OnInitialize();
  virtual void OnPause();
  virtual void OnResume();
  virtual base::Task OnUninitialize();

 private:
  static constinit inline std::atomic<int64_t> _lastId{0};

  const int64_t _id;
  Services _services{true};
  bool _initialized = false;  // set by the base GetServices during an injection
};

}  // namespace core
