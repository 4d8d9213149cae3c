#pragma once

// A command error service that does what the view-model layer's does with a failure, minus the
// relogin rules: raises OnHandle, then, unless the policy is Silent, offers the failure to its
// handlers in order and records which one took it. Handlers are given already initialised.

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/commands/error_handler.h"
#include "core/models/commands/logic_cmd_error_service.h"

namespace game::test {

class HandlerChainErrorService : public core::ILogicCmdErrorService {
 public:
  // Which handler took a failure: its index, or none when no handler did or it was not offered.
  struct Outcome {
    bool offered = false;
    std::optional<size_t> takenBy;
  };

  void SetHandlers(std::vector<std::shared_ptr<core::ErrorHandler>> handlers) {
    std::lock_guard lock(_mutex);
    _handlers = std::move(handlers);
  }

  void Handle(const core::ErrorSource& source, const std::exception_ptr& e,
              const core::ErrorHandlePolicy& policy) override {
    OnHandle.Raise(source, e);
    Outcome outcome;
    if (policy.Type() != core::ErrorPolicyType::Silent) {
      outcome.offered = true;
      const auto handlers = Handlers();
      for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i]->Open(source, policy, e)) {
          outcome.takenBy = i;
          break;
        }
      }
    }
    std::lock_guard lock(_mutex);
    _outcomes.push_back(outcome);
  }

  std::vector<Outcome> Outcomes() const {
    std::lock_guard lock(_mutex);
    return _outcomes;
  }

 private:
  std::vector<std::shared_ptr<core::ErrorHandler>> Handlers() const {
    std::lock_guard lock(_mutex);
    return _handlers;
  }

  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<core::ErrorHandler>> _handlers;
  std::vector<Outcome> _outcomes;
};

}  // namespace game::test
