/*
 * Runs the stored callback against a fresh Services handle, which is kept afterwards so that
 * ResetFields can reach the fields it pulled.
 */
#include "core/views/view_dependency_object.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

ViewDependencyObject::ViewDependencyObject(GetServicesAction getServices, bool resetFieldsEnabled)
    : _getServices(std::move(getServices)), _resetFieldsEnabled(resetFieldsEnabled) {
  if (!_getServices) throw base::ArgumentNullException("getServices");
}

void ViewDependencyObject::Initialize() {
  _services.emplace(_resetFieldsEnabled);
  try {
    _getServices(*_services);
  } catch (...) {
    // Disposed here too, so a throwing hook does not leave the handle open.
    _services->Dispose();
    throw;
  }
  _services->Dispose();
}

void ViewDependencyObject::ResetFields() {
  if (_services) _services->ResetFields();
}

}  // namespace core
