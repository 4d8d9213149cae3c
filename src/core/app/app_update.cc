/*
 * Implements the steps the application goes through: a forward chain that initialises the holders
 * and hands over to the loop step, and a reverse chain that stops them and hands over to an idle
 * one. A chain shares _current with the threads that complete its tasks, and _currentTask keeps
 * the stepping thread from going on until the pending continuation has finished.
 */
#include "core/app/app_update.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"

namespace core {

std::shared_ptr<IAppUpdate> AppUpdate::Update(float deltaTime) {
  auto next = OnUpdate(deltaTime);
  // Should the action throw, the caller never gets the next step: this one stays current and runs
  // the action again when next stepped.
  if (next && _onCompleted) _onCompleted();
  return next;
}

AppUpdate& AppUpdate::OnCompleted(std::function<void()> action) {
  if (!action) throw base::ArgumentNullException("action");
  if (_onCompleted) throw base::InvalidOperationException("Completed action already set");
  _onCompleted = std::move(action);
  return *this;
}

std::shared_ptr<IAppUpdate> AppUpdate::TrySync() {
  auto next = Update(0);
  return next ? next : shared_from_this();
}

MethodChainAppUpdate::MethodChainAppUpdate(std::shared_ptr<IAppErrorPolicy> errorPolicy,
                                           std::vector<std::shared_ptr<App::IHolder>> holders,
                                           Method method, bool reverseOrder)
    : _errorPolicy(std::move(errorPolicy)),
      _holders(std::move(holders)),
      _method(std::move(method)) {
  if (reverseOrder) std::reverse(_holders.begin(), _holders.end());
}

std::shared_ptr<IAppUpdate> MethodChainAppUpdate::OnUpdate(float) {
  if (_currentTask && !_currentTask->IsCompleted()) return nullptr;
  _currentTask.reset();
  // Holders that complete at once share a frame. With three holders of which the second has to
  // wait, the first pass runs 0 and starts 1; the pass after its completion finds _current at 2,
  // runs 2 and creates the final step.
  for (;;) {
    std::size_t index = _current.load(std::memory_order_acquire);
    if (index >= _holders.size()) return CreateFinal();
    const auto& holder = _holders[index];
    // The continuation keeps the chain alive: a replaced chain's late completion stays safe.
    auto self = std::static_pointer_cast<MethodChainAppUpdate>(shared_from_this());
    base::Task continued = _method(holder).ContinueWith([self, holder](const base::Task& done) {
      // Advance first: a throwing error policy must not stall the chain. The stepping thread reads
      // the index only after this continuation has returned.
      self->_current.fetch_add(1, std::memory_order_acq_rel);
      if (done.IsFaulted()) self->_errorPolicy->Handle(holder->Service(), done.Exception());
    });
    // Tests the continuation, not the method's own task: that one may be complete before _current
    // has advanced, and the same holder would then be started twice.
    if (!continued.IsCompleted()) {
      _currentTask = std::move(continued);
      return nullptr;
    }
  }
}

InitializeAppUpdate::InitializeAppUpdate(App& app, std::shared_ptr<IAppErrorPolicy> errorPolicy,
                                         std::vector<std::shared_ptr<App::IHolder>> holders)
    : MethodChainAppUpdate(
          std::move(errorPolicy), std::move(holders),
          [](const std::shared_ptr<App::IHolder>& holder) { return holder->Initialize(); }, false),
      _app(app) {}

std::shared_ptr<IAppUpdate> InitializeAppUpdate::CreateFinal() {
  return std::make_shared<LoopAppUpdate>(_app);
}

UninitializeAppUpdate::UninitializeAppUpdate(std::shared_ptr<IAppErrorPolicy> errorPolicy,
                                             std::vector<std::shared_ptr<App::IHolder>> holders)
    : MethodChainAppUpdate(
          std::move(errorPolicy), std::move(holders),
          [](const std::shared_ptr<App::IHolder>& holder) {
            // Disposes whatever the outcome, so a failed stop still empties the slot. Interface
            // holders added after their owner come first in reverse order, so their slots are
            // empty before the service itself stops.
            return holder->Uninitialize().ContinueWith(
                [holder](const base::Task&) { holder->Dispose(); });
          },
          true) {}

std::shared_ptr<IAppUpdate> UninitializeAppUpdate::CreateFinal() {
  return std::make_shared<NothingAppUpdate>();
}

std::shared_ptr<IAppUpdate> LoopAppUpdate::OnUpdate(float delta) {
  // Iterates a copy, so a loopable unregistered by an earlier one is still called in this frame.
  for (const auto& loopable : _app.Loopables()) loopable->Loop(delta);
  return nullptr;
}

}  // namespace core
