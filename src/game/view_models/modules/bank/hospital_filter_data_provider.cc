/*
 * Supplies the hospital's filter tabs and the stolen items each one keeps. The shared FilteredData
 * walks the player's stolen items and asks the provider's Accepts about each type, so a filter
 * differs only in its tab data and that test.
 */
#include "game/view_models/modules/bank/hospital_filter_data_provider.h"

#include <algorithm>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

// Called from the derived constructors, because a virtual call made while the base is still being
// built would not reach a derived override of Id or Name. The base has stored _onClick by then.
void HospitalFilterDataProvider::MakeTabData() {
  _tabData.FormId = static_cast<int32_t>(Id());
  _tabData.TabName = Localization->Localize(Name());
  _tabData.OnClick = _onClick;
}

std::vector<std::shared_ptr<StolenItemInfo>> HospitalFilterDataProvider::FilteredData(
    core::GuardRef<IGameplayModelReadonly> guard) const {
  std::vector<std::shared_ptr<StolenItemInfo>> kept;
  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.HasUser() ? model.User().Raids() : nullptr;
  if (raids == nullptr) return kept;
  for (const auto& entry : raids->StolenItems().All()) {
    if (!entry) continue;
    const auto type = AsType(entry->TypeId, *Static);
    // The type can be null when its lookup finds nothing; the three narrowing filters below reject
    // it.
    if (Accepts(type.get())) kept.push_back(entry);
  }
  // Soonest expiry first: times 30, 10, 20 come out as 10, 20, 30, and equal times keep the
  // model's order.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return a->WillBeExpiredAt < b->WillBeExpiredAt;
  });
  return kept;
}

AllStolenItemsFilterDataProvider::AllStolenItemsFilterDataProvider(ClickHandler onClick)
    : HospitalFilterDataProvider(std::move(onClick)) {
  MakeTabData();
}

StolenEquipmentFilterDataProvider::StolenEquipmentFilterDataProvider(ClickHandler onClick)
    : HospitalFilterDataProvider(std::move(onClick)) {
  MakeTabData();
}

bool StolenEquipmentFilterDataProvider::Accepts(const InventoryItemType* type) const {
  // Food that also counts as equipment is left to the resource filter.
  return type != nullptr && type->IsEquipment() && !type->IsFood();
}

StolenScrollsFilterDataProvider::StolenScrollsFilterDataProvider(ClickHandler onClick)
    : HospitalFilterDataProvider(std::move(onClick)) {
  MakeTabData();
}

bool StolenScrollsFilterDataProvider::Accepts(const InventoryItemType* type) const {
  return type != nullptr && type->IsBlueprint();
}

StolenResourceFilterDataProvider::StolenResourceFilterDataProvider(ClickHandler onClick)
    : HospitalFilterDataProvider(std::move(onClick)) {
  MakeTabData();
}

bool StolenResourceFilterDataProvider::Accepts(const InventoryItemType* type) const {
  // Takes what the other two narrowing filters refuse, so every known type passes at least one of
  // the three. A new exclusion in either of them needs a matching change here.
  return type != nullptr && !type->IsBlueprint() && (!type->IsEquipment() || type->IsFood());
}

}  // namespace game
