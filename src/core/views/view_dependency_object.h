#pragma once

// Service injection for engine components: the owner's GetServices hook run through a fresh
// Services handle at each Initialize(), started from the component's creation step instead of a
// constructor. With field reset on, ResetFields() empties every field the last injection pulled.
// Main thread, like the components it serves.

#include <functional>
#include <optional>

#include "core/app/services.h"

namespace core {

class ViewDependencyObject {
 public:
  using GetServicesAction = std::function<void(Services&)>;

  // A missing callback is ArgumentNullException "getServices". Nothing is injected here.
  ViewDependencyObject(GetServicesAction getServices, bool resetFieldsEnabled);
  ViewDependencyObject(const ViewDependencyObject&) = delete;
  ViewDependencyObject& operator=(const ViewDependencyObject&) = delete;

  // Runs the injection again at each call; what the hook throws reaches the caller.
  void Initialize();
  // Empties the fields pulled through the last injection; nothing before the first one. Without
  // field reset it is the handle's InvalidOperationException.
  void ResetFields();

 private:
  GetServicesAction _getServices;
  bool _resetFieldsEnabled;
  std::optional<Services> _services;  // of the last injection
};

}  // namespace core
