#pragma once

#include "core/view_models/navigation/window_service.h"

namespace core {

// Closes the navigation of the service's top request; an empty chain is NullReferenceException.
void CloseCurrent(IWindowService& service);

// Closes the navigations of a snapshot of the chain, from the top down, skipping those closed or
// cancelled already (the service drops closed requests only at a later main-thread turn). The
// first close that fails stops the walk and reaches the caller.
void CloseAll(IWindowService& service);

}  // namespace core
