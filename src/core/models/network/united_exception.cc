#include "core/models/network/united_exception.h"

#include <utility>
#include <vector>

#include "core/models/network/exception_text.h"

namespace core {

namespace {

std::vector<std::exception_ptr> Chain(const std::exception_ptr& first) {
  std::vector<std::exception_ptr> chain;
  for (std::exception_ptr e = first; e;) {
    chain.push_back(e);
    const auto* exception = base::ExceptionAs<base::Exception>(e);
    e = exception ? exception->InnerException() : nullptr;
  }
  return chain;
}

std::string JoinedMessage(const std::string& message, const std::exception_ptr& inner) {
  std::string joined = "UnitedException: " + message + "\n";
  for (const auto& e : Chain(inner)) {
    joined += core::ExceptionTypeName(e, false) + ": " + base::ExceptionMessage(e) + "\n";
  }
  return joined;
}

}  // namespace

UnitedException::UnitedException(const std::string& message, const std::exception_ptr& inner,
                                 base::SourceLocation where)
    : Exception(JoinedMessage(message, inner), inner, where) {
  const auto chain = Chain(inner);
  for (auto e = chain.rbegin(); e != chain.rend(); ++e) {
    _stackTrace += core::ExceptionStackTrace(*e) + "\n";
  }
  _stackTrace += "\n";
}

}  // namespace core
