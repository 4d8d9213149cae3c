#pragma once

// One line of a price in items: the ingredient's icon, name and required count, and whether the
// player's pockets and backpack together hold enough. Refreshed when the player's container, the
// pockets or the worn backpack change.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

class IngredientPrice : public RootGameplayRefreshableViewModel,
                        public core::ISettableViewModel<IngredientTypeInfo> {
 public:
  core::StringProperty Price;
  core::StringProperty TypeName;
  std::shared_ptr<InventoryItemViewModel> PriceType = std::make_shared<InventoryItemViewModel>();
  core::BoolProperty IsSufficient;

  VIEW_MODEL(IngredientPrice, RootGameplayRefreshableViewModel, VM_FIELD(Price), VM_FIELD(TypeName),
             VM_FIELD(PriceType), VM_FIELD(IsSufficient))

  // Remembers the ingredient; the line shows it at its next refresh.
  void Set(const IngredientTypeInfo& value) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<IngredientTypeInfo> _price;
  // The worn backpack's storage subscribed to; none without one.
  std::optional<int32_t> _backpackId;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
