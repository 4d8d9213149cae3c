#pragma once

// The contracts between the application object and what it drives: services, loop services,
// the engine-facing backend and the failure policy of lifecycle steps.

#include <cstdint>
#include <exception>
#include <memory>

#include "base/task.h"

namespace core {

// A registered service. Services are held by std::shared_ptr; the application calls the
// lifecycle operations on the thread that steps it.
class IService {
 public:
  virtual ~IService() = default;
  virtual int64_t Id() const = 0;
  virtual base::Task Initialize() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual base::Task Uninitialize() = 0;
};

// A service called once per frame while the application is in its loop state.
class ILoopable {
 public:
  virtual ~ILoopable() = default;
  // deltaTime in seconds.
  virtual void Loop(float deltaTime) = 0;
};

class IAppBackend {
 public:
  virtual ~IAppBackend() = default;
  // True while the application is quitting.
  virtual bool AppClosing() const = 0;
  // True while the application's services stop: at quit, and from a restart's stop until the
  // next start.
  virtual bool AppStopping() const = 0;
  virtual void RequestRestart() = 0;
};

// Receives every failure of a service's lifecycle step, on whatever thread the failure
// completed. Implementations are thread-safe. `service` may be empty.
class IAppErrorPolicy {
 public:
  virtual ~IAppErrorPolicy() = default;
  virtual void Handle(const std::exception_ptr& e) = 0;
  virtual void Handle(const std::shared_ptr<IService>& service, const std::exception_ptr& e) = 0;
};

enum class AppUpdateState : int32_t {
  Initializing = 0,
  Loop = 1,
  Uninitializing = 2,
  Uninitialized = 3,
};

}  // namespace core
