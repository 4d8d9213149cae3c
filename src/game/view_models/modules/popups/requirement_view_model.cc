/*
 * Fills one row of a requirement popup and handles its button. Set keeps the params and publishes
 * the item's name and id; OnButtonClick later reads that id and the kept callback back, so a row
 * has to be set before its button leads anywhere useful. The described row runs the same fill and
 * adds its own text.
 */
#include "game/view_models/modules/popups/requirement_view_model.h"

#include <cstdint>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RequirementLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RequirementViewModel");
  return log;
}

}  // namespace

void RequirementViewModel::Set(const RequirementParams& params) {
  // Kept whole because the click comes later, when the caller's params may be gone.
  _params = params;
  const auto statics = _staticData->Data();
  // Missing static data, a missing inventory section and an unknown id all end as null here.
  const auto type = statics && statics->Inventory
                        ? statics->Inventory->Item(params.InventoryItemTypeId)
                        : nullptr;
  if (!type) {
    // The row still opens the craft tab at the id; it has no name to show.
    RequirementLog().Warn(base::Format("Unknown item type {0} in a requirement",
                                       static_cast<int32_t>(params.InventoryItemTypeId)));
    // A row that is set again would otherwise keep the name of its former item.
    ItemName.Set(std::nullopt);
    ItemTypeId->Set(static_cast<int32_t>(params.InventoryItemTypeId));
    return;
  }
  ItemName.SetLocalizedValue(LocalizedText::ToText(type->Name));
  ItemTypeId->Set(static_cast<int32_t>(type->Id));
}

void RequirementViewModel::OnButtonClick() {
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab, ItemTypeId->Value())
      ->Open();
  // A copy: the click may close the popup that owns this row.
  const auto click = _params.Click;
  if (click) click();
}

void RequirementDescribedViewModel::Set(const RequirementParams& params) {
  RequirementViewModel::Set(params);
  RequirementDescription.SetLocalizedValue(params.Description);
}

}  // namespace game
