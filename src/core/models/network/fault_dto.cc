/*
 * Makes a fault record from a client-side failure and renders a record as text, adding type name
 * and stack trace only when a failure is attached.
 */
#include "core/models/network/fault_dto.h"

#include "base/format.h"
#include "core/models/network/exception_text.h"
#include "core/models/network/logic_exception.h"

namespace core {

FaultDto::FaultDto(const std::exception_ptr& e)
    : Code(base::ExceptionAs<LogicException>(e) ? base::ExceptionAs<LogicException>(e)->Code() : 0),
      Message(base::ExceptionMessage(e)),
      Exception(e) {}

std::string FaultDto::ToString() const {
  // A missing message prints as nothing, so code 5 alone gives "Code 5: ".
  const std::string message = Message.value_or("");
  if (!Exception) return base::Format("Code {0}: {1}", Code, message);
  return base::Format("Code {0}: {1}\n{2}\n{3}", Code, message, ExceptionTypeName(Exception, true),
                      ExceptionStackTrace(Exception));
}

}  // namespace core
