#pragma once

// The application object: the process-wide service registry and the lifecycle of the services
// registered in it. Every operation except Get and IsRegistered runs under the application lock
// (re-entrant: registering from inside Initialize takes it again), normally on the main thread.
// Lifecycle tasks may complete on other threads; their continuations (service events, error
// reports, field reset, holder disposal) then run there without the lock. The App must outlive
// them: stop it and WaitUntil(Uninitialized) before destroying it.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "base/task.h"
#include "base/type_name.h"
#include "core/app/app_contracts.h"
#include "core/app/service_cache.h"

namespace core {

class App;
class AppUpdate;
class IAppUpdate;

// What a registration returns, so that interface registrations of one instance can be chained:
// app.Register(service).AsInterface<IFirst>().AsInterface<ISecond>();
template <class TService>
class InterfaceRegistrator {
 public:
  InterfaceRegistrator(core::App& app, std::shared_ptr<TService> service) noexcept
      : _app(app), _service(std::move(service)) {}

  core::App& App() const noexcept { return _app; }
  const std::shared_ptr<TService>& Service() const noexcept { return _service; }

  template <class TServiceInt>
  InterfaceRegistrator AsInterface() const;

 private:
  core::App& _app;
  std::shared_ptr<TService> _service;
};

class App {
 public:
  class IHolder;
  template <class TService>
  class Holder;

  using ServiceEvent = base::MulticastEvent<const std::shared_ptr<IService>&>;

  App(IAppBackend& backend, std::shared_ptr<IAppErrorPolicy> errorPolicy);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  virtual ~App();

  // Registration; allowed until the initialisation chain has completed. A type whose slot is
  // filled already is an InvalidOperationException and the registration is not added.
  template <class TService>
  InterfaceRegistrator<TService> Register(std::shared_ptr<TService> service);
  template <class TService, class TServiceInt>
  InterfaceRegistrator<TService> RegisterAsInterface(std::shared_ptr<TService> service);
  template <class TService>
  App& Register();
  template <class TServiceInt, class TService>
  App& Register();

  // Allowed at any time.
  void RegisterLoop(std::shared_ptr<ILoopable> loopable);
  void UnregisterLoop(const ILoopable* loopable);
  // A copy of the loop list: loop services may register and unregister while it is iterated.
  std::vector<std::shared_ptr<ILoopable>> Loopables() const;

  // The registered instance of TService or empty; no lock, any thread.
  template <class TService>
  static std::shared_ptr<TService> Get() {
    return ServiceCache<TService>::Service.load();
  }
  template <class TServiceInt>
  static bool IsRegistered() {
    return Get<TServiceInt>() != nullptr;
  }
  // Invokes `e` when it is set.
  static void Dispatch(const std::function<void()>& e);

  void Initialize();
  void Loop(float deltaTime);
  void Pause();
  void Resume();
  void Uninitialize();
  AppUpdateState State() const;

  base::MulticastEvent<> OnRegistering;
  base::MulticastEvent<> OnRegistered;
  base::MulticastEvent<> OnInitializing;
  base::MulticastEvent<> OnInitialized;
  base::MulticastEvent<> OnUninitializing;
  base::MulticastEvent<> OnUninitialized;
  ServiceEvent OnServiceRegistered;
  ServiceEvent OnServiceInitialized;
  ServiceEvent OnServiceUninitialized;

 protected:
  virtual void OnRegister(IAppBackend& backend);
  virtual void OnInitialize();
  virtual void OnPause();
  virtual void OnResume();
  virtual void OnUninitialize();

 private:
  template <class TSlot>
  void AddHolder(std::shared_ptr<TSlot> slotValue, std::shared_ptr<IService> service, bool owner);

  // The lifecycle step of an owned service: `step` runs now; its outcome goes to the error
  // policy or raises `completed`, on the completing thread.
  base::Task RunServiceStep(const std::shared_ptr<IService>& service,
                            base::Task (IService::*step)(), ServiceEvent App::*completed);
  void CallService(const std::shared_ptr<IService>& service, void (IService::*call)());
  void Install(const std::shared_ptr<AppUpdate>& step, std::function<void()> onCompleted);

  mutable std::recursive_mutex _syncObject;
  IAppBackend& _backend;
  const std::shared_ptr<IAppErrorPolicy> _errorPolicy;
  std::atomic<bool> _initialized{false};
  std::vector<std::shared_ptr<IHolder>> _holders;
  std::vector<std::shared_ptr<ILoopable>> _loopables;
  std::shared_ptr<IAppUpdate> _update;
};

// One registration: an owner holder stands for the instance under its own type and drives its
// lifecycle; a non-owner holder only publishes the instance under an interface type.
class App::IHolder {
 public:
  virtual ~IHolder() = default;
  virtual std::shared_ptr<IService> Service() const = 0;
  virtual base::Task Initialize() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Stops the service once: later calls return the first call's task, so a stop chain that
  // replaces an unfinished one stops no service twice.
  virtual base::Task Uninitialize() = 0;
  // Empties the slot; idempotent, any thread.
  virtual void Dispose() noexcept = 0;
};

template <class TService>
class App::Holder final : public App::IHolder {
 public:
  // Fills the slot of TService; a filled slot is an InvalidOperationException.
  Holder(App& app, std::shared_ptr<TService> slotValue, std::shared_ptr<IService> service,
         bool owner)
      : _app(app), _slotValue(std::move(slotValue)), _service(std::move(service)), _owner(owner) {
    std::shared_ptr<TService> empty;
    if (!ServiceCache<TService>::Service.compare_exchange(empty, _slotValue)) {
      throw base::InvalidOperationException("Service " + base::ShortTypeName<TService>() +
                                            " already registered");
    }
    if (!_owner) return;
    try {
      _app.OnServiceRegistered.Raise(_service);
    } catch (...) {
      Dispose();  // the registration is not added
      throw;
    }
  }

  std::shared_ptr<IService> Service() const override { return _service; }

  base::Task Initialize() override {
    if (!_owner) return base::Task::Completed();
    return _app.RunServiceStep(_service, &IService::Initialize, &App::OnServiceInitialized);
  }

  void Pause() override {
    if (_owner) _app.CallService(_service, &IService::Pause);
  }

  void Resume() override {
    if (_owner) _app.CallService(_service, &IService::Resume);
  }

  // Called on the thread that steps the application only.
  base::Task Uninitialize() override {
    if (!_owner) return base::Task::Completed();
    if (!_uninitializeTask) {
      _uninitializeTask =
          _app.RunServiceStep(_service, &IService::Uninitialize, &App::OnServiceUninitialized);
    }
    return *_uninitializeTask;
  }

  void Dispose() noexcept override {
    if (_disposed.exchange(true)) return;
    // Only this registration's value: the slot may hold a later registration already.
    std::shared_ptr<TService> expected = _slotValue;
    ServiceCache<TService>::Service.compare_exchange(expected, nullptr);
  }

 private:
  App& _app;
  const std::shared_ptr<TService> _slotValue;
  const std::shared_ptr<IService> _service;
  const bool _owner;
  std::optional<base::Task> _uninitializeTask;
  std::atomic<bool> _disposed{false};
};

template <class TService>
InterfaceRegistrator<TService> App::Register(std::shared_ptr<TService> service) {
  static_assert(std::is_convertible_v<TService*, IService*>, "a service implements IService");
  std::shared_ptr<IService> asService = service;
  AddHolder<TService>(service, std::move(asService), true);
  return InterfaceRegistrator<TService>(*this, std::move(service));
}

template <class TService, class TServiceInt>
InterfaceRegistrator<TService> App::RegisterAsInterface(std::shared_ptr<TService> service) {
  static_assert(std::is_convertible_v<TService*, IService*>, "a service implements IService");
  static_assert(std::is_convertible_v<TService*, TServiceInt*>,
                "the service does not implement the interface it is registered as");
  AddHolder<TServiceInt>(service, service, false);
  return InterfaceRegistrator<TService>(*this, std::move(service));
}

template <class TService>
App& App::Register() {
  Register<TService>(std::make_shared<TService>());
  return *this;
}

template <class TServiceInt, class TService>
App& App::Register() {
  Register<TService>(std::make_shared<TService>()).template AsInterface<TServiceInt>();
  return *this;
}

template <class TSlot>
void App::AddHolder(std::shared_ptr<TSlot> slotValue, std::shared_ptr<IService> service,
                    bool owner) {
  if (!service) throw base::ArgumentNullException("service");
  std::lock_guard lock(_syncObject);
  if (_initialized.load(std::memory_order_acquire)) {
    throw base::InvalidOperationException("App is already initialized.");
  }
  _holders.reserve(_holders.size() + 1);  // a constructed holder is never dropped undisposed
  _holders.push_back(
      std::make_shared<Holder<TSlot>>(*this, std::move(slotValue), std::move(service), owner));
}

template <class TService>
template <class TServiceInt>
InterfaceRegistrator<TService> InterfaceRegistrator<TService>::AsInterface() const {
  return _app.template RegisterAsInterface<TService, TServiceInt>(_service);
}

// Steps `app` until it reaches `state`, yielding between frames. Spins for ever when a service's
// task never completes.
void WaitUntil(App& app, AppUpdateState state);
// Steps `app` until it reaches `state` or `deadline` passes, calling `step` between the passes
// (a short sleep, a drain of the engine's queue). Answers whether the state was reached.
bool WaitUntil(App& app, AppUpdateState state, const std::function<void()>& step,
               std::chrono::steady_clock::time_point deadline);

}  // namespace core
