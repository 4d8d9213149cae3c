/*
 * Fills one rare-item row: the id goes to the item cell before the static data is read, so the
 * cell gets its item whether or not the type is found.
 */
#include "game/view_models/modules/map/location_possible_item_view_model.h"

#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {

void LocationPossibleItemViewModel::Set(const int32_t& value) {
  ItemTypeId->Set(value);
  const auto data = _staticData->Data();
  // A null Data(), a null Inventory and an unknown id all end as a null item and share the branch
  // below.
  const auto item = data && data->Inventory
                        ? data->Inventory->Item(static_cast<InventoryItemTypeId>(value))
                        : nullptr;
  if (!item) {
    static logging::ILog& log = logging::LogManager::GetLogger("LocationPossibleItemViewModel");
    log.WarnFormat("Item type {0} was not found: shown without a tooltip", value);
    Tooltip.Set(DescriptionTooltipData(value, std::string(), {}));
    return;
  }
  // Missing texts become empty strings, so the tooltip here still has one description entry.
  const std::string description = LocalizedText::ToText(item->Description).value_or(std::string());
  Tooltip.Set(DescriptionTooltipData(
      value, LocalizedText::ToText(item->Name).value_or(std::string()), {description}));
}

}  // namespace game
