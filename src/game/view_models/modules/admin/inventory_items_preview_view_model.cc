/*
 * Lists the item types that pass a filter and shows a chosen one on two equipment panels. A filter
 * button calls its panel, which updates the marks and hands the button's number to the form; the
 * form then rebuilds the rows from the static data in Fill. Selecting a row runs the action stored
 * in it, which brings the type to PutOnItem and on to both panels. The form's OnEnabled installs
 * the filter callbacks, so a click changes the list only after it has run.
 */
#include "game/view_models/modules/admin/inventory_items_preview_view_model.h"

#include <algorithm>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The first slot type of `slots` (in the map's order) that the item's equipment slots name.
template <class TPlace>
const TPlace* FirstSlotOf(const std::vector<std::pair<SlotTypeId, TPlace>>& slots,
                          const InventoryItemType& type) {
  // The equipment info and the slot list inside it can each be absent, and both cases mean no
  // place.
  if (!type.EquipmentInfo || !type.EquipmentInfo->Slots) return nullptr;
  const std::vector<int32_t>& named = *type.EquipmentInfo->Slots;
  // The map's order decides, not the item's: an item naming Weapon and then Head lands on Head,
  // because both maps list Head first.
  for (const auto& [slot, place] : slots) {
    if (std::find(named.begin(), named.end(), static_cast<int32_t>(slot)) != named.end()) {
      // Points into the caller's vector, so the result holds only while that vector is unchanged.
      return &place;
    }
  }
  return nullptr;
}

}  // namespace

std::string ToString(InventoryItemCategoryExtended category) {
  switch (category) {
    case InventoryItemCategoryExtended::Armor:
      return "Armor";
    case InventoryItemCategoryExtended::NMWeapon:
      return "NMWeapon";
    case InventoryItemCategoryExtended::MWeapon:
      return "MWeapon";
    case InventoryItemCategoryExtended::Rest:
      return "Rest";
  }
  // Reached by a number outside the enumerators: 7 cast to the enum gives "7".
  return std::to_string(static_cast<int32_t>(category));
}

void InventoryItemPreview::Set(const ItemParams& params) {
  _params = params;
  // A null type falls back to the value-initialised id, so the number and the name still come from
  // one id.
  const InventoryItemTypeId id = params.Type ? params.Type->Id : InventoryItemTypeId{};
  TypeId.Set(static_cast<int32_t>(id));
  Level.Set(params.Level);
  Name.Set(ToString(id));
}

void InventoryItemPreview::OnSelectItem() {
  if (_params.PutOn) _params.PutOn(_params.Type);
}

// The map holds addresses of this object's own properties and is valid for this instance only.
// Belt and Backpack have no entry, so an item naming just those leaves the actor unchanged.
ActorEquipmentPreviewViewModel::ActorEquipmentPreviewViewModel()
    : _slots{{SlotTypeId::Head, &Head}, {SlotTypeId::Chest, &Body}, {SlotTypeId::Gloves, &Hands},
             {SlotTypeId::Legs, &Legs}, {SlotTypeId::Feet, &Feet},  {SlotTypeId::Weapon, &Weapon}} {
}

void ActorEquipmentPreviewViewModel::Set(const std::shared_ptr<const InventoryItemType>& type) {
  if (!type) return;
  // The result points at a map entry that is itself a pointer, hence the double dereference.
  // Places filled by earlier items keep them.
  if (Place* const* place = FirstSlotOf(_slots, *type))
    (*place)->Set(static_cast<int32_t>(type->Id));
}

// The map shares the cells with the public fields. It is declared after them, so the cells exist
// when their pointers are copied; assigning a new cell to a field would leave the map on the old
// one.
EquipmentInfoPreviewViewModel::EquipmentInfoPreviewViewModel()
    : _slots{{SlotTypeId::Head, Head},    {SlotTypeId::Chest, Body},
             {SlotTypeId::Gloves, Hands}, {SlotTypeId::Legs, Legs},
             {SlotTypeId::Belt, Belt},    {SlotTypeId::Backpack, Backpack},
             {SlotTypeId::Feet, Feet},    {SlotTypeId::Weapon, Weapon}} {}

void EquipmentInfoPreviewViewModel::Set(const std::shared_ptr<const InventoryItemType>& type) {
  if (!type) return;
  if (const auto* place = FirstSlotOf(_slots, *type)) {
    (*place)->Set({type, type->Level(*_staticData.Get()), nullptr});
  }
}

// Both kinds of filter are reduced to a name and a number, Armor to "Armor" and 1, so one button
// type serves both. The number has a meaning only together with the list it came from.
EquipmentFilterParams EquipmentFilterParams::Of(InventoryItemCategoryExtended category,
                                                Selected onSelected) {
  return {ToString(category), static_cast<int32_t>(category), std::move(onSelected)};
}

EquipmentFilterParams EquipmentFilterParams::Of(SlotTypeId slotType, Selected onSelected) {
  return {ToString(slotType), static_cast<int32_t>(slotType), std::move(onSelected)};
}

void EquipmentFilterType::Set(const ItemParams& params) {
  Name.Set(params.Name);
  _type = params.Type;
  _onSelected = params.OnSelected;
}

// Passes the button itself, not its number, because the panel finds the chosen entry by address.
void EquipmentFilterType::Select() {
  if (_onSelected) _onSelected(*this);
}

EquipmentPreviewFilters::EquipmentPreviewFilters() {
  // The rows belong to this panel, so their callbacks may hold it by pointer.
  const auto onCategory = [this](EquipmentFilterType& filter) { OnSelectCategory(filter); };
  const auto onSlotType = [this](EquipmentFilterType& filter) { OnSelectSlotType(filter); };
  std::vector<EquipmentFilterParams> categories;
  // This order is written out by hand and differs from the enum's values: MWeapon (3) stands
  // before NMWeapon (2).
  for (const auto category :
       {InventoryItemCategoryExtended::Armor, InventoryItemCategoryExtended::MWeapon,
        InventoryItemCategoryExtended::NMWeapon, InventoryItemCategoryExtended::Rest}) {
    categories.push_back(EquipmentFilterParams::Of(category, onCategory));
  }
  std::vector<EquipmentFilterParams> slotTypes;
  for (const auto slot :
       {SlotTypeId::Backpack, SlotTypeId::Chest, SlotTypeId::Legs, SlotTypeId::Head,
        SlotTypeId::Gloves, SlotTypeId::Feet, SlotTypeId::Weapon, SlotTypeId::Belt}) {
    slotTypes.push_back(EquipmentFilterParams::Of(slot, onSlotType));
  }
  core::CollectionSetterExtensions::Set(FilterByCategory, categories);
  core::CollectionSetterExtensions::Set(FilterBySlotType, slotTypes);
}

// Until this is called both callbacks are empty, and a click moves the marks without filtering.
void EquipmentPreviewFilters::Set(Chosen selectItemCategory, Chosen selectSlotType) {
  _selectCategory = std::move(selectItemCategory);
  _selectSlotType = std::move(selectSlotType);
}

namespace {

// Marks `chosen` alone in `marked` and clears every mark of `cleared`.
void MarkChoice(core::Collection<EquipmentFilterType>& marked,
                core::Collection<EquipmentFilterType>& cleared, const EquipmentFilterType& chosen) {
  for (int32_t i = 0; i < marked.Count(); ++i) {
    marked.At(i)->IsSelected.Set(marked.At(i).get() == &chosen);
  }
  for (int32_t i = 0; i < cleared.Count(); ++i) cleared.At(i)->IsSelected.Set(false);
}

}  // namespace

void EquipmentPreviewFilters::OnSelectCategory(EquipmentFilterType& filter) {
  // Clearing the slot list as well leaves one marked button across both lists, matching the single
  // filter that is applied.
  MarkChoice(FilterByCategory, FilterBySlotType, filter);
  if (_selectCategory) _selectCategory(filter.Type());
}

void EquipmentPreviewFilters::OnSelectSlotType(EquipmentFilterType& filter) {
  MarkChoice(FilterBySlotType, FilterByCategory, filter);
  if (_selectSlotType) _selectSlotType(filter.Type());
}

void InventoryItemsPreviewFormViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  GenderId.Set(0);
  // The literal 0 selects the int32_t overload, the gender, and not the one taking an item type.
  Equipment->Set(0);
  // The form owns the filter panel that stores these callbacks, so a strong pointer in them would
  // be a cycle keeping both alive.
  const auto weak = WeakFrom(this);
  EquipmentFilters->Set(
      [weak](int32_t category) {
        if (const auto self = weak.lock()) self->FilterByCategory(category);
      },
      [weak](int32_t slotType) {
        if (const auto self = weak.lock()) self->FilterBySlotType(slotType);
      });
  FilterByCategory(static_cast<int32_t>(InventoryItemCategoryExtended::Armor));
}

void InventoryItemsPreviewFormViewModel::FilterByCategory(int32_t category) {
  // Rest means that the category is absent, so it needs its own test: comparing numbers as below
  // would look for a stored category of 4.
  if (category == static_cast<int32_t>(InventoryItemCategoryExtended::Rest)) {
    Fill([](const InventoryItemType& type) { return !type.Category.has_value(); });
    return;
  }
  Fill([category](const InventoryItemType& type) {
    return type.Category && static_cast<int32_t>(*type.Category) == category;
  });
}

// Any slot in the item's list counts, so an item naming Head and Chest is listed under both,
// though a panel puts it into one place.
void InventoryItemsPreviewFormViewModel::FilterBySlotType(int32_t slotTypeId) {
  Fill([slotTypeId](const InventoryItemType& type) {
    if (!type.EquipmentInfo || !type.EquipmentInfo->Slots) return false;
    const std::vector<int32_t>& slots = *type.EquipmentInfo->Slots;
    return std::find(slots.begin(), slots.end(), slotTypeId) != slots.end();
  });
}

void InventoryItemsPreviewFormViewModel::PutOnItem(
    const std::shared_ptr<const InventoryItemType>& type) {
  Equipment->Set(type);
  EquipmentInfo->Set(type);
}

void InventoryItemsPreviewFormViewModel::Fill(
    const std::function<bool(const InventoryItemType&)>& keep) {
  std::vector<InventoryItemPreviewParams> rows;
  const std::shared_ptr<const StaticData> data = _staticData->Data();
  const auto weak = WeakFrom(this);
  if (data && data->Inventory) {
    for (const std::shared_ptr<InventoryItemType>& type : data->Inventory->Items) {
      if (!type || !keep(*type)) continue;
      // The row is owned by the form's list, so its action holds the form weakly, again to avoid a
      // cycle.
      rows.push_back({type, type->Level(*_staticData.Get()),
                      [weak](const std::shared_ptr<const InventoryItemType>& chosen) {
                        if (const auto self = weak.lock()) self->PutOnItem(chosen);
                      }});
    }
  }
  // Also reached with no rows, when the data is missing or nothing matches, so the list doesn't
  // stay at the previous filter's result.
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
