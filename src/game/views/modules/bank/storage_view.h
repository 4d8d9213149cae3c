#pragma once

// The bank form's storage tab: makes the storage's view model and binds it while the tab shows.

#include "core/views/view.h"
#include "game/view_models/modules/bank/bank_storage_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class StorageView final : public core::View<BankStorageViewModel> {
 public:
  ENGINE_COMPONENT(StorageView, Component);
};

}  // namespace game
