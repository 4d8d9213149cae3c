/*
 * Wraps a caught exception in a base::Failure, then adds the web status or the logic code when the
 * failure holds an exception of the matching type.
 */
#include "core/models/network/failure.h"

#include <cstdint>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"

namespace core {

base::Failure MakeFailure(std::exception_ptr e) {
  base::Failure failure(std::move(e));
  if (const auto* web = failure.As<platform::http::WebException>()) {
    failure.WithWebStatus(static_cast<int32_t>(web->Status()));
  }
  if (const auto* logic = failure.As<LogicException>()) failure.WithLogicCode(logic->Code());
  return failure;
}

}  // namespace core
