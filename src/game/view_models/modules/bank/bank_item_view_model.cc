#include "game/view_models/modules/bank/bank_item_view_model.h"

#include <string>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BankItemRowLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BankItemViewModel");
  return log;
}

}  // namespace

void BankItemViewModel::Set(const SettableData& data) {
  _id = data.Id;
  _typeId = data.BankItemTypeId;
  const auto type = BankItemTypeIdExtensions::AsType(data.BankItemTypeId, *_staticData);
  Count.Set(data.Count);
  IsPrimary.Set(data.IsPrimary);
  IsLearned.Set(data.IsLearnt);
  ShowDurability.Set(data.DurabilityCoef.has_value());
  if (!type) {
    // The row keeps the count; it has no name or picture to show.
    BankItemRowLog().Warn(base::Format("Unknown bank item type {0} in a row",
                                       static_cast<int32_t>(data.BankItemTypeId)));
    ItemDataTypeId.Set(0);
    IconIndex->Set(0);
    Name.Set(std::nullopt);
    ShortDescription.Set(std::nullopt);
    return;
  }
  const BankItemDataType kind = BankItemDataExtension::GetDataTypeId(*type);
  IconIndex->Set(kind == BankItemDataType::InventoryItem && type->InventoryData
                     ? static_cast<int32_t>(type->InventoryData->ItemTypeId)
                     : 0);
  ItemDataTypeId.Set(static_cast<int32_t>(kind));
  const auto nameKey = LocalizedText::ToText(type->Name);
  if (data.Count < 2) {
    Name.SetLocalizedValue(nameKey);
  } else {
    const std::string name = nameKey ? _localization->Localize(*nameKey) : std::string();
    Name.SetLocalizedValue(CountNameKey, name, data.Count);
  }
  ShortDescription.SetLocalizedValue(LocalizedText::ToText(type->ShortDescription));
}

}  // namespace game
