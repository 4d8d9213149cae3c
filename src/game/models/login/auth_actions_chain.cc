#include "game/models/login/auth_actions_chain.h"

#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "game/models/login/login_model.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AuthActionsChainLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<AuthActionsChain>();
  return log;
}

}  // namespace

AuthActionsChain::AuthActionsChain(std::shared_ptr<IAuthActionsProcessor> processor,
                                   std::optional<std::vector<DeviceAuthAction>> actions)
    : _processor(std::move(processor)), _hasActions(actions.has_value()) {
  if (!_processor) throw base::ArgumentNullException("processor");
  if (actions) _actions = std::move(*actions);
}

AuthActionsChain& AuthActionsChain::SetOnOk(Callback callback) {
  if (_onOk) throw base::InvalidOperationException("Callback already set");
  _onOk = std::move(callback);
  return *this;
}

AuthActionsChain& AuthActionsChain::SetOnBreak(Callback callback) {
  if (_onBreak) throw base::InvalidOperationException("Callback already set");
  _onBreak = std::move(callback);
  return *this;
}

AuthActionsChain& AuthActionsChain::SetOnAbort(AbortCallback callback) {
  if (_onAbort) throw base::InvalidOperationException("Callback already set");
  _onAbort = std::move(callback);
  return *this;
}

void AuthActionsChain::Next(ILoginModel& model, std::optional<DeviceAuthActionResult> result) {
  if (_ending) {
    _ending = false;
    CallEnd(model);
    return;
  }
  ThrowIfDone();
  if (result) _results.push_back(std::move(*result));
  if (_hasActions && _index < _actions.size()) {
    if (_index >= kMaxActions) {
      AuthActionsChainLog().ErrorFormat("Chain exceeds {0} actions: rolled back", kMaxActions);
      Break(model, true);
      return;
    }
    const DeviceAuthAction& action = _actions[_index++];
    std::shared_ptr<IAuthAction> object;
    try {
      object = _processor->Process(action, shared_from_this());
    } catch (...) {
      AuthActionsChainLog().Error("Chain action could not be created", std::current_exception());
      OnStepFailed(model);
      return;
    }
    Apply(model, object);
    return;
  }
  _done = true;
  _ending = true;
  Apply(model, _processor->SaveState(shared_from_this()));
}

void AuthActionsChain::Break(ILoginModel& model, bool restore) {
  ThrowIfDone();
  _done = true;
  _broken = true;
  _ending = true;
  auto self = shared_from_this();
  Apply(model, restore ? _processor->RestoreState(self) : _processor->SaveState(self));
}

void AuthActionsChain::Extend(ILoginModel& /*model*/,
                              const std::vector<DeviceAuthAction>& actions) {
  ThrowIfDone();
  if (actions.empty()) return;
  _actions.insert(_actions.begin() + static_cast<std::ptrdiff_t>(_index), actions.begin(),
                  actions.end());
  _hasActions = true;
}

const std::vector<DeviceAuthActionResult>& AuthActionsChain::Results() const {
  if (!_done) throw base::InvalidOperationException("This result not done yet!");
  return _results;
}

void AuthActionsChain::Apply(ILoginModel& model, const std::shared_ptr<IAuthAction>& action) {
  if (!action->MainThreadRequired() || _mainThread->IsCurrent()) {
    ApplyNow(model, action);
    return;
  }
  _mainThreadEvents->Enqueue("AuthActionsChain.ApplyAsync", [self = shared_from_this(), action] {
    auto guard = self->TryEdit("Chain step could not take the guard");
    if (!guard) {
      self->Abort();
      return;
    }
    self->ApplyNow(*guard->Model(), action);
  });
}

void AuthActionsChain::Abort() {
  if (_done && !_ending) return;  // the end was already delivered
  // A final save or restore that found no guard is replaced by the rollback as well.
  _done = true;
  _broken = true;
  _ending = true;
  _mainThreadEvents->Enqueue("AuthActionsChain.ApplyAsync", [self = shared_from_this()] {
    auto guard = self->TryEdit("Chain could not roll back");
    if (!guard) {
      self->EndWithoutModel();
      return;
    }
    ILoginModel& model = *guard->Model();
    std::shared_ptr<IAuthAction> restore;
    try {
      restore = self->_processor->RestoreState(self);
    } catch (...) {
      AuthActionsChainLog().Error("Chain could not roll back", std::current_exception());
      self->OnStepFailed(model);
      return;
    }
    self->ApplyNow(model, restore);
  });
}

std::optional<core::Guard<ILoginModel>> AuthActionsChain::TryEdit(const char* failure) {
  std::optional<core::Guard<ILoginModel>> guard;
  try {
    guard.emplace(_loginService->Edit());
  } catch (...) {
    AuthActionsChainLog().Error(failure, std::current_exception());
  }
  return guard;
}

void AuthActionsChain::ApplyNow(ILoginModel& model, const std::shared_ptr<IAuthAction>& action) {
  try {
    action->Apply(model);
  } catch (...) {
    AuthActionsChainLog().Error("Chain step failed", std::current_exception());
    OnStepFailed(model);
  }
}

void AuthActionsChain::OnStepFailed(ILoginModel& model) {
  if (!_done) {
    Break(model, true);
    return;
  }
  if (!_ending) return;  // the end was already delivered
  // The final save or restore failed: the chain ends broken, with the stores as they are.
  _ending = false;
  _broken = true;
  CallEnd(model);
}

void AuthActionsChain::CallEnd(ILoginModel& model) {
  // Moved out, so the owner the callbacks capture is released after the one call.
  Callback onOk = std::move(_onOk);
  Callback onBreak = std::move(_onBreak);
  _onOk = nullptr;
  _onBreak = nullptr;
  _onAbort = nullptr;
  Callback& callback = _broken ? onBreak : onOk;
  if (callback) callback(model, *this);
}

void AuthActionsChain::EndWithoutModel() {
  if (!_ending) return;
  _ending = false;
  _broken = true;
  AbortCallback onAbort = std::move(_onAbort);
  _onOk = nullptr;
  _onBreak = nullptr;
  _onAbort = nullptr;
  if (onAbort) onAbort(*this);
}

void AuthActionsChain::ThrowIfDone() const {
  if (_done) throw base::InvalidOperationException("This result already done!");
}

}  // namespace game
