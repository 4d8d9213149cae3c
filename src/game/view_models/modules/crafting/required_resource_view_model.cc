/*
 * Copies an ingredient's counts and texts into the bound properties and flags a shortage.
 */
#include "game/view_models/modules/crafting/required_resource_view_model.h"

namespace game {

void RequiredResourceViewModel::Set(const std::optional<RequiredResourcesParams>& params) {
  if (!params) {
    ItemTypeId->Set(0);
    return;
  }
  const auto typeId = static_cast<int32_t>(params->ItemTypeId);
  ItemTypeId->Set(typeId);
  CurrentCount.Set(params->CurrentCount);
  RequiredCount.Set(params->RequiredCount);
  // Having exactly the required count suffices: 3 of 3 gives false, 2 of 3 true.
  NotEnough.Set(params->CurrentCount < params->RequiredCount);
  TooltipDescription.Set(DescriptionTooltipData(typeId, params->Name, {params->Description}));
}

}  // namespace game
