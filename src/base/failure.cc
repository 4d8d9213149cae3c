#include "base/failure.h"

#include <typeinfo>
#include <utility>

#include "base/type_name.h"

namespace base {

Failure::Failure(std::exception_ptr e) : _exception(std::move(e)) {
  if (!_exception) return;
  try {
    std::rethrow_exception(_exception);
  } catch (const std::exception& ex) {
    // The runtime rethrows the stored object itself, so the pointer outlives this handler.
    _object = &ex;
    _typeName = base::TypeName(typeid(ex), true);
    _message = ex.what();
  } catch (...) {
    _message = "unknown exception";
  }
}

}  // namespace base
