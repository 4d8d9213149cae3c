#pragma once

// The two services every failed command talks to. The view-model layer implements both; they
// are called from whatever thread the failing command reports on and are thread-safe.

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

#include "base/event_handlers.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"

namespace core {

// A failure listener.
using HandleError = std::function<void(const ErrorSource& source, const std::exception_ptr& e)>;

// Receives every failure of a command, once.
class ILogicCmdErrorService {
 public:
  virtual ~ILogicCmdErrorService() = default;

  // Raised by Handle with each failure, listeners in subscription order.
  base::MulticastEvent<const ErrorSource&, const std::exception_ptr&> OnHandle;

  // Reports one failure: the listeners hear of it, then it is presented to the player unless the
  // policy is Silent and the failure needs no new sign-in.
  virtual void Handle(const ErrorSource& source, const std::exception_ptr& e,
                      const ErrorHandlePolicy& policy) = 0;
};

static_assert(std::is_same_v<decltype(ILogicCmdErrorService::OnHandle)::Handler, HandleError>);

// Counts failures in a row, to tell when the sign-in is broken.
class ILogicCmdErrorStatistics {
 public:
  virtual ~ILogicCmdErrorStatistics() = default;

  // Counted failures since the last success.
  virtual int32_t ErrorsIsRow() const = 0;
  // True once so many failures came in a row that a new sign-in is needed.
  virtual bool IsReloginRequired() const = 0;
  // A command got a good reply.
  virtual void OnOk() = 0;
  // A command failed.
  virtual void OnError(const std::exception_ptr& e) = 0;
};

}  // namespace core
