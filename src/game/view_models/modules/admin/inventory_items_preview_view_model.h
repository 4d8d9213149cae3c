#pragma once

// The developers' item preview: item types listed by category or by equipment slot, and a chosen
// one put on a preview actor and into a slot panel with its level, without touching the player's
// inventory. Each panel takes the first place of its slot map that the item's slot list names;
// an item without equipment, or with no such slot, is ignored. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/admin/navigation/inventory_items_preview_form_navigation.h"

namespace game {

// The preview's categories: the item categories' values, and Rest for items without one.
enum class InventoryItemCategoryExtended : int32_t {
  Armor = 1,
  NMWeapon = 2,
  MWeapon = 3,
  Rest = 4
};

// "Armor", "NMWeapon", "MWeapon", "Rest"; the number for another value.
std::string ToString(InventoryItemCategoryExtended category);

// One preview row's data: the type, its level and the put-on action (may be empty).
struct InventoryItemPreviewParams {
  std::shared_ptr<const InventoryItemType> Type;
  int32_t Level = 0;
  std::function<void(const std::shared_ptr<const InventoryItemType>&)> PutOn;
};

// One listed item type: its id, the id's name and its level; selecting it puts it on.
class InventoryItemPreview final : public core::RootSimpleViewModel,
                                   public core::ISettableViewModel<InventoryItemPreviewParams> {
 public:
  using ItemParams = InventoryItemPreviewParams;

  core::IntProperty TypeId;
  core::StringProperty Name;
  core::Property<std::optional<int32_t>> Level;

  VIEW_MODEL(InventoryItemPreview, core::RootSimpleViewModel, VM_FIELD(TypeId), VM_FIELD(Name),
             VM_FIELD(Level), VM_COMMAND(OnSelectItem))

  void Set(const ItemParams& params) override;
  // The put-on action with the kept type; nothing without one.
  void OnSelectItem();

 private:
  ItemParams _params;
};

// The preview actor: the item type id worn in each place.
class ActorEquipmentPreviewViewModel final : public core::SimpleViewModel {
 public:
  using Place = core::Property<std::optional<int32_t>>;

  core::IntProperty Gender;
  Place Head;
  Place Body;
  Place Hands;
  Place Legs;
  Place Feet;
  Place Weapon;

  VIEW_MODEL(ActorEquipmentPreviewViewModel, core::SimpleViewModel, VM_FIELD(Gender),
             VM_FIELD(Head), VM_FIELD(Body), VM_FIELD(Hands), VM_FIELD(Legs), VM_FIELD(Feet),
             VM_FIELD(Weapon))

  ActorEquipmentPreviewViewModel();

  void Set(int32_t gender) { Gender.Set(gender); }
  // Puts the item into the first place of the map its slots name.
  void Set(const std::shared_ptr<const InventoryItemType>& type);

 private:
  std::vector<std::pair<SlotTypeId, Place*>> _slots;
};

// The slot panel: the item put into each slot, with its level.
class EquipmentInfoPreviewViewModel final : public core::SimpleViewModel {
 public:
  std::shared_ptr<InventoryItemPreview> Hands = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Weapon = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Belt = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Backpack = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Head = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Body = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Legs = std::make_shared<InventoryItemPreview>();
  std::shared_ptr<InventoryItemPreview> Feet = std::make_shared<InventoryItemPreview>();

  VIEW_MODEL(EquipmentInfoPreviewViewModel, core::SimpleViewModel, VM_FIELD(Hands),
             VM_FIELD(Weapon), VM_FIELD(Belt), VM_FIELD(Backpack), VM_FIELD(Head), VM_FIELD(Body),
             VM_FIELD(Legs), VM_FIELD(Feet))

  EquipmentInfoPreviewViewModel();

  // Puts the item, with its level and no put-on action, into the first slot of the map its slots
  // name.
  void Set(const std::shared_ptr<const InventoryItemType>& type);

 private:
  std::vector<std::pair<SlotTypeId, std::shared_ptr<InventoryItemPreview>>> _slots;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class EquipmentFilterType;

// One filter button's data: the value's name, the value and the choice callback (may be empty).
struct EquipmentFilterParams {
  using Selected = std::function<void(EquipmentFilterType&)>;

  std::string Name;
  int32_t Type = 0;
  Selected OnSelected;

  static EquipmentFilterParams Of(InventoryItemCategoryExtended category, Selected onSelected);
  static EquipmentFilterParams Of(SlotTypeId slotType, Selected onSelected);
};

// One filter button: a category or a slot type, marked when chosen.
class EquipmentFilterType final : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<EquipmentFilterParams> {
 public:
  using ItemParams = EquipmentFilterParams;

  core::StringProperty Name;
  core::BoolProperty IsSelected;

  VIEW_MODEL(EquipmentFilterType, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(IsSelected),
             VM_COMMAND(Select))

  void Set(const ItemParams& params) override;
  // The callback with this filter; nothing without one.
  void Select();

  int32_t Type() const noexcept { return _type; }

 private:
  int32_t _type = 0;
  ItemParams::Selected _onSelected;
};

// The two filter lists; choosing in one marks that entry alone and clears the other list.
class EquipmentPreviewFilters final : public core::SimpleViewModel {
 public:
  using Chosen = std::function<void(int32_t)>;

  core::Collection<EquipmentFilterType> FilterByCategory;
  core::Collection<EquipmentFilterType> FilterBySlotType;

  VIEW_MODEL(EquipmentPreviewFilters, core::SimpleViewModel, VM_FIELD(FilterByCategory),
             VM_FIELD(FilterBySlotType))

  // Fills both lists.
  EquipmentPreviewFilters();

  void Set(Chosen selectItemCategory, Chosen selectSlotType);
  void OnSelectCategory(EquipmentFilterType& filter);
  void OnSelectSlotType(EquipmentFilterType& filter);

 private:
  Chosen _selectCategory;
  Chosen _selectSlotType;
};

class InventoryItemsPreviewFormViewModel final
    : public core::WindowSimpleViewModel<InventoryItemsPreviewFormNavigation> {
 public:
  core::Collection<InventoryItemPreview> Items;
  std::shared_ptr<ActorEquipmentPreviewViewModel> Equipment =
      std::make_shared<ActorEquipmentPreviewViewModel>();
  std::shared_ptr<EquipmentInfoPreviewViewModel> EquipmentInfo =
      std::make_shared<EquipmentInfoPreviewViewModel>();
  std::shared_ptr<EquipmentPreviewFilters> EquipmentFilters =
      std::make_shared<EquipmentPreviewFilters>();
  core::IntProperty GenderId;

  VIEW_MODEL(InventoryItemsPreviewFormViewModel,
             core::WindowSimpleViewModel<InventoryItemsPreviewFormNavigation>, VM_FIELD(Items),
             VM_FIELD(Equipment), VM_FIELD(EquipmentInfo), VM_FIELD(EquipmentFilters),
             VM_FIELD(GenderId))

  // The item types of the category; Rest: those without a category.
  void FilterByCategory(int32_t category);
  // The item types whose equipment slots name the slot type.
  void FilterBySlotType(int32_t slotTypeId);
  void PutOnItem(const std::shared_ptr<const InventoryItemType>& type);

 protected:
  // Gender 0, the filters' callbacks, and the Armor items; the marks and the items put on stay.
  void OnEnabled() override;

 private:
  void Fill(const std::function<bool(const InventoryItemType&)>& keep);

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
