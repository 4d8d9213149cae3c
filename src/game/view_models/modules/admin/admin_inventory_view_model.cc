#include "game/view_models/modules/admin/admin_inventory_view_model.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/inventory/commands/add_item_admin_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

std::string ItemNameLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return text;
}

}  // namespace

void AdminInventoryItemViewModel::Set(const std::shared_ptr<const InventoryItemType>& type) {
  _typeId = type->Id;
  Name.Set(ToString(type->Id));
  Type->Set(static_cast<int32_t>(type->Id));
  MultipleItemsEnable.Set(type->StorableInfo && type->StorableInfo->MaxStackSize > 1);
}

void AdminInventoryItemViewModel::Buy() {
  auto cmd = std::make_shared<AddItemAdminCmd>(_typeId, Count.Value());
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (const auto self = weak.lock()) self->Count.Set(1);
  });
  cmd->Execute();
}

void AdminInventoryItemViewModel::Increment() {
  if (Count.Value() < std::numeric_limits<int32_t>::max()) Count.Set(Count.Value() + 1);
}

void AdminInventoryItemViewModel::Decrement() {
  if (Count.Value() - 1 >= 1) Count.Set(Count.Value() - 1);
}

void AdminInventoryViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  SetItems(std::nullopt);
}

void AdminInventoryViewModel::OnFilterChanged(const std::optional<std::string>& /*oldValue*/,
                                              const std::optional<std::string>& newValue) {
  SetItems(newValue && !newValue->empty() ? newValue : std::nullopt);
}

void AdminInventoryViewModel::SetItems(const std::optional<std::string>& search) {
  std::vector<std::pair<std::string, std::shared_ptr<const InventoryItemType>>> found;
  const std::shared_ptr<const StaticData> data = _staticData->Data();
  const std::string pattern = search ? ItemNameLower(*search) : std::string();
  if (data && data->Inventory) {
    for (const std::shared_ptr<InventoryItemType>& type : data->Inventory->Items) {
      if (!type || type->IsBlueprint()) continue;
      std::string name = ToString(type->Id);
      if (search && ItemNameLower(name).find(pattern) == std::string::npos) continue;
      found.emplace_back(std::move(name), type);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<const InventoryItemType>> rows;
  for (const auto& [name, type] : found) {
    if (rows.size() == kMaxRows) break;
    rows.push_back(type);
  }
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
