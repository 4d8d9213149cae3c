#pragma once

// Builds the failure value of the asynchronous paths with every fact filled: the base library's
// (type name, message) and the transport's (the web status of a platform::http::WebException, the
// code of a LogicException). One rethrow in all.

#include <exception>

#include "base/failure.h"

namespace core {

base::Failure MakeFailure(std::exception_ptr e);

}  // namespace core
