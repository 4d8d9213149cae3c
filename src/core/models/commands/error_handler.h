#pragma once

// One link of the command error service's ordered chain of error handlers: the service offers a
// presented failure to each handler in turn until one takes it. The error service initialises
// the handlers of its chain (injection, then OnInitialize) before it offers them anything.

#include <exception>

#include "core/app/service.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"

namespace core {

class ErrorHandler : public Service {
 public:
  // True when this handler took the failure; false passes it to the next handler. Called on the
  // thread the failure is reported on.
  virtual bool Open(const ErrorSource& source, const ErrorHandlePolicy& handlePolicy,
                    const std::exception_ptr& e) = 0;

 protected:
  ErrorHandler() = default;
};

}  // namespace core
