#pragma once

// The two view queues in their registry slots for a scope, for tests of plain view models, whose
// members pull them at construction. A fixture member declared before the view models it makes.

#include <memory>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/scoped_service.h"

namespace core::test {

struct ViewQueueSlots {
  std::shared_ptr<ToViewQueue> toViewQueue = std::make_shared<ToViewQueue>();
  std::shared_ptr<ToViewModelQueue> toViewModelQueue = std::make_shared<ToViewModelQueue>();
  ScopedService<ToViewQueue> toViewSlot{toViewQueue};
  ScopedService<ToViewModelQueue> toViewModelSlot{toViewModelQueue};
};

}  // namespace core::test
