/*
 * Writes one report row's data into its bound properties, each of them on every call.
 */
#include "game/view_models/modules/raids/raid_report_item.h"

#include <optional>

namespace game {

void RaidReportItem::Set(const RaidReportItemData& data) {
  SoTypeId.Set(data.SoTypeId);
  ItemTypeId->Set(data.TypeId);
  // A count of 1 or less shows the bare name; 3 passes name and count through the format.
  if (data.Count < 2) {
    Name.Set(data.Name);
  } else {
    Name.Set(_localization->LocalizeFormat(ItemCountFormat, data.Name, data.Count));
  }
  Count.Set(data.Count);
  // A scene object's row names no item type.
  const std::optional<int32_t> itemType =
      data.TypeId != 0 ? std::optional<int32_t>(data.TypeId) : std::nullopt;
  Tooltip.Set(DescriptionTooltipData(itemType, "", false, {data.Description}));
}

}  // namespace game
