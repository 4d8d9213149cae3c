/*
 * Turns one SettableData record into the properties of a bank row and moves the row's good into
 * the inventory. Set keeps the row's identity in _item, and the static lookup, the storage lookup
 * and the move command all start from that value. Set, Claim and the command's finish callback
 * share the _claiming flag: a further claim is accepted once the first has finished, the row shows
 * another good or the row is enabled again.
 */
#include "game/view_models/modules/bank/bank_item_view_model.h"

#include <string>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/commands/move_bank_item_to_inventory_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& BankItemRowLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BankItemViewModel");
  return log;
}

}  // namespace

std::shared_ptr<const BankItemType> BankItemViewModel::ItemId::Type(
    const IStaticDataService& staticData) const {
  return BankItemTypeIdExtensions::AsType(_typeId, staticData);
}

std::shared_ptr<BankItem> BankItemViewModel::ItemId::Item(
    const IGameplayModelReadonly& model) const {
  const auto* bank = model.User().BankStorage();
  if (!bank) return nullptr;
  return _id ? bank->Item(*_id) : bank->Item(_typeId);
}

std::shared_ptr<MoveBankItemToInventoryCmd> BankItemViewModel::ItemId::MoveToInventoryCmd() const {
  return _id ? std::make_shared<MoveBankItemToInventoryCmd>(*_id)
             : std::make_shared<MoveBankItemToInventoryCmd>(_typeId);
}

void BankItemViewModel::Set(const SettableData& data) {
  // Equality covers the entry id as well as the good, so a row passing from entry 7 to entry 8 of
  // the same good also counts as changed. The comparison has to come before _item is overwritten.
  const ItemId item(data.Id, data.BankItemTypeId);
  // A reused row that shows another good no longer waits for the claim of the one before.
  if (item != _item) _claiming = false;
  _item = item;
  const auto type = _item.Type(*_staticData);
  Count.Set(data.Count);
  IsPrimary.Set(data.IsPrimary);
  IsLearned.Set(data.IsLearnt);
  ShowDurability.Set(data.DurabilityCoef.has_value());
  Durability->Set(data.DurabilityCoef);
  if (!type || (!type->ResourcesData && !type->InventoryData && !type->EffectData)) {
    // The row keeps the count; it has no name or picture to show.
    BankItemRowLog().Warn(base::Format("Unknown bank item type {0} in a row",
                                       static_cast<int32_t>(data.BankItemTypeId)));
    ItemDataTypeId.Set(0);
    IconIndex->Set(0);
    Name.Set(std::nullopt);
    ShortDescription.Set(std::nullopt);
    Tooltip.Set(DescriptionTooltipData());
    return;
  }
  const BankItemDataType kind = BankItemDataExtension::GetDataTypeId(*type);
  const std::optional<int32_t> itemTypeId =
      kind == BankItemDataType::InventoryItem
          ? std::optional<int32_t>(static_cast<int32_t>(type->InventoryData->ItemTypeId))
          : std::nullopt;
  if (kind == BankItemDataType::Effect) {
    EffectType->Set(*type->EffectData);
  } else {
    IconIndex->Set(itemTypeId.value_or(0));
  }
  ItemDataTypeId.Set(static_cast<int32_t>(kind));
  const auto nameKey = LocalizedText::ToText(type->Name);
  // A count of 1 shows the plain name. A count of 5 localizes the name first, because the finished
  // text is itself an argument of CountNameKey, next to the 5.
  if (data.Count < 2) {
    Name.SetLocalizedValue(nameKey);
  } else {
    const std::string name = nameKey ? _localization->Localize(*nameKey) : std::string();
    Name.SetLocalizedValue(CountNameKey, name, data.Count);
  }
  ShortDescription.SetLocalizedValue(LocalizedText::ToText(type->ShortDescription));
  const auto descriptionKey = LocalizedText::ToText(type->Description);
  const std::string description =
      descriptionKey ? _localization->Localize(*descriptionKey) : std::string();
  Tooltip.Set(DescriptionTooltipData(itemTypeId, "", {description}));
}

void BankItemViewModel::Claim() {
  if (_claiming) return;
  {
    // The block ends the read guard before the command is built and executed, so this method does
    // not hold the model during the move.
    const auto guard = _models->ReadOrUseCurrent();
    const auto entry = _item.Item(*guard.Model());
    if (!entry || entry->Count <= 0) return;
  }
  auto cmd = _item.MoveToInventoryCmd();
  cmd->IfFinished([weak = WeakFrom(this), item = _item] {
    // A row reused for another good has cleared the flag already.
    if (auto self = weak.lock(); self && self->_item == item) self->_claiming = false;
  });
  // The flag is raised before Execute, so a command that finishes inside that call clears it last
  // and the row is not left claiming.
  _claiming = true;
  cmd->Execute();
}

std::shared_ptr<const BankSettings> BankItemViewModel::Settings() const {
  return _settings->Get<BankSettings>();
}

void BankItemViewModel::OnEnabled() {
  RootSimpleViewModel::OnEnabled();
  _claiming = false;
}

}  // namespace game
