/*
 * Moves the application through its lifecycle by swapping one current step, _update, under the
 * lock. Initialize and Uninitialize each install a chain over a copy of the holders, Loop steps it
 * frame by frame, and the chain's completion action sets _initialized before raising the closing
 * event. The holders call back into RunServiceStep and CallService, which report a service's
 * failure to the error policy.
 */
#include "core/app/app.h"

#include <algorithm>
#include <thread>

#include "core/app/app_update.h"

namespace core {

App::App(IAppBackend& backend, std::shared_ptr<IAppErrorPolicy> errorPolicy)
    : _backend(backend), _errorPolicy(std::move(errorPolicy)) {
  if (!_errorPolicy) throw base::ArgumentNullException("errorPolicy");
}

App::~App() = default;

void App::RegisterLoop(std::shared_ptr<ILoopable> loopable) {
  std::lock_guard lock(_syncObject);
  _loopables.push_back(std::move(loopable));
}

void App::UnregisterLoop(const ILoopable* loopable) {
  std::lock_guard lock(_syncObject);
  auto found = std::find_if(_loopables.begin(), _loopables.end(),
                            [loopable](const auto& entry) { return entry.get() == loopable; });
  // Removes one entry: a loopable registered twice is still called once per frame after this, and
  // an unknown one changes nothing.
  if (found != _loopables.end()) _loopables.erase(found);
}

std::vector<std::shared_ptr<ILoopable>> App::Loopables() const {
  std::lock_guard lock(_syncObject);
  return _loopables;
}

void App::Dispatch(const std::function<void()>& e) {
  if (e) e();
}

void App::Initialize() {
  std::lock_guard lock(_syncObject);
  OnRegistering.Raise();
  OnRegister(_backend);
  OnRegistered.Raise();
  OnInitializing.Raise();
  OnInitialize();
  // The chain copies _holders here, so a service registered while it runs is not initialised by
  // it. When every task completes at once, OnInitialized is raised before Initialize returns, and
  // its handlers still see the state Initializing.
  Install(std::make_shared<InitializeAppUpdate>(*this, _errorPolicy, _holders), [this] {
    _initialized.store(true, std::memory_order_release);
    OnInitialized.Raise();
  });
}

void App::Loop(float deltaTime) {
  std::lock_guard lock(_syncObject);
  if (!_update) return;
  if (auto next = _update->Update(deltaTime)) _update = std::move(next);
}

void App::Pause() {
  std::lock_guard lock(_syncObject);
  OnPause();
  auto holders = _holders;  // a service may register while it is paused
  // The reverse of Resume: with A and then B registered, B pauses first and resumes last.
  for (auto it = holders.rbegin(); it != holders.rend(); ++it) (*it)->Pause();
}

void App::Resume() {
  std::lock_guard lock(_syncObject);
  OnResume();
  auto holders = _holders;
  for (const auto& holder : holders) holder->Resume();
}

void App::Uninitialize() {
  std::lock_guard lock(_syncObject);
  OnUninitializing.Raise();
  Install(std::make_shared<UninitializeAppUpdate>(_errorPolicy, _holders), [this] {
    _holders.clear();
    _loopables.clear();
    OnUninitialize();
    // Cleared before the event, so that its handlers can already register services for another
    // start.
    _initialized.store(false, std::memory_order_release);
    OnUninitialized.Raise();
  });
}

AppUpdateState App::State() const {
  std::lock_guard lock(_syncObject);
  return _update ? _update->State() : AppUpdateState::Uninitialized;
}

void App::OnRegister(IAppBackend&) {}
void App::OnInitialize() {}
void App::OnPause() {}
void App::OnResume() {}
void App::OnUninitialize() {}

// Called with the lock held. The new step replaces the current one at once (an unfinished chain
// is abandoned and stays current should its first step throw) and is stepped once with delta 0.
void App::Install(const std::shared_ptr<AppUpdate>& step, std::function<void()> onCompleted) {
  step->OnCompleted(std::move(onCompleted));
  // Set before the first pass, so that State reports this step to the services called from it.
  _update = step;
  _update = step->TrySync();
}

base::Task App::RunServiceStep(const std::shared_ptr<IService>& service,
                               base::Task (IService::*step)(), ServiceEvent App::*completed) {
  std::optional<base::Task> task;
  try {
    task = ((*service).*step)();
  } catch (...) {
    // The completed task returned after the report lets the chain move on without reporting the
    // same failure again.
    _errorPolicy->Handle(service, std::current_exception());
    return base::Task::Completed();
  }
  return task->ContinueWith([this, service, completed](const base::Task& done) {
    if (done.IsFaulted()) {
      _errorPolicy->Handle(service, done.Exception());
    } else {
      (this->*completed).Raise(service);
    }
  });
}

void App::CallService(const std::shared_ptr<IService>& service, void (IService::*call)()) {
  try {
    ((*service).*call)();
  } catch (...) {
    _errorPolicy->Handle(service, std::current_exception());
  }
}

void WaitUntil(App& app, AppUpdateState state) {
  while (app.State() != state) {
    std::this_thread::yield();
    app.Loop(0);
  }
}

bool WaitUntil(App& app, AppUpdateState state, const std::function<void()>& step,
               std::chrono::steady_clock::time_point deadline) {
  // The state is tested before the deadline, so a state already reached answers true even when the
  // deadline has passed.
  while (app.State() != state) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (step) step();
    app.Loop(0);
  }
  return true;
}

}  // namespace core
