#pragma once

// The application's lifecycle steps. The App keeps one current step and steps it once per frame
// under its lock; a step answers the step that replaces it, or empty to stay current.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/task.h"
#include "core/app/app.h"
#include "core/app/app_contracts.h"

namespace core {

class IAppUpdate {
 public:
  virtual ~IAppUpdate() = default;
  virtual AppUpdateState State() const = 0;
  virtual std::shared_ptr<IAppUpdate> Update(float deltaTime) = 0;
};

// Always owned by a std::shared_ptr.
class AppUpdate : public IAppUpdate, public std::enable_shared_from_this<AppUpdate> {
 public:
  // OnUpdate(); when it answers a next step, the completion action runs before that is returned.
  std::shared_ptr<IAppUpdate> Update(float deltaTime) final;

  // Sets the action that runs once the step hands over; at most once.
  AppUpdate& OnCompleted(std::function<void()> action);
  // Update(0), or this step when that answers empty.
  std::shared_ptr<IAppUpdate> TrySync();

 protected:
  virtual std::shared_ptr<IAppUpdate> OnUpdate(float delta) = 0;

 private:
  std::function<void()> _onCompleted;
};

// Runs a method on each holder of a list, one after another: the next holder starts once the
// previous one's task has completed, possibly frames later and on another thread.
class MethodChainAppUpdate : public AppUpdate {
 protected:
  using Method = std::function<base::Task(const std::shared_ptr<App::IHolder>&)>;

  MethodChainAppUpdate(std::shared_ptr<IAppErrorPolicy> errorPolicy,
                       std::vector<std::shared_ptr<App::IHolder>> holders, Method method,
                       bool reverseOrder);

  std::shared_ptr<IAppUpdate> OnUpdate(float delta) final;
  // The step that follows the chain.
  virtual std::shared_ptr<IAppUpdate> CreateFinal() = 0;

 private:
  const std::shared_ptr<IAppErrorPolicy> _errorPolicy;
  std::vector<std::shared_ptr<App::IHolder>> _holders;
  const Method _method;
  // Advanced by the continuation of the pending task, on its completing thread; read by the
  // stepping thread only once that continued task has completed.
  std::atomic<std::size_t> _current{0};
  // Written and read by the stepping thread only.
  std::optional<base::Task> _currentTask;
};

class InitializeAppUpdate final : public MethodChainAppUpdate {
 public:
  InitializeAppUpdate(App& app, std::shared_ptr<IAppErrorPolicy> errorPolicy,
                      std::vector<std::shared_ptr<App::IHolder>> holders);
  AppUpdateState State() const override { return AppUpdateState::Initializing; }

 protected:
  std::shared_ptr<IAppUpdate> CreateFinal() override;

 private:
  App& _app;
};

// Stops the holders in reverse order, disposing each once its stop has completed.
class UninitializeAppUpdate final : public MethodChainAppUpdate {
 public:
  UninitializeAppUpdate(std::shared_ptr<IAppErrorPolicy> errorPolicy,
                        std::vector<std::shared_ptr<App::IHolder>> holders);
  AppUpdateState State() const override { return AppUpdateState::Uninitializing; }

 protected:
  std::shared_ptr<IAppUpdate> CreateFinal() override;
};

// Calls every loop service of the application each frame.
class LoopAppUpdate final : public AppUpdate {
 public:
  explicit LoopAppUpdate(App& app) noexcept : _app(app) {}
  AppUpdateState State() const override { return AppUpdateState::Loop; }

 protected:
  std::shared_ptr<IAppUpdate> OnUpdate(float delta) override;

 private:
  App& _app;
};

class NothingAppUpdate final : public AppUpdate {
 public:
  AppUpdateState State() const override { return AppUpdateState::Uninitialized; }

 protected:
  std::shared_ptr<IAppUpdate> OnUpdate(float) override { return nullptr; }
};

}  // namespace core
